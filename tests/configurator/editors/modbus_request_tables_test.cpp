/*
 * Checks the request, alarm and frame tables row by row: a row of cell texts goes into an
 * otherwise blank TableContent, Controllo_dati runs the table's rules over it, and the message
 * that comes back is compared word for word. The row builders supply cells that pass, so a case
 * can change one cell and trace the message to it. Tests that depend on project settings write a
 * document into a temporary directory and have the description rebuilt from it through forProject.
 * Two tests go on to buildTableDocument to see what becomes of the content in XML.
 */
#include "configurator/editors/modbus_request_tables.h"

#include <gtest/gtest.h>

#include "configurator/editors/master_frame_tables.h"
#include "configurator/editors/serial_request_tables.h"
#include "configurator/editors/table_document.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

// One row and the verdict expected for it. `what` is printed only when the comparison fails, so it
// has to tell the cases of a test apart.
struct RuleCase {
    const char* what;
    RowCells row;
    std::string message;  // empty: the row passes
};

// Checks each row alone at grid row `row` (3 unless given; rows above it left blank), so
// messages carry that number.
void expectVerdicts(const TableDescription& table, std::initializer_list<RuleCase> cases,
                    std::size_t row = 3) {
    for (const RuleCase& rule : cases) {
        // A fresh content for each case keeps an earlier row from being checked again:
        // Controllo_dati goes over the whole content but returns a single message.
        TableContent content(table);
        // Messages count rows from 1 and setRow counts from 0, so the default row 3 is stored at
        // index 2 and reported as "Error row 3".
        content.setRow(row - 1, rule.row);
        // A passing content gives no message at all, which value_or turns into the empty string
        // that RuleCase uses for a pass. The expected texts are those that a default-constructed
        // LangStrings yields.
        EXPECT_EQ(Controllo_dati(table, content, LangStrings()).value_or(""), rule.message)
            << rule.what;
    }
}

// IP, Port, Slave ID, Type, Address, NPoint, Poll Time, Max Error, Position, Start Bit, Swap.
RowCells readRow(const char* type, const char* nPoint, const char* position = "0",
                 const char* startBit = "0") {
    // Type, NPoint and Start Bit are parameters because the verdict on one depends on another: the
    // type sets the NPoint limit and decides whether a blank Start Bit passes. The fixed cells
    // hold values that the read table accepts.
    return {"192.168.1.10", "502", "1", type, "0", nPoint, "100", "0", position, startBit, "N"};
}
// The write row has On Change after Poll Time.
RowCells writeRow(const char* type, const char* nPoint, const char* position = "0") {
    // On Change pushes the later cells one place to the right of where a read row has them:
    // Position is index 9 instead of 8 and Start Bit 10 instead of 9. A tcp_request_column value
    // past Poll Time therefore needs one added here. Poll Time is 0, which the write table accepts
    // and the read table refuses.
    return {"192.168.1.10", "502", "1", type, "0", nPoint, "0", "N", "0", position, "0", "N"};
}

// Works on its own copy of the row, so the shared base row stays as it was and calls can be nested
// to change two cells at once.
RowCells withCell(RowCells row, std::size_t column, const char* text) {
    row[column] = text;
    return row;
}

// The cases go through the columns from left to right, and each failing row breaks one rule.
// NPoint is judged by Type: 2000 passes and 2001 fails for coils, while 126 already fails for
// holding registers. A blank Start Bit is refused for Input Status, where single bits are stored,
// and passes for a holding register.
TEST(TcpReadRequestTable, RulesInOrder) {
    using namespace tcp_request_column;
    const RowCells valid = readRow("Holding Register", "10");
    // The number in this prefix comes from the default row of expectVerdicts; a call with another
    // row needs another prefix.
    const std::string row = "Error row 3";
    expectVerdicts(
        tcpReadRequestTable(),
        {
            {"valid", valid, ""},
            {"last octet 256", withCell(valid, IpAddress, "192.168.1.256"),
             row + "!! Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
            {"three octets", withCell(valid, IpAddress, "192.168.1"),
             row + "!! Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
            {"five octets", withCell(valid, IpAddress, "192.168.1.1.1"),
             row + "!! Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
            {"port 0", withCell(valid, Port, "0"), row + "!! Port must be between 0 and 65535"},
            {"slave 248", withCell(valid, SlaveId, "248"),
             row + "!! Slave ID must be between 1 and 247"},
            {"no type", withCell(valid, Type, " "),
             row + "!! Type must be Coil Status or Input Status or Holding Register or Input "
                   "Register"},
            {"coils 2000", readRow("Coil Status", "2000"), ""},
            {"coils 2001", readRow("Coil Status", "2001"),
             row + "!! NPoint must be between 1 and 2000"},
            {"holding 126", readRow("Holding Register", "126"),
             row + "!! NPoint must be between 1 and 125"},
            {"input registers 0", readRow("Input Register", "0"),
             row + "!! NPoint must be between 1 and 125"},
            {"poll time 0", withCell(valid, PollTime, "0"),
             row + "!! Poll Time must be between 1 and 100000000"},
            {"position 2000", readRow("Holding Register", "1", "2000"),
             row + "!! Position must be between 0 and 2000"},
            {"input status without start bit", readRow("Input Status", "8", "0", ""),
             row + "!! Bit must be between 0 and 7"},
            {"holding without start bit", readRow("Holding Register", "8", "0", ""), ""},
        });
}

// NPoint limits are lower for writing than for reading: 1968 instead of 2000 for coils and 123
// instead of 125 for holding registers, each tried at the limit and one above it. The Start Bit is
// blanked at index 10 because the write row carries On Change.
TEST(TcpWriteRequestTable, RulesInOrder) {
    const std::string row = "Error row 3";
    expectVerdicts(tcpWriteRequestTable(),
                   {
                       {"coils 1968", writeRow("Coil Status", "1968"), ""},
                       {"coils 1969", writeRow("Coil Status", "1969"),
                        row + "!! NPoint must be between 1 and 1968"},
                       {"holding 123", writeRow("Holding Register", "123"), ""},
                       {"holding 124", writeRow("Holding Register", "124"),
                        row + "!! NPoint must be between 1 and 123"},
                       {"poll time 0", writeRow("Holding Register", "1"), ""},
                       {"position 1999", writeRow("Holding Register", "1", "1999"), ""},
                       // Once 0 to 4999 with a text saying 5000; now the data area's end.
                       {"position 2000", writeRow("Holding Register", "1", "2000"),
                        row + "!! Position must be between 0 and 1999"},
                       {"coil without start bit", withCell(writeRow("Coil Status", "1"), 10, ""),
                        row + "!! Bit must be between 0 and 7"},
                   });
}

// forProject returns a description fitted to the settings in "ParGen.xml". With DM1 sending on,
// both the Position list and the Position rule stop earlier, and they have to move together, since
// a cell can hold a text that its list does not offer.
TEST(TcpRequestTables, WithDm1TheDataAreaEndsAt1900) {
    using namespace tcp_request_column;
    testing::TempDir project;
    // An empty forProject could not be called, so the test stops here and not in the calls below.
    ASSERT_TRUE(tcpReadRequestTable().forProject);
    // The items are returned by value, so they stay valid when `table` is a temporary straight
    // from forProject.
    const auto positions = [](const TableDescription& table, std::size_t column) {
        return table.columns[column].items;
    };
    // Without "ParGen.xml", and with DM1 sending off, the whole area.
    EXPECT_EQ(positions(tcpReadRequestTable().forProject(project.path()), Position).back(), "1999");
    testing::writeFile(project / "ParGen.xml",
                       "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>");
    // Both descriptions are made after the file is written, because one made earlier would still
    // hold the full list of 2000 positions.
    const TableDescription read = tcpReadRequestTable().forProject(project.path());
    const TableDescription write = tcpWriteRequestTable().forProject(project.path());
    // Positions count from 0, so 1900 items end at "1899".
    EXPECT_EQ(positions(read, Position).size(), 1900u);
    EXPECT_EQ(positions(write, Position + 1).back(), "1899");
    ASSERT_TRUE(read.forProject) << "the next showing follows the project again";

    // 1899 is the last position of the shortened area and 1900 the first one past it, so the pair
    // pins the rule to the same end as the list.
    expectVerdicts(read, {{"1899", readRow("Holding Register", "1", "1899"), ""},
                          {"1900", readRow("Holding Register", "1", "1900"),
                           "Error row 3!! Position must be between 0 and 1900"}});
    expectVerdicts(write, {{"1900", writeRow("Holding Register", "1", "1900"),
                            "Error row 3!! Position must be between 0 and 1899"}});
    testing::writeFile(project / "ParGen.xml",
                       "<Par_Gen><J1939_Send_DM1> 1</J1939_Send_DM1></Par_Gen>");
    // Called on the description that was already cut to 1900 items, so this also shows that the
    // full list can come back. The value differs from "1" by its leading space alone.
    EXPECT_EQ(positions(read.forProject(project.path()), Position).size(), 2000u)
        << "only exactly \"1\" turns DM1 sending on";
}

// The accepted Ver. CM depends on CM: with CM 0 the version has to be 4, with CM 1 it has to be 1
// to 3. The base row holds the pair 0 and 4, so a case that sets CM to 1 must set the version as
// well. SPN 524287 is 2^19 - 1, the largest value that passes.
TEST(Dm1Tables, AlarmRulesAndTheDm1AreaBounds) {
    using namespace dm1_alarm_column;
    // Position, Bit, SPN, FMI, CM, Ver. CM, MIL, RSL, AWL, PL, FMIL, FRSL, FAWL, FPL.
    const RowCells valid{"5", "0", "524287", "31", "0", "4", "0",
                         "1", "2", "3",      "0",  "0", "0", "0"};
    const std::string row = "Error row 3";
    // The lamp cells lie side by side from MIL at index 6 to FPL at index 13, which is why `Mil +
    // 7` reaches the last one. Trying the first and the last covers both ends of the group.
    expectVerdicts(
        dm1AlarmTable(),
        {
            {"valid", valid, ""},
            {"CM 0 version 3", withCell(withCell(valid, Cm, "0"), VersionCm, "3"),
             row + "!! If Conversion Method (SPN) is equal to 0 the Version must be 4"},
            {"CM 1 version 3", withCell(withCell(valid, Cm, "1"), VersionCm, "3"), ""},
            {"CM 1 version 4", withCell(withCell(valid, Cm, "1"), VersionCm, "4"),
             row +
                 "!! If Conversion Method (SPN) is equal to 1 the Version must be between 1 and 3"},
            {"SPN 524288", withCell(valid, Spn, "524288"),
             row + "!! Suspect Parameter Number must be between 0 and 524287"},
            {"empty MIL", withCell(valid, Mil, ""),
             row + "!! Multifunction Indicator Lamp must be between 0 and 3"},
            {"FPL 4", withCell(valid, Mil + 7, "4"),
             row + "!! Flash Protect Lamp must be between 0 and 3"},
            {"position 100", withCell(valid, Position, "100"),
             row + "!! Position must be between 0 and 99"},
        });
    // This table has the row layout of the TCP read table, so readRow serves it too. Its Position
    // counts within the DM1 area of 100 places, 0 to 99, and the list offers just those.
    expectVerdicts(dm1ReadRequestTable(), {{"position 99", readRow("Coil Status", "8", "99"), ""},
                                           {"position 100", readRow("Coil Status", "8", "100"),
                                            "Error row 3!! Position must be between 0 and 100"}});
    EXPECT_EQ(dm1ReadRequestTable().columns[tcp_request_column::Position].items.size(), 100u);
}

// Having four parts is not enough, as "1..3.4" shows with its empty second part, and "1.2.3.4."
// fails on what follows its last dot. A space in front of the address is accepted, one behind it
// is not.
TEST(CheckIpAddress, FourPartsFrom0To255) {
    for (const char* address : {"192.168.1.125", "0.0.0.0", "255.255.255.255", " 1.2.3.4"}) {
        EXPECT_TRUE(Check_IP_Address(address)) << address;
    }
    for (const char* address :
         {"", "1.2.3", "1.2.3.4.", "1..3.4", "1.2.3.-1", "a.b.c.d", "1.2.3.4 ", "256.1.1.1"}) {
        EXPECT_FALSE(Check_IP_Address(address)) << address;
    }
}

// ---- The frame tables of both Modbus masters ----------------------------------------------------

TEST(MasterReceiveTable, SingleFramesStayInsideTheirEightBytes) {
    // Data Page, PGN, Source Address, Transport Protocol, Start Byte, Num Bytes, Cancel Data.
    const std::string row = "Error in row 1";
    {
        // Start Byte counts from 0 and its sum with Num Bytes may reach the frame's end: 3 + 5 = 8
        // passes and 3 + 6 = 9 does not. With Transport Protocol on, the end moves to 1785, the
        // J1939 maximum of 255 packets of 7 bytes, so 0 + 1785 passes and 1 + 1785 fails. Start
        // and count may both stay blank, and a row may leave out its last cells.
        expectVerdicts(
            masterReceiveJ1939Table(),
            {
                {"empty start and count", {"0", "65262", "0", "N", "", "", "N"}, ""},
                {"3 + 6",
                 {"0", "65262", "0", "N", "3", "6", "N"},
                 row + "!! Start Byte plus Number Bytes must be between 1 and 8"},
                {"3 + 5", {"0", "65262", "0", "N", "3", "5", "N"}, ""},
                {"start 8",
                 {"0", "65262", "0", "", "8", "", "N"},
                 row + "!! Start Byte must be between 0 and 7"},
                {"SA 240",
                 {"0", "65262", "240", "N"},
                 row + "!! Source Address must be between 0 and 255"},
                {"no data page", {" ", "65262", "0"}, row + "!! Data Page must be 0 or 1"},
                {"TP from 0", {"0", "65262", "0", "Y", "0", "1785"}, ""},
                {"TP past the end",
                 {"0", "65262", "0", "Y", "1", "1785"},
                 row + "!! Start Byte plus Number Bytes must be between 1 and 1785"},
            },
            1);
    }
}

// Default Values is a comma-separated list with one entry for each byte that Num Byte announces.
// For 4 bytes "10,20,30" fails on the count, while "10,20,30,256" has the right count and fails on
// the range; a blank list passes. Send Timer is needed only when On Timer is ticked, and a
// lower-case "y" counts as ticked.
TEST(MasterTransmitTable, DefaultValuesAreCheckedOnlyWhereTheyAreShown) {
    using namespace master_transmit_column;
    // Priority, Data Page, PGN, Source Address, Num Byte, Request, Data Change, On Timer,
    // Send Timer, Default Values.
    const RowCells valid{"6", "0", "65280", "0", "4", "N", "N", "N", "", ""};
    const std::string row = "Error in row 1";
    // One function builds the table for both masters, and the variant's editor settings decide
    // whether Default Values is visible: variant 5 shows it, variant 2 hides it.
    const TableDescription serial = masterTransmitJ1939Table(variantRecord(5).editors);
    expectVerdicts(
        serial,
        {
            {"timer unticked, no time", valid, ""},
            {"timer ticked, no time", withCell(valid, OnTimer, "y"),
             row + "!! Send Timer must be between 1 and 65535 ms"},
            {"three values for four bytes", withCell(valid, DefaultValues, "10,20,30"),
             row + "!! Number of Default Values must be equal to Num Byte field"},
            {"a value of 256", withCell(valid, DefaultValues, "10,20,30,256"),
             row + "!! Default Values must be between 0 and 255, and interspersed by commas"},
            {"four values", withCell(valid, DefaultValues, "10,20,30,40"), ""},
            {"num byte 1786", withCell(valid, NumByte, "1786"),
             row + "!! Num Byte must be between 1 and 1785"},
            {"SA 240", withCell(valid, SourceAddress, "240"),
             row + "!! Source Address must be between 0 and 239"},
        },
        1);
    EXPECT_FALSE(serial.columns[DefaultValues].hidden);
    const TableDescription tcp = masterTransmitJ1939Table(variantRecord(2).editors);
    EXPECT_TRUE(tcp.columns[DefaultValues].hidden);
    // "x" is neither four values nor a number, so the visible column would refuse it. Hidden, it
    // passes, because the user could not see or correct the cell that a message is about.
    expectVerdicts(tcp, {{"values not checked", withCell(valid, DefaultValues, "x"), ""}}, 1);
}

// A hidden column still has to be loaded and written, or saving the table would drop values that
// the user never saw. Here "1,2" travels from the file through the loaded content into the new
// document.
TEST(MasterTransmitTable, HiddenDefaultValuesGoBackIntoTheDocument) {
    testing::TempDir project;
    const auto file = project / "J1939_Transmit.xml";
    testing::writeFile(file,
                       R"(<TransmitJ1939><row Priority="6" DataPage="0" PGN="1" SourceAddress="0" )"
                       R"(NumByte="2" Request="N" DataChange="N" OnTimer="N" SendTimer="" )"
                       R"(DefaultValues="1,2" Mnemonic=""/></TransmitJ1939>)");
    const VariantRecord& record = variantRecord(2);
    const TableDescription table = masterTransmitJ1939Table(record.editors);
    const TableLoad load = loadTable(table, file);
    // After a failed load the content would say nothing about the hidden column, so the test ends
    // here.
    ASSERT_EQ(load.error, "");
    pugi::xml_document document;
    buildTableDocument(table, load.content, document, record.versionComment());
    // pugixml answers a missing node or attribute with an empty value, so a lost column fails this
    // comparison and does not crash the test.
    EXPECT_STREQ(document.first_child().first_child().attribute("DefaultValues").value(), "1,2");
    // The version comment is a sibling after the root element, not a child of it.
    EXPECT_STREQ(document.child("TransmitJ1939").next_sibling().value(), "SW_VERSION = 1.201");
}

// ---- The request tables of the serial master
// ------------------------------------------------------

// Slave ID, Type, Address, NPoint, Poll Time, Max Error, Registers / Status Map.
RowCells serialRead(const char* type, const char* nPoint, const char* map) {
    // The map is a parameter next to Type and NPoint because it has to describe as many points as
    // NPoint asks for, in a form that depends on the type. With no IP address or port in the row,
    // Slave ID is index 0.
    return {"1", type, "0", nPoint, "100", "0", map};
}

// The map is looked at only after the plain rules pass: holding 126 with an empty map is refused
// for NPoint, not for the map. Two registers need two groups of two numbers, so "[1,2]" is one
// group short and "[1,2][3]" is a syntax error. In a status row the second number is a bit counted
// from 1 to 8: "[5,8]" passes, "[10,0]" and "[3,9]" do not.
TEST(SerialRequestTables, MapCheckAfterTheRequestRules) {
    const std::string row = "Error row 3";
    expectVerdicts(
        serialReadRequestTable(),
        {
            {"two registers mapped", serialRead("Holding Register", "2", "[1,2][3,4]"), ""},
            {"one group short", serialRead("Holding Register", "2", "[1,2]"),
             row + "!! Registers / Status Map: the number of points differs from NPoint (4)"},
            {"half a group", serialRead("Holding Register", "2", "[1,2][3]"),
             row + "!! Registers / Status Map: syntax error (2)"},
            {"past the area", serialRead("Holding Register", "2", "[1,2][3,2001]"),
             row + "!! Registers / Status Map: value out of range (3)"},
            {"bit 0", serialRead("Input Status", "1", "[10,0]"),
             row + "!! Registers / Status Map: value out of range (3)"},
            {"holding 126", serialRead("Holding Register", "126", ""),
             row + "!! NPoint must be between 1 and 125"},
            {"slave 0", withCell(serialRead("Coil Status", "1", "[1,1]"), 0, "0"),
             row + "!! Slave ID must be between 1 and 247"},
        });
    // Slave ID, Type, Address, NPoint, Poll Time, On Change, Max Error, Map.
    expectVerdicts(serialWriteRequestTable(),
                   {{"coils 1968",
                     {"1", "Coil Status", "0", "1969", "0", "N", "0", ""},
                     row + "!! NPoint must be between 1 and 1968"},
                    {"poll time 0", {"1", "Coil Status", "0", "1", "0", "N", "0", "[5,8]"}, ""}});

    // A blank row 2 is skipped; rows 1 and 3 are checked and saved.
    TableContent content(serialReadRequestTable());
    // Index 1 is left untouched. It is not checked but still counts, so the fault at index 2 is
    // reported for row 3, the number the user sees in the grid.
    content.setRow(0, serialRead("Holding Register", "1", "[1,2]"));
    content.setRow(2, serialRead("Coil Status", "1", "[3,9]"));
    EXPECT_EQ(Controllo_dati(serialReadRequestTable(), content, LangStrings()),
              row + "!! Registers / Status Map: value out of range (3)");
    // Moving the bit from 9 to 8 is enough to clear the only error, which shows that nothing else
    // in the content was wrong.
    content.setCell(2, serial_request_column::StatusMap, "[3,8]");
    EXPECT_EQ(Controllo_dati(serialReadRequestTable(), content, LangStrings()), std::nullopt);
    pugi::xml_document document;
    buildTableDocument(serialReadRequestTable(), content, document,
                       variantRecord(5).versionComment());
    const pugi::xml_node root = document.child("ModbusWriteRequest");
    // The blank row leaves no element behind, so the two filled rows become neighbours and the
    // last child is the one from row 3.
    EXPECT_EQ(std::distance(root.begin(), root.end()), 2);
    EXPECT_STREQ(root.last_child().attribute("Regs_Status_Map").value(), "[3,8]");
}

}  // namespace
}  // namespace weaver
