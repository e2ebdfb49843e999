#include "configurator/editors/modbus_request_tables.h"

#include <gtest/gtest.h>

#include "configurator/editors/table_document.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

struct RuleCase {
    const char* what;
    RowCells row;
    std::string message;  // empty: the row passes
};

// Checks each row alone at grid row 3, with rows 1 and 2 left blank, so messages carry row 3.
void expectVerdicts(const TableDescription& table, std::initializer_list<RuleCase> cases) {
    for (const RuleCase& rule : cases) {
        TableContent content(table);
        content.setRow(2, rule.row);
        EXPECT_EQ(Controllo_dati(table, content, LangStrings()).value_or(""), rule.message)
            << rule.what;
    }
}

// IP, Port, Slave ID, Type, Address, NPoint, Poll Time, Max Error, Position, Start Bit, Swap.
RowCells readRow(const char* type, const char* nPoint, const char* position = "0",
                 const char* startBit = "0") {
    return {"192.168.1.10", "502", "1", type, "0", nPoint, "100", "0", position, startBit, "N"};
}
// The write row has On Change after Poll Time.
RowCells writeRow(const char* type, const char* nPoint, const char* position = "0") {
    return {"192.168.1.10", "502", "1", type, "0", nPoint, "0", "N", "0", position, "0", "N"};
}

RowCells withCell(RowCells row, std::size_t column, const char* text) {
    row[column] = text;
    return row;
}

TEST(TcpReadRequestTable, RulesInOrder) {
    using namespace tcp_request_column;
    const RowCells valid = readRow("Holding Register", "10");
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

TEST(TcpRequestTables, WithDm1TheDataAreaEndsAt1900) {
    using namespace tcp_request_column;
    testing::TempDir project;
    ASSERT_TRUE(tcpReadRequestTable().forProject);
    const auto positions = [](const TableDescription& table, std::size_t column) {
        return table.columns[column].items;
    };
    // Without "ParGen.xml", and with DM1 sending off, the whole area.
    EXPECT_EQ(positions(tcpReadRequestTable().forProject(project.path()), Position).back(), "1999");
    testing::writeFile(project / "ParGen.xml",
                       "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>");
    const TableDescription read = tcpReadRequestTable().forProject(project.path());
    const TableDescription write = tcpWriteRequestTable().forProject(project.path());
    EXPECT_EQ(positions(read, Position).size(), 1900u);
    EXPECT_EQ(positions(write, Position + 1).back(), "1899");
    ASSERT_TRUE(read.forProject) << "the next showing follows the project again";

    expectVerdicts(read, {{"1899", readRow("Holding Register", "1", "1899"), ""},
                          {"1900", readRow("Holding Register", "1", "1900"),
                           "Error row 3!! Position must be between 0 and 1900"}});
    expectVerdicts(write, {{"1900", writeRow("Holding Register", "1", "1900"),
                            "Error row 3!! Position must be between 0 and 1899"}});
    testing::writeFile(project / "ParGen.xml",
                       "<Par_Gen><J1939_Send_DM1> 1</J1939_Send_DM1></Par_Gen>");
    EXPECT_EQ(positions(read.forProject(project.path()), Position).size(), 2000u)
        << "only exactly \"1\" turns DM1 sending on";
}

TEST(Dm1Tables, AlarmRulesAndTheDm1AreaBounds) {
    using namespace dm1_alarm_column;
    // Position, Bit, SPN, FMI, CM, Ver. CM, MIL, RSL, AWL, PL, FMIL, FRSL, FAWL, FPL.
    const RowCells valid{"5", "0", "524287", "31", "0", "4", "0",
                         "1", "2", "3",      "0",  "0", "0", "0"};
    const std::string row = "Error row 3";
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
    expectVerdicts(dm1ReadRequestTable(), {{"position 99", readRow("Coil Status", "8", "99"), ""},
                                           {"position 100", readRow("Coil Status", "8", "100"),
                                            "Error row 3!! Position must be between 0 and 100"}});
    EXPECT_EQ(dm1ReadRequestTable().columns[tcp_request_column::Position].items.size(), 100u);
}

TEST(CheckIpAddress, FourPartsFrom0To255) {
    for (const char* address : {"192.168.1.125", "0.0.0.0", "255.255.255.255", " 1.2.3.4"}) {
        EXPECT_TRUE(Check_IP_Address(address)) << address;
    }
    for (const char* address :
         {"", "1.2.3", "1.2.3.4.", "1..3.4", "1.2.3.-1", "a.b.c.d", "1.2.3.4 ", "256.1.1.1"}) {
        EXPECT_FALSE(Check_IP_Address(address)) << address;
    }
}

}  // namespace
}  // namespace weaver
