/*
 * Drives the table windows with simulated mouse clicks and keys, then checks the cell texts and
 * the current cell. The shared fixture supplies the window, a fresh project and the click, type
 * and key helpers. Receive tests write a two-row document before the window is shown, while the
 * transmit test shows its table without writing one. Keys go to whatever has the keyboard focus,
 * so the window has to be active before anything is typed.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::kReceiveDocument;
using testing::writeFile;

class TableTypingTest : public testing::TableWindowFixture<> {
protected:
    void SetUp() override {
        TableWindowFixture::SetUp();
        // The base SetUp must run first, because it creates the project and sets `document`; the
        // file must be there before the window is shown, so that its rows appear.
        writeFile(document, kReceiveDocument);
        showActive();
    }
};

// However the editing of a cell starts, what is typed next lands in that cell, whole.
TEST_F(TableTypingTest, TypedTextLandsWholeInTheCellThatWasClicked) {
    struct Start {
        const char* how;
        std::function<void(TableTypingTest&, int, int)> begin;
        int pauseMs;
    };
    const std::vector<Start> starts = {
        {"click, then type at once", [](TableTypingTest& t, int r, int c) { t.click(r, c); }, 0},
        {"double-click", [](TableTypingTest& t, int r, int c) { t.doubleClick(r, c); }, 0},
        {"second click on the current cell",
         [](TableTypingTest& t, int r, int c) {
             t.click(r, c);
             // Waiting longer than the double-click interval keeps the next press from pairing
             // with the first as a double click.
             QTest::qWait(QApplication::doubleClickInterval() + 200);
             t.click(r, c);
         },
         120},
        {"second click, then typing at once",
         [](TableTypingTest& t, int r, int c) {
             t.click(r, c);
             QTest::qWait(QApplication::doubleClickInterval() + 200);
             t.click(r, c);
         },
         0},
    };
    // Rows 0 and 1 hold the document's data. The four starts use rows 3, 5, 7 and 9; the step of
    // two leaves free the row that Return moves to.
    int row = 3;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.how);
        start.begin(*this, row, 2);
        type("61444", start.pauseMs);
        key(Qt::Key_Return);
        QTest::qWait(QApplication::doubleClickInterval() + 100);  // no late editor may open
        EXPECT_EQ(cell(row, 2), "61444");
        // The first row's PGN must survive, which shows that no keys strayed there.
        EXPECT_EQ(cell(0, 2), "65262");
        EXPECT_EQ(grid->currentRow(), row + 1);

        start.begin(*this, row, 8);
        type("1234567", start.pauseMs);
        key(Qt::Key_Tab);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_EQ(cell(row, 8), "1234567");
        row += 2;
    }
}

TEST_F(TableTypingTest, TabAtTheEndOfARowGoesToTheFirstCellOfTheNext) {
    click(0, 8);
    type("m");
    key(Qt::Key_Tab);
    EXPECT_EQ(cell(0, 8), "m");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    type("0");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "0") << "the keys reach the Data Page, not the number column";

    // Shift+Tab at the start of a row goes back to the end of the row above.
    click(1, 1);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 8);
}

TEST_F(TableTypingTest, CtrlZAndCtrlYUndoAndRedoEditsPastesAndRowDeletions) {
    click(0, 8);
    type("abc");
    key(Qt::Key_Return);
    // The tab separates two cells, so pasting at column 2 puts 9 there and 99 in column 3.
    QApplication::clipboard()->setText("9\t99\n");
    click(4, 2);
    key(Qt::Key_V, Qt::ControlModifier);
    click(0, 2);
    prompter.answers = {true};
    clickButton("Btn_DelRow");
    // The second row has moved up into row 0. This is asserted because the undo steps below count
    // on the deletion.
    ASSERT_EQ(cell(0, 2), " 0xFEEE");
    click(3, 3);  // undo works wherever the current cell is

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 2), "65262") << "the deleted row is back";
    EXPECT_EQ(cell(1, 2), " 0xFEEE");
    // The paste filled two cells but is one step, so a single undo empties both.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(4, 2), "");
    EXPECT_EQ(cell(4, 3), "");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 8), "temp");
    key(Qt::Key_Z, Qt::ControlModifier);  // nothing more to undo
    EXPECT_EQ(cell(0, 8), "temp");

    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 8), "abc");
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3), "99");
    // This leaves both the paste and the deletion open to redo, so the edit that follows has
    // something to forget.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3), "");
    // A new edit forgets what could be redone.
    click(6, 8);
    type("new");
    key(Qt::Key_Return);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3), "");
    EXPECT_EQ(cell(6, 8), "new");

    // A new showing starts a new history.
    showActive();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 8), "temp");
}

class TransmitTypingTest : public testing::TableWindowFixture<TFTransmitJ1939> {};

TEST_F(TransmitTypingTest, TypingInADropDownCellSelectsByThePrefix) {
    showActive();
    // Case is ignored. "on t" fits just one of these two items, while "o" fits both and gives "On
    // Data Change".
    const std::vector<std::pair<QString, QString>> cases = {
        {"on t", "On Timer"},
        {"ON DATA", "On Data Change"},
        {"On Timer", "On Timer"},
        {"o", "On Data Change"},
    };
    int row = 0;
    for (const auto& [typed, item] : cases) {
        SCOPED_TRACE(typed.toStdString());
        click(row, 5);
        type(typed);
        key(Qt::Key_Return);
        EXPECT_EQ(cell(row, 5), item);
        ++row;
    }
}

}  // namespace
}  // namespace weaver
