/*
 * Checks the PDO tables without any window: the frame list they offer, the row checks, and the way
 * to XML and back. forProject fills the Frame column's items from the J1939 documents in the
 * project folder, so those have to be written before it is called; shownWith keeps that order. The
 * resulting description then drives Controllo_dati, buildTableDocument and loadTable. A frame is
 * shown as "number;PGN;address;" but stored as its number alone, which ties a saved PDO to the
 * order of the J1939 rows.
 */
#include "configurator/editors/canopen_pdo_tables.h"

#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "configurator/editors/table_document.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

// One PGN is written in hexadecimal so that the tests can tell whether the list keeps the text as
// stored: it must read 0xFEEE, not 65262.
const char* const kFrames =
    R"(<ReceiveNMEA2000><row DataPage="0" PGN="65262" SourceAddress="0"/>)"
    R"(<row DataPage="0" PGN="0xFEEE" SourceAddress="3"/>)"
    R"(<row DataPage="0" PGN="61444" SourceAddress="0"/></ReceiveNMEA2000>)";

// The transmit table as it is shown in a project whose receive frames are `frames`.
TableDescription shownWith(const TempDir& project, const TableDescription& table,
                           const std::string& frames) {
    // Both documents get the same frames, so the result is the same whichever of the two the table
    // reads.
    writeFile(documentPath(project.path(), DocumentId::J1939Receive), frames);
    writeFile(documentPath(project.path(), DocumentId::J1939Transmit), frames);
    return table.forProject(project.path());
}

TEST(CanopenPdoTables, FrameListIsNumberPgnAndSourceAddressOfEachStoredFrame) {
    TempDir project;
    EXPECT_TRUE(j1939FrameItems(project.path() / "J1939_Receive.xml").empty());
    const TableDescription transmit = shownWith(project, transmitPdoTable(), kFrames);
    EXPECT_EQ(transmit.columns[tpdo_column::Frame].items,
              (std::vector<std::string>{"1;65262;0;", "2;0xFEEE;3;", "3;61444;0;"}));
    // The receive PDOs feed transmitted frames.
    writeFile(project.path() / "J1939_Transmit.xml",
              R"(<T><row Priority="6" PGN="65280" SourceAddress="7"/></T>)");
    // The receive document still holds three frames from above, so reading the wrong one would
    // give three items instead of this single one.
    EXPECT_EQ(receivePdoTable().forProject(project.path()).columns[rpdo_column::Frame].items,
              std::vector<std::string>{"1;65280;7;"});
    // The number before the first semicolon is the choice; 0 stands for no frame, both for an
    // empty cell and for text that does not start with a number.
    EXPECT_EQ(chosenFrame("12;65262;0;"), 12);
    EXPECT_EQ(chosenFrame(""), 0);
    EXPECT_EQ(chosenFrame("x;1;"), 0);
}

// The checks of one row, in both directions: each breaks one rule and passes the ones before.
TEST(CanopenPdoTables, RowChecksInOrder) {
    TempDir project;
    const TableDescription transmit = shownWith(project, transmitPdoTable(), kFrames);
    const TableDescription receive = shownWith(project, receivePdoTable(), kFrames);
    // Cells are COB-ID, Dimension, Start Byte, frame, DataChange, OnCAN, OnTimer, SendTimer and
    // Mnemonic. A PDO has eight bytes, so start + dimension - 1 may not exceed 8: 1 byte from byte
    // 8 ends at 8 and passes, 8 bytes from byte 2 would end at 9. COB-ID 2048 is one above 0x7FF.
    const struct {
        RowCells transmitRow;
        const char* transmitError;  // "" for none
        const char* receiveError;
    } cases[] = {
        {{"0x181", "8", "1", "1;65262;0;", "N", "N", "N", "", ""}, "", ""},
        {{"0x7FF", "1", "8", "3;61444;0;", "", "", "", "", ""}, "", ""},
        {{"2048", "8", "1", "1;65262;0;", "", "", "", "", ""},
         "Error in row 1!! COB-ID must be between 0x000 and 0x7FF",
         "Error in row 1!! COB-ID must be between 0x000 and 0x7FF"},
        {{"0x181", "0", "1", "1;65262;0;", "", "", "", "", ""},
         "Error in row 1!! Dimension must be between 1 and 8",
         "Error in row 1!! Dimension must be between 1 and 8"},
        {{"0x181", "1", "9", "1;65262;0;", "", "", "", "", ""},
         "Error in row 1!! Start Byte must be between 1 and 8",
         "Error in row 1!! Start Byte must be between 1 and 8"},
        {{"0x181", "8", "2", "1;65262;0;", "", "", "", "", ""},
         "Error in row 1!! Dimension and Start Byte are not correct together",
         "Error in row 1!! Dimension and Start Byte are not correct together"},
        // The device reads On Timer upper-cased; only transmit PDOs have it.
        {{"0x181", "8", "1", "1;65262;0;", "", "", "y", "0", ""},
         "Error in row 1!! Send Timer must be between 1 and 1000000 ms",
         ""},
        {{"0x181", "8", "1", "1;65262;0;", "", "", "Y", "1000000", ""}, "", ""},
        {{"0x181", "8", "1", "", "", "", "", "", ""},
         "Error in row 1!! No J1939 Frame is chosen",
         "Error in row 1!! No J1939 Frame is chosen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transmitRow[0] + " " + c.transmitRow[1] + "/" + c.transmitRow[2]);
        TableContent transmitContent(transmit);
        transmitContent.setRow(0, c.transmitRow);
        EXPECT_EQ(Controllo_dati(transmit, transmitContent, LangStrings()).value_or(""),
                  c.transmitError);
        TableContent receiveContent(receive);
        const RowCells& row = c.transmitRow;
        // The receive table has no send conditions, so the first four cells are followed directly
        // by the mnemonic; that is why the send timer of 0 gives no error here.
        receiveContent.setRow(0, {row[0], row[1], row[2], row[3], "m"});
        EXPECT_EQ(Controllo_dati(receive, receiveContent, LangStrings()).value_or(""),
                  c.receiveError);
    }
}

// The document keeps the frame's number, written only when a frame is chosen; reading shows
// the frame of that number as long as the list still has it.
TEST(CanopenPdoTables, FrameIsStoredByNumberAndShownBackAsItsListItem) {
    TempDir project;
    const TableDescription table = shownWith(project, transmitPdoTable(), kFrames);
    TableContent content(table);
    content.setRow(0, {"0x181", "2", "1", "3;61444;0;", "Y", "N", "N", "1000", "a"});
    // This row has no frame: its Frame_J1939 attribute is left out altogether, whereas its other
    // empty cells are written as empty attributes.
    content.setRow(1, {"0x182", "2", "1", "", "", "", "", "", "b"});
    pugi::xml_document document;
    buildTableDocument(table, content, document, variantRecord(4).versionComment());
    const std::string written = serializeXml(document);
    EXPECT_EQ(written,
              R"(<Define_TPDO><row COB-ID="0x181" Dimension="2" Offset="1" Frame_J1939="3" )"
              R"(DataChange="Y" OnCAN="N" OnTimer="N" SendTimer="1000" Mnemonic="a"/>)"
              R"(<row COB-ID="0x182" Dimension="2" Offset="1" DataChange="" OnCAN="" )"
              R"(OnTimer="" SendTimer="" Mnemonic="b"/></Define_TPDO>)"
              R"(<!--SW_VERSION = 1.100-->)");

    const std::filesystem::path path = project.path() / "CANopen_TPDO.xml";
    writeFile(path, written);
    TableLoad load = loadTable(table, path);
    EXPECT_EQ(load.error, "");
    // Row 0 went out as Frame_J1939="3" and comes back as "3;61444;0;", looked up in the
    // description's items.
    EXPECT_EQ(load.content.row(0), content.row(0));
    EXPECT_EQ(load.content.row(1), content.row(1));

    // Frames removed from the J1939 table: the PDO of frame 3 keeps no frame.
    const TableDescription fewer =
        shownWith(project, transmitPdoTable(),
                  R"(<R><row PGN="1" SourceAddress="0"/><row PGN="2" SourceAddress="0"/></R>)");
    load = loadTable(fewer, path);
    // Number 3 exceeds the two frames left, so the cell is emptied rather than shown with another
    // frame; the rest of the row stays.
    EXPECT_EQ(load.content.cell(0, tpdo_column::Frame), "");
    EXPECT_EQ(load.content.cell(0, tpdo_column::Mnemonic), "a");
}

TEST(CanopenPdoTables, DocumentsWithoutOnCanOrFrameAreReadWhole) {
    TempDir project;
    const TableDescription table = shownWith(project, transmitPdoTable(), kFrames);
    const std::filesystem::path path = project.path() / "CANopen_TPDO.xml";
    writeFile(path,
              R"(<Define_TPDO><row COB-ID="0x181" Dimension="8" Offset="1" Frame_J1939="0" )"
              R"(DataChange="N" OnTimer="Y" SendTimer="100" Mnemonic="old"/>)"
              R"(<row COB-ID="0x182" Dimension="8" Offset="1" DataChange="N" OnTimer="N" )"
              R"(SendTimer="" Mnemonic=""/>)"
              R"(<row COB-ID="0x183" Dimension="8" Offset="1" Frame_J1939="2" DataChange="N" )"
              R"(OnCAN="Y" OnTimer="N" SendTimer="" Mnemonic=""/></Define_TPDO>)");
    const TableLoad load = loadTable(table, path);
    EXPECT_EQ(load.error, "");
    // Frame number 0 is read as no frame, and the missing OnCAN becomes "N".
    EXPECT_EQ(load.content.row(0), (RowCells{"0x181", "8", "1", "", "N", "N", "Y", "100", "old"}));
    // A missing Frame_J1939 gives the same empty cell as 0.
    EXPECT_EQ(load.content.cell(1, tpdo_column::Frame), "");
    EXPECT_EQ(load.content.row(2),
              (RowCells{"0x183", "8", "1", "2;0xFEEE;3;", "N", "Y", "N", "", ""}));
    // A required attribute still stops the reading.
    writeFile(path, R"(<Define_TPDO><row COB-ID="0x181" Offset="1"/></Define_TPDO>)");
    // The message counts rows from 1 and names the file without its folder.
    EXPECT_EQ(loadTable(table, path).error,
              "\"CANopen_TPDO.xml\": row 1 has no attribute \"Dimension\"; it and the rows after "
              "it are not shown.");
}

}  // namespace
}  // namespace weaver
