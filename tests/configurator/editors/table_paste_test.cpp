/*
 * Pastes spreadsheet text with Ctrl+V into the receive and transmit windows and checks which
 * values land in the grid and which are reported. Each test makes a cell current with a click,
 * pastes from there, then compares cells and recorded warnings.
 */
#include <gtest/gtest.h>

#include <QClipboard>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

class ReceivePasteTest : public testing::TableWindowFixture<TFReceiveJ1939> {};
class TransmitPasteTest : public testing::TableWindowFixture<TFTransmitJ1939> {};

// Ctrl+V with `text` on the clipboard, as a spreadsheet puts it there.
void paste(auto& test, const QString& text) {
    // The clipboard must be filled before the key is sent. The fixture type is left open so that
    // both window types can use this helper.
    QApplication::clipboard()->setText(text);
    test.key(Qt::Key_V, Qt::ControlModifier);
}

TEST_F(ReceivePasteTest, SpreadsheetValuesTickAndSelectWhatTheyMean) {
    showActive();
    click(0, 1);
    paste(*this, "1\t65262\t0\ty\t1\t20\tyes\tA\r\n0\t61444\t0\tNO\t\t\t0\tB\r\n");
    EXPECT_EQ(prompter.shown(), 0);
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(cell(0, 4), "Y") << "a dropped y would make a single frame of it";
    EXPECT_EQ(cell(0, 7), "Y");
    EXPECT_EQ(cell(1, 4), "N");
    EXPECT_EQ(cell(1, 7), "N");
    EXPECT_EQ(cell(1, 8), "B");

    // Values that fit nothing leave their cells as they were and are listed in one box.
    paste(*this, "7\tx\t4\tmaybe\r\n");
    // There was no new click, so this paste starts at row 1, Data Page again. The two unsuitable
    // values do not hold back the valid ones between them.
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_EQ(prompter.warnings[0],
              "These pasted values fit no choice of their column; their cells were left as they "
              "were:\nrow 1, Data Page: \"7\"\nrow 1, Transport Protocol: \"maybe\"");
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(cell(0, 2), "x");
    EXPECT_EQ(cell(0, 4), "Y");
}

TEST_F(ReceivePasteTest, RowsPastTheTableAreLeftOutAndCounted) {
    showActive();
    QString block;
    // From the first row on, 250 of the 260 rows fit, which leaves the 10 in the warning.
    for (int r = 1; r <= 260; ++r) block += QString("0\t%1\t0\tN\n").arg(r);
    click(0, 1);
    paste(*this, block);
    EXPECT_EQ(cell(249, 2), "250");
    EXPECT_EQ(prompter.warnings,
              QStringList{"10 pasted rows lie below row 250, the last row of the table, and were "
                          "left out."});
}

TEST_F(TransmitPasteTest, ListItemsMatchWhateverTheirCase) {
    showActive();
    // Column 5 of the transmit grid is the transmission type list; the cells must get the list's
    // own spelling.
    click(0, 5);
    paste(*this, "on timer\nON DATA CHANGE\n");
    EXPECT_EQ(prompter.shown(), 0);
    EXPECT_EQ(cell(0, 5), "On Timer");
    EXPECT_EQ(cell(1, 5), "On Data Change");
}

}  // namespace
}  // namespace weaver
