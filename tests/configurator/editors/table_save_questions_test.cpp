/*
 * Checks when the receive window asks before saving or closing, and that a refusal leaves the
 * window open and the files untouched. Most tests queue one refusal, repeat the same action, which
 * is then answered yes, and compare the file after each step. The mapping document is covered as
 * well, because its entries refer to receive rows by position and have to follow when rows move.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::kReceiveDocument;
using testing::readFile;
using testing::receiveDocumentWithRows;
using testing::writeFile;

class TableSaveQuestionsTest : public testing::TableWindowFixture<> {};

TEST_F(TableSaveQuestionsTest, OkAsksBeforeDroppingRowsBelowABlankKey) {
    // All 250 rows are filled. Blanking the key of row 3 ends the table after row 2, so 250 - 2 =
    // 248 rows would be lost, row 3 itself among them.
    const std::string stored = receiveDocumentWithRows(250);
    writeFile(document, stored);
    showActive();
    click(2, 2);
    key(Qt::Key_Delete);
    ASSERT_EQ(cell(2, 2), "");

    prompter.answers = {false};
    clickButton("Btn_OK");
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].contains("248 rows")) << prompter.questions[0].toStdString();
    EXPECT_TRUE(prompter.questions[0].contains("row 3")) << prompter.questions[0].toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(readFile(document), stored);

    clickButton("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(document), receiveDocumentWithRows(2));
}

TEST_F(TableSaveQuestionsTest, OkDoesNotAskWhenNothingBelowTheTableEndHoldsData) {
    writeFile(document, receiveDocumentWithRows(3));
    showActive();
    // The whole of row 3 is selected and emptied, not just its key. No data is left below the new
    // end, so there is nothing to ask about.
    click(2, 1);
    click(2, 8, Qt::ShiftModifier);
    key(Qt::Key_Delete);
    clickButton("Btn_OK");
    EXPECT_EQ(prompter.shown(), 0);
    EXPECT_EQ(readFile(document), receiveDocumentWithRows(2));
}

TEST_F(TableSaveQuestionsTest, CancelEscapeAndTheCloseBoxAskOnlyAfterAnEdit) {
    writeFile(document, kReceiveDocument);
    // The same window goes through all three ways out in turn, so an edit left over from one round
    // would show up as an unexpected question in the next.
    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"Cancel", [this] { clickButton("Btn_Cancel"); }},
        {"Escape", [this] { key(Qt::Key_Escape); }},
        {"close box", [this] { window.close(); }},
    };
    const QString question = "Do you want to exit without saving changes?";
    for (const auto& [name, leave] : waysOut) {
        SCOPED_TRACE(name);
        // Recorded questions pile up, so those of the previous round are cleared before this one
        // is checked.
        prompter.questions.clear();
        showActive();
        leave();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_TRUE(prompter.questions.isEmpty());

        showActive();
        click(0, 8);
        type("x");
        key(Qt::Key_Return);
        // The first attempt to leave is refused and must keep the edit; the second is answered yes
        // and discards it without touching the file.
        prompter.answers = {false};
        leave();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(prompter.questions, QStringList{question});
        EXPECT_EQ(cell(0, 8), "x");
        leave();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_EQ(readFile(document), kReceiveDocument);
    }
    // Text still being typed counts as an edit when the close box is pressed.
    showActive();
    click(0, 8);
    // Return is not pressed, so the text is still in the open editor. Closing has to commit it
    // before looking for changes, and it stays in the cell after the refusal.
    type("y");
    prompter.questions.clear();
    prompter.answers = {false};
    window.close();
    EXPECT_EQ(prompter.questions, QStringList{question});
    EXPECT_EQ(cell(0, 8), "y");
}

TEST_F(TableSaveQuestionsTest, DeletingAFrameRowRenumbersTheMappingInTheSameSave) {
    writeFile(document, receiveDocumentWithRows(3));
    const std::filesystem::path mapping = state.files().document(DocumentId::DefineJ1939Rec);
    // Num_Frame is the zero-based index of a row in the receive table. Deleting index 1 orphans
    // the two entries with Num_Frame 1, and the entry with 2 must become 1 or it would point past
    // the frame it belongs to.
    const std::string stored =
        "<DefineRecJ1939>"
        "<row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>"
        "<row Num_Frame=\"1\" Mod_Index=\"65535\" Byte_HiPart=\"1\" Byte_LoPart=\"0\"/>"
        "<row Num_Frame=\"1\" Mod_Index=\"12\" Byte_HiPart=\"2\" Byte_LoPart=\"0\"/>"
        "<row Num_Frame=\"2\" Mod_Index=\"20\" Byte_HiPart=\"3\" Byte_LoPart=\"4\"/>"
        "</DefineRecJ1939><!--SW_VERSION = 1.101-->";
    writeFile(mapping, stored);
    showActive();
    click(1, 3);
    clickButton("Btn_DelRow");
    ASSERT_EQ(cell(1, 2), "3");

    prompter.answers = {false};
    clickButton("Btn_OK");
    // Deleting the row has already recorded a question of its own, so the last one is compared.
    EXPECT_EQ(prompter.questions.last(),
              "2 registers of \"Define_J1939_Rec.xml\" belong to frames that are no longer in the "
              "table; saving removes them. Save anyway?");
    EXPECT_TRUE(window.isVisible());
    // A refusal must stop both writes. Storing just one of the two documents would leave the
    // mapping pointing at the wrong frames.
    EXPECT_EQ(readFile(document), receiveDocumentWithRows(3));
    EXPECT_EQ(readFile(mapping), stored);

    clickButton("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(mapping),
              "<DefineRecJ1939>"
              "<row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>"
              "<row Num_Frame=\"1\" Mod_Index=\"20\" Byte_HiPart=\"3\" Byte_LoPart=\"4\"/>"
              "</DefineRecJ1939><!--SW_VERSION = 1.101-->");

    // Saving again without moving rows leaves the mapping alone and asks nothing.
    prompter.questions.clear();
    showActive();
    clickButton("Btn_OK");
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(TableSaveQuestionsTest, ARefusedOkShowsTheOffendingCell) {
    std::string stored = receiveDocumentWithRows(250);
    // The nine characters are the complete PGN attribute with its quotes, so row 200 alone gets a
    // value above 65535.
    stored.replace(stored.find("PGN=\"200\""), 9, "PGN=\"70000\"");
    writeFile(document, stored);
    showActive();
    ASSERT_EQ(grid->currentRow(), 0);
    clickButton("Btn_OK");
    EXPECT_EQ(prompter.errors,
              QStringList{"Error in row 200!! PGN must be between 0x0000 and 0xFFFF"});
    // Row 200 is index 199 and far below the rows first in view, so the refusal must also scroll
    // the cell into sight.
    EXPECT_EQ(grid->currentRow(), 199);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualItemRect(grid->currentItem())));
    // The keyboard is back on the grid: typing corrects the cell.
    type("200");
    key(Qt::Key_Return);
    clickButton("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(document), receiveDocumentWithRows(250));
}

TEST_F(TableSaveQuestionsTest, HandEditedValuesAreCheckedAsTheCompilerReadsThem) {
    writeFile(document,
              "<ReceiveJ1939>"
              "<row DataPage=\"2\" PGN=\"1\" SourceAddress=\"0\" TransportProtocol=\"N\" "
              "StartByte=\"\" NumBytes=\"\" CancelData=\"N\" Mnemonic=\"\"/>"
              "<row DataPage=\"0\" PGN=\"2\" SourceAddress=\"0\" TransportProtocol=\" y \" "
              "StartByte=\"\" NumBytes=\"5000\" CancelData=\"N\" Mnemonic=\"\"/>"
              "</ReceiveJ1939>");
    showActive();
    clickButton("Btn_OK");
    EXPECT_EQ(prompter.errors, QStringList{"Error in row 1!! Data Page must be 0 or 1"});
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 1);
    type("1");
    key(Qt::Key_Return);
    ASSERT_EQ(cell(0, 1), "1");
    clickButton("Btn_OK");
    // One problem is reported per press, in row order. In row 2 the empty Start Byte is named
    // ahead of the 5000 in NumBytes.
    EXPECT_EQ(prompter.errors.last(), "Error in row 2!! Start Byte must be between 1 and 1785");
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace weaver
