/*
 * Drives the table window through its buttons, grid and keyboard and compares the cells, the
 * stored document and the messages it raised. The fixture supplies the window, its grid, the
 * document path and a prompter that records messages instead of opening boxes. A test queues
 * answers in the prompter before the action that asks; once they are used up, questions are
 * answered yes. The usual path is to write a document, show the window, edit, press OK and read
 * the file back.
 */
#include "configurator/editors/table_editor_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "configurator/variants/variant_registry.h"
#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::kReceiveDocument;
using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

class TableWindowTest : public testing::TableWindowFixture<> {};

TEST_F(TableWindowTest, ShowsTheTableAsDescribed) {
    show();
    EXPECT_EQ(window.windowTitle(), "Receive J1939");
    EXPECT_EQ(window.findChild<QLabel*>("L_SW_Desc")->text(), "Receive J1939 Frames");
    EXPECT_EQ(window.findChild<QLabel*>("L_SW_Code")->text(), qt(state.identity.productCode));
    EXPECT_EQ(window.findChild<QPushButton*>("Btn_DelRow")->text(), "Delete Row");
    EXPECT_EQ(window.findChild<QPushButton*>("Btn_InsRow"), nullptr);
    ASSERT_EQ(grid->rowCount(), 250);
    // Grid column 0 holds the row number and the eight table columns follow, so a grid column is
    // the table column plus one. PGN is therefore column 2 here, and the values passed to setRow
    // start at column 1.
    ASSERT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "N°");
    EXPECT_FALSE(grid->horizontalHeaderItem(0)->font().bold());
    EXPECT_EQ(grid->horizontalHeaderItem(8)->text(), "Mnemonic");
    EXPECT_TRUE(grid->horizontalHeaderItem(8)->font().bold());
    EXPECT_EQ(grid->columnWidth(0), 40);
    EXPECT_EQ(grid->columnWidth(2), 75);
    EXPECT_GE(grid->columnWidth(4), 115);  // wider only where the header needs it
    EXPECT_EQ(grid->rowHeight(7), 21);
    EXPECT_EQ(cell(249, 0), "250");
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid->item(5, 2)->background().color(), QColor(224, 250, 254));
    EXPECT_EQ(grid->item(5, 5)->background().color(), QColor(255, 255, 168));
    EXPECT_EQ(grid->item(5, 7)->background().color(), QColor(168, 255, 168));
    EXPECT_EQ(grid->item(5, 8)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(window.height(), 337);
    EXPECT_GE(window.width(), 774);  // wider only where the font's headers need it

    // Changing the language table does nothing to the window by itself; Set_Lang reads the texts
    // again and applies them to the title and headers already in place.
    state.lang.set(72, "Ricezione J1939");
    state.lang.set(76, "PGN!");
    window.Set_Lang();
    EXPECT_EQ(window.windowTitle(), "Ricezione J1939");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "PGN!");
}

TEST_F(TableWindowTest, OkWritesWhatWasShownAndItLoadsBackTheSame) {
    writeFile(document, kReceiveDocument);
    show();
    EXPECT_EQ(cell(1, 2), " 0xFEEE");
    EXPECT_EQ(cell(1, 4), "Y");
    // The two check box cells are left empty on purpose: they must be written as empty attributes
    // and not turned into "N".
    setRow(2, {"0", "61444", "0", "", "", "", "", "added"});
    press("Btn_OK");
    EXPECT_EQ(prompter.shown(), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The expected text is the stored document with one row inserted before the closing root tag,
    // so the rows already there must come out byte for byte, including the blank in " 0xFEEE".
    const std::string expected =
        std::string(kReceiveDocument)
            .insert(std::string(kReceiveDocument).find("</ReceiveJ1939>"),
                    "<row DataPage=\"0\" PGN=\"61444\" SourceAddress=\"0\" TransportProtocol=\"\" "
                    "StartByte=\"\" NumBytes=\"\" CancelData=\"\" Mnemonic=\"added\"/>");
    EXPECT_EQ(readFile(document), expected);

    // A second round of showing and saving without an edit must leave the file identical, which
    // would reveal any value that shifts a little on each save.
    show();
    EXPECT_EQ(cell(2, 8), "added");
    press("Btn_OK");
    EXPECT_EQ(readFile(document), expected);
}

TEST_F(TableWindowTest, CheckFailureKeepsTheWindowOpenAndWritesNothing) {
    writeFile(document, kReceiveDocument);
    show();
    // The document fills the first two rows, so this one continues the table and gets checked;
    // after a blank row it would be ignored. 70000 is above 0xFFFF, which is 65535.
    setRow(2, {"0", "70000", "0"});
    press("Btn_OK");
    EXPECT_EQ(prompter.errors,
              QStringList{"Error in row 3!! PGN must be between 0x0000 and 0xFFFF"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(cell(2, 2), "70000");
    EXPECT_EQ(readFile(document), kReceiveDocument);
}

TEST_F(TableWindowTest, DeleteRowAsksWithTheRowNumberAndMovesRowsUp) {
    show();
    for (int r = 0; r < 5; ++r) setRow(r, {"0", QString::number(100 + r)});
    grid->setCurrentCell(2, 3);
    // One refusal is queued. It is used up by the first press, so the second press is answered yes
    // and deletes the row.
    prompter.answers = {false};
    press("Btn_DelRow");
    EXPECT_EQ(prompter.questions, QStringList{"Are you sure to delete the Row number 3"});
    EXPECT_EQ(cell(2, 2), "102");
    press("Btn_DelRow");
    // PGNs 100 to 104 become 100, 101, 103, 104 and blank. The row numbers in column 0 belong to
    // the position and do not move with the data, so the emptied row still reads 5.
    EXPECT_EQ(cell(2, 2), "103");
    EXPECT_EQ(cell(3, 2), "104");
    EXPECT_EQ(cell(4, 2), "");
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(cell(4, 0), "5");

    // In the last row there is nothing below to move up, so deleting blanks it and leaves the rows
    // above alone.
    setRow(249, {"1", "7"});
    grid->setCurrentCell(249, 1);
    press("Btn_DelRow");
    EXPECT_EQ(prompter.questions.last(), "Are you sure to delete the Row number 250");
    EXPECT_EQ(cell(249, 2), "");
    EXPECT_EQ(cell(249, 0), "250");
    EXPECT_EQ(cell(3, 2), "104");
}

TEST_F(TableWindowTest, PartlyReadDocumentIsOnlyOverwrittenWhenConfirmed) {
    std::string broken = kReceiveDocument;
    // Two rows are added: the first lacks the Mnemonic attribute, the second is complete. Loading
    // stops at the first, so neither reaches the grid and saving would lose both.
    broken.insert(broken.find("</ReceiveJ1939>"),
                  "<row DataPage=\"0\" PGN=\"3\" SourceAddress=\"0\" TransportProtocol=\"N\" "
                  "StartByte=\"\" NumBytes=\"\" CancelData=\"N\"/>"
                  "<row DataPage=\"0\" PGN=\"4\" SourceAddress=\"0\" TransportProtocol=\"N\" "
                  "StartByte=\"\" NumBytes=\"\" CancelData=\"N\" Mnemonic=\"\"/>");
    writeFile(document, broken);
    show();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("row 3 has no attribute \"Mnemonic\""));
    EXPECT_EQ(cell(1, 2), " 0xFEEE");
    EXPECT_EQ(cell(2, 2), "");

    prompter.answers = {false};
    press("Btn_OK");
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(readFile(document), broken);

    // The queued refusal is used up, so this press is accepted. The file then holds the two rows
    // that were shown, which is the original document again.
    press("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(document), kReceiveDocument);
}

TEST_F(TableWindowTest, MalformedDocumentShowsTheParserMessageAndAnEmptyTable) {
    writeFile(document, "<ReceiveJ1939><row");
    // A document that cannot be parsed does not stop the window from opening; it reports the error
    // and starts with an empty grid.
    show();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("not well-formed")) << prompter.errors[0].toStdString();
    EXPECT_EQ(cell(0, 2), "");
}

TEST_F(TableWindowTest, RowsPastTheGridAreAnnouncedAndOkAsksBeforeDroppingThem) {
    std::string rows;
    // One row more than the grid holds is enough to bring up both the notice on showing and the
    // question on OK.
    for (int r = 1; r <= 251; ++r) {
        rows += "<row DataPage=\"0\" PGN=\"" + std::to_string(r) +
                "\" SourceAddress=\"0\" TransportProtocol=\"N\" StartByte=\"\" NumBytes=\"\" "
                "CancelData=\"N\" Mnemonic=\"\"/>";
    }
    const std::string stored = "<ReceiveJ1939>" + rows + "</ReceiveJ1939>";
    writeFile(document, stored);
    show();
    ASSERT_EQ(prompter.informations.size(), 1);
    EXPECT_TRUE(prompter.informations[0].contains("only the first 250 are shown"));
    EXPECT_EQ(cell(249, 2), "250");
    prompter.answers = {false};
    press("Btn_OK");
    EXPECT_EQ(readFile(document), stored);
    press("Btn_OK");
    // The refused press must not count as consent: the second OK asks again before it drops row
    // 251.
    EXPECT_EQ(prompter.questions.size(), 2);
    const std::string saved = readFile(document);
    EXPECT_EQ(saved.find("PGN=\"251\""), std::string::npos);
    EXPECT_NE(saved.find("PGN=\"250\""), std::string::npos);
}

TEST_F(TableWindowTest, EditsLikeASpreadsheetFromTheKeyboard) {
    show();
    // The grid and its cell editors can take the keyboard focus only while their window is the
    // active one.
    QApplication::setActiveWindow(&window);
    grid->setFocus();

    // Typing into a text cell starts editing; Enter confirms and moves down.
    grid->setCurrentCell(0, 2);
    QTest::keyClick(grid, Qt::Key_6);
    // The editor exists only after the first key has opened it, so it cannot be looked up earlier.
    // That key is part of the input: 6 followed by 5262 gives 65262.
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "5262");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits through a queued call
    EXPECT_EQ(cell(0, 2), "65262");
    EXPECT_EQ(grid->currentRow(), 1);

    // A list cell takes a typed item; Tab confirms and moves right.
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_1);
    auto* list = grid->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "1");
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(grid->currentColumn(), 2);

    // Space ticks and unticks a check box.
    grid->setCurrentCell(0, 4);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(cell(0, 4), "Y");
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(cell(0, 4), "N");
    // A click toggles it too.
    const QRect box = grid->visualItemRect(grid->item(0, 7));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(cell(0, 7), "Y");

    // Enter on a cell that is not being edited only moves down; it never presses OK.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(grid->currentRow(), 1);
}

TEST_F(TableWindowTest, SelectedBlockCopiesAndPastesAsTabSeparatedText) {
    show();
    setRow(0, {"1", "100", "2", "Y", "1", "8", "N", "first"});
    setRow(1, {"0", "200", "3", "N", "", "", "Y", "second"});
    // The block includes the row number column, but the copied text must not: a pasted row would
    // otherwise be shifted one column to the right.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
    grid->copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t100\t2\n0\t200\t3\n");

    grid->clearSelection();
    // Pasting starts at the current cell, so the two copied rows land in rows 5 and 6 from column
    // 1 on.
    grid->setCurrentCell(5, 1);
    grid->pasteClipboard();
    EXPECT_EQ(cell(5, 1), "1");
    EXPECT_EQ(cell(6, 3), "3");

    // Texts a list or check box cannot hold are not pasted; free text is.
    QApplication::clipboard()->setText("7\tx\t4\tmaybe\r\n");
    grid->setCurrentCell(10, 1);
    grid->pasteClipboard();
    EXPECT_EQ(cell(10, 1), "");
    EXPECT_EQ(cell(10, 2), "x");
    EXPECT_EQ(cell(10, 3), "4");
    EXPECT_EQ(cell(10, 4), "");

    // One cell fills the selected block; Delete empties it.
    QApplication::clipboard()->setText("Y");
    // A single copied value is repeated over the block instead of being written once; the middle
    // row is checked, since filling just the first cell would miss it.
    grid->setRangeSelected(QTableWidgetSelectionRange(20, 7, 22, 7), true);
    grid->pasteClipboard();
    EXPECT_EQ(cell(21, 7), "Y");
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(cell(21, 7), "");
    // Emptying cells leaves the row number alone.
    EXPECT_EQ(cell(21, 0), "22");
}

TEST(TransmitWindow, IsTheSameMechanismWithItsOwnDescription) {
    // This test does without the fixture. The state and the prompter are declared before the
    // window that is given them, so they are destroyed after it.
    TempDir appDir;
    ConfiguratorState state(variantRecord(0), appDir.path());
    RecordingPrompter prompter;
    TFTransmitJ1939 window(state, prompter);
    EXPECT_EQ(window.objectName(), "TFTransmitJ1939");
    EXPECT_EQ(window.windowTitle(), "Transmit J1939");
    EXPECT_EQ(window.grid()->horizontalHeaderItem(5)->text(), "Transmition Type");
    EXPECT_EQ(window.grid()->columnWidth(7), 220);
}

}  // namespace
}  // namespace weaver
