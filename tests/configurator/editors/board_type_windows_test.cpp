/*
 * Checks that two windows which edit the same document, but show different columns, can take turns
 * without losing each other's data. Each test writes a document into a fresh project of variant 7,
 * shows a window on it, presses OK and compares the stored file with what was there before.
 * Attributes that a window doesn't show have to stay with their row through saving, inserting and
 * deleting, and a refused OK must leave the file as it was.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <map>

#include "common/xml_document.h"
#include "configurator/editors/frame_table_windows.h"
#include "configurator/editors/gateway_table_windows.h"
#include "configurator/editors/table_grid.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::writeFile;

using Row = std::map<std::string, std::string>;

// Every attribute of every row of a document, whatever their order.
std::vector<Row> rowsOf(const std::filesystem::path& path) {
    const LoadedXml loaded = loadXmlFile(path);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // A file that failed to load is reported here.
    EXPECT_TRUE(loaded.ok()) << path;
    std::vector<Row> rows;
    for (const pugi::xml_node row : documentRows(loaded.document)) {
        // The reference is used only until the next emplace_back, which may move the rows. Being a
        // map, each row compares equal whatever order its attributes were written in, which
        // matters because the windows write them in different orders.
        Row& attributes = rows.emplace_back();
        for (const pugi::xml_attribute attribute : row.attributes()) {
            attributes[attribute.name()] = attribute.value();
        }
    }
    return rows;
}

// Variant 7 keeps its frames in "RCobDef.xml" and "TCobDef.xml", each written by the window of
// board type 0 and by the window of board type 1.
class BoardTypeWindows : public ::testing::Test {
protected:
    // The state is started and the project folder created before the project is made current;
    // `path` then leads to documents of that project.
    void SetUp() override {
        state.startUp();
        ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "P"),
                  NewProjectVerdict::Created);
        state.setProject("P");
    }
    std::filesystem::path path(DocumentId document) const {
        return state.files().document(document);
    }

    // Shows the window on the stored document and presses OK; the error it showed, if any.
    QString showAndOk(TableEditorWindow& window) {
        // Errors of an earlier press are dropped, so the returned text belongs to this one alone.
        // The window is shown without a modal loop and click() runs its handler at once, so the
        // result is ready on return.
        prompter.errors.clear();
        window.show();
        window.findChild<QPushButton*>("Btn_OK")->click();
        return prompter.errors.join("\n");
    }
    void saveUnchanged(TableEditorWindow& window) {
        // OK must bring no error and also close the window; a window still visible has not
        // accepted its rows. A failed ASSERT leaves only this helper, so the caller goes on to its
        // own comparison.
        ASSERT_EQ(showAndOk(window), "");
        ASSERT_FALSE(window.isVisible());
    }

    testing::TempDir appDir;
    // Built from the folder, so it is declared after it. The windows made in the tests refer to
    // the state and the prompter and, being local to the test, are gone before either.
    ConfiguratorState state{variantRecord(7), appDir.path()};
    testing::RecordingPrompter prompter;
};

TEST_F(BoardTypeWindows, SwitchingTheBoardTypeAndSavingLosesNoAttributeOfAnyRow) {
    // Written by the windows of board type 1, with an attribute that neither window shows.
    writeFile(path(DocumentId::RCobDef),
              R"(<COBID><row DataPage="0" PGN="65262" ID_DEV="3" MultiFrame="N" StartByte="" )"
              R"(NByte="" Delete="N" OnRequest="Y" OnReq_Time="50" Mnemonic="a" Note="x"/>)"
              R"(<row DataPage="1" PGN="1" ID_DEV="4" MultiFrame="Y" StartByte="2" NByte="9" )"
              R"(Delete="Y" OnRequest="N" OnReq_Time="70" Mnemonic="b"/></COBID>)");
    writeFile(path(DocumentId::TCobDef),
              R"(<COBID><row Priority="6" DP="0" PGN="61444" ID_DEV="0" NumByte="4" )"
              R"(OnRequest="Y" DataChange="N" OnTimer="Y" OnTimer_Time="20" Mnemonic="c"/>)"
              R"(<row Priority="3" DP="1" PGN="2" ID_DEV="9" NumByte="8" OnRequest="N" )"
              R"(DataChange="Y" OnTimer="N" OnTimer_Time="1000" Mnemonic="" Note="y"/></COBID>)");
    // The stored rows are the reference for each later save; comparing with them, not with the
    // previous save, keeps small losses from adding up unseen.
    const std::vector<Row> receive = rowsOf(path(DocumentId::RCobDef));
    const std::vector<Row> transmit = rowsOf(path(DocumentId::TCobDef));

    TFReceiveJ1939 receive0(state, prompter);
    TFReceive_J1939_Frame_550 receive1(state, prompter);
    TFTransmit_J1939_Frame_Atmel_580 transmit0(state, prompter);
    TFTransmit_J1939_Frame_550 transmit1(state, prompter);
    // The order 0, 1, 0 makes each window read a file written by the other, and the last pass
    // shows that the first window still finds everything after the second has rewritten the rows.
    for (TableEditorWindow* window :
         std::initializer_list<TableEditorWindow*>{&receive0, &receive1, &receive0}) {
        saveUnchanged(*window);
        EXPECT_EQ(rowsOf(path(DocumentId::RCobDef)), receive) << window->objectName().toStdString();
    }
    for (TableEditorWindow* window :
         std::initializer_list<TableEditorWindow*>{&transmit0, &transmit1, &transmit0}) {
        saveUnchanged(*window);
        EXPECT_EQ(rowsOf(path(DocumentId::TCobDef)), transmit)
            << window->objectName().toStdString();
    }
    // Board type 0 writes its own columns first, in its order, and the others after them.
    EXPECT_NE(readFile(path(DocumentId::TCobDef))
                  .find(R"(<row Priority="3" DP="1" PGN="2" ID_DEV="9" Mnemonic="" NumByte="8")"),
              std::string::npos);
}

TEST_F(BoardTypeWindows, InsertedAndDeletedRowsTakeTheirHiddenAttributesAlong) {
    writeFile(path(DocumentId::TCobDef),
              R"(<COBID><row Priority="1" DP="0" PGN="1" ID_DEV="0" Mnemonic="" NumByte="1"/>)"
              R"(<row Priority="2" DP="0" PGN="2" ID_DEV="0" Mnemonic="" NumByte="2"/>)"
              R"(<row Priority="3" DP="0" PGN="3" ID_DEV="0" Mnemonic="" NumByte="3"/></COBID>)");
    TFTransmit_J1939_Frame_Atmel_580 window(state, prompter);
    window.show();
    TableGrid* grid = window.grid();
    // The new row goes in at the top, which moves the three stored rows down by one. Hidden
    // attributes tied to a row number instead of the row would now belong to the wrong frame.
    grid->setCurrentCell(0, 1);
    window.findChild<QPushButton*>("Btn_InsRow")->click();
    // Grid columns 1 to 4 hold priority, data page, PGN and source address. The mnemonic is left
    // empty.
    for (const auto& [column, text] : {std::pair{1, "7"}, {2, "1"}, {3, "9"}, {4, "5"}}) {
        grid->item(0, column)->setText(text);
    }
    // The second stored row, now in grid row 3.
    grid->setCurrentCell(2, 1);
    window.findChild<QPushButton*>("Btn_DelRow")->click();
    window.findChild<QPushButton*>("Btn_OK")->click();
    ASSERT_EQ(prompter.errors.join("\n"), "");

    const std::vector<Row> rows = rowsOf(path(DocumentId::TCobDef));
    // Three stored rows, one inserted and one deleted, leave three.
    ASSERT_EQ(rows.size(), 3u);
    // The inserted row has no NumByte at all: it must not take over that of the row whose place it
    // took.
    EXPECT_EQ(
        rows[0],
        (Row{{"Priority", "7"}, {"DP", "1"}, {"PGN", "9"}, {"ID_DEV", "5"}, {"Mnemonic", ""}}));
    // PGN and NumByte were stored as equal pairs, so a mix-up between rows would show here as 1
    // with 2 or 3 with 2.
    EXPECT_EQ(rows[1].at("PGN"), "1");
    EXPECT_EQ(rows[1].at("NumByte"), "1");
    EXPECT_EQ(rows[2].at("PGN"), "3");
    EXPECT_EQ(rows[2].at("NumByte"), "3");
}

// Start byte 0 on a multi-frame row was once accepted in variant 7; such a row is refused when
// it is next saved, in either receive window.
TEST_F(BoardTypeWindows, AStoredStartByte0IsRefusedOnTheNextOk) {
    const std::string stored =
        R"(<COBID><row DataPage="0" PGN="1" ID_DEV="0" MultiFrame="Y" StartByte="0" NByte="8" )"
        R"(Delete="N" OnRequest="N" OnReq_Time="1000" Mnemonic=""/></COBID>)";
    TFReceiveJ1939 receive0(state, prompter);
    TFReceive_J1939_Frame_550 receive1(state, prompter);
    for (TableEditorWindow* window :
         {static_cast<TableEditorWindow*>(&receive0), static_cast<TableEditorWindow*>(&receive1)}) {
        // Written anew for each window, so the second one starts from the same text even if the
        // first had changed the file.
        writeFile(path(DocumentId::RCobDef), stored);
        EXPECT_EQ(showAndOk(*window), "Error in row 1!! Start Byte must be between 1 and 1785");
        EXPECT_TRUE(window->isVisible());
        // Compares the whole text, not just the rows: a refused OK must not even rewrite the file
        // with the same content in another form.
        EXPECT_EQ(readFile(path(DocumentId::RCobDef)), stored);
        window->hide();
    }
}

}  // namespace
}  // namespace weaver
