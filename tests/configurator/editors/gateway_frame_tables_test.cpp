/*
 * Checks the frame tables of the gateway variants and the plain CAN tables, from typed cells to
 * saved XML. For the gateway tables the variant record chooses the description, so a rule can have
 * other limits, columns or document forms in another variant. The rule tests place a row below a
 * valid one and compare the message from Controllo_dati, and a further test adds up the data bytes
 * over all rows. The document tests load an older file and serialize tables in memory to compare
 * the exact text, version comment included.
 */
#include "configurator/editors/gateway_frame_tables.h"

#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "configurator/editors/can_frame_tables.h"
#include "configurator/editors/table_document.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

// Cases run in a loop inside one test, so the description is streamed into the expectation to tell
// which row failed.
struct RuleCase {
    const char* what;
    RowCells row;
    const char* message;  // nullptr: the row passes
};

// Checks `row` placed at grid row 2 below `valid`, so messages carry row number 2.
void expectVerdicts(const TableDescription& table, const RowCells& valid,
                    std::initializer_list<RuleCase> cases) {
    for (const RuleCase& rule : cases) {
        // A new table for each case keeps the rows of one from reaching the next. A row may give
        // fewer cells than the table has columns, and many cases stop after the cells their rule
        // needs.
        TableContent content(table);
        content.setRow(0, valid);
        content.setRow(1, rule.row);
        const std::optional<std::string> failure = Controllo_dati(table, content, LangStrings());
        if (rule.message == nullptr) {
            EXPECT_EQ(failure, std::nullopt) << rule.what;
        } else {
            EXPECT_EQ(failure, std::string("Error in row 2") + rule.message) << rule.what;
        }
    }
}

// Data Page, PGN, Source Address, Transport Protocol, Start Byte, Num Bytes, Cancel Data,
// On Request, Time(ms), Mnemonic.
const RowCells kValidReceive{"0", "65262", "0", "N", "", "", "N", "N", "1000", ""};

TEST(GatewayReceiveTable, RulesInOrder) {
    // Only a ticked On Request brings in the Time(ms) rule: with N an empty time passes, with Y or
    // y it fails. The transport protocol sum 0 + 1785 = 1785 is at its upper limit and passes; 5 +
    // 0 is inside the range but fails because the frame has no bytes.
    expectVerdicts(
        gatewayReceiveJ1939Table(variantRecord(6)), kValidReceive,
        {
            {"plain frame", kValidReceive, nullptr},
            {"on request every 1 ms",
             {"0", "65262", "0", "N", "", "", "N", "Y", "1", ""},
             "!! Time(ms) must be between 0 and 10000000"},
            {"on request every 2 ms", {"0", "65262", "0", "N", "", "", "N", "Y", "2", ""}, nullptr},
            {"lower-case y counts",
             {"0", "1", "0", "N", "", "", "N", "y", "", ""},
             "!! Time(ms) must be between 0 and 10000000"},
            {"no request, no time", {"0", "1", "0", "N", "", "", "N", "N", "", ""}, nullptr},
            {"data page blank", {"", "1", "0"}, "!! DataPage must be 0 or 1"},
            {"PGN 65536", {"1", "65536", "0"}, "!! PGN must be between 0x00000 and 0xFFFF"},
            {"SA 256", {"1", "1", "256"}, "!! Source Address must be between 0 and 255"},
            {"TP from byte 0 to the end", {"0", "1", "0", "Y", "0", "1785"}, nullptr},
            {"TP start 1786",
             {"0", "1", "0", "Y", "1786", "1"},
             "!! Start Byte must be between 0 and 1785"},
            {"TP without bytes",
             {"0", "1", "0", "Y", "5", "0"},
             "!! Start Byte plus Number Bytes must be between 0 and 1785"},
        });
    // The Ethernet slave with board types counts its start bytes from 1.
    expectVerdicts(
        gatewayReceiveJ1939Table(variantRecord(9)), kValidReceive,
        {{"TP start 0", {"0", "1", "0", "Y", "0", "8"}, "!! Start Byte must be between 1 and 1785"},
         {"TP start 1", {"0", "1", "0", "Y", "1", "8"}, nullptr}});
}

// A table whose rows take `bytes` each: a transport-protocol frame for each value, a single
// frame (8 bytes) for 0.
TableContent framesOf(const TableDescription& table, const std::vector<int>& bytes) {
    TableContent content(table);
    for (std::size_t r = 0; r < bytes.size(); ++r) {
        // The PGN is the row index plus 1, so no two rows share one. The start byte is fixed at 1,
        // which keeps start plus length within 1785 for the lengths used here.
        const bool tp = bytes[r] != 0;
        content.setRow(r, {"0", std::to_string(r + 1), "0", tp ? "Y" : "N", tp ? "1" : "",
                           tp ? std::to_string(bytes[r]) : "", "N", "N", "1000"});
    }
    return content;
}

TEST(GatewayReceiveTable, DataOfAllFramesFitsTheDataArea) {
    const TableDescription& table = gatewayReceiveJ1939Table(variantRecord(6));
    // A single frame counts as 8 bytes, so 1000 + 992 + 8 = 2000 fills the area exactly.
    EXPECT_EQ(Controllo_dati(table, framesOf(table, {1000, 992, 0}), LangStrings()), std::nullopt);
    // One more byte in the fourth row makes 2001. The error names the row where the running total
    // first passes the limit, not the last row of the table.
    EXPECT_EQ(Controllo_dati(table, framesOf(table, {1000, 992, 0, 1, 0}), LangStrings()),
              "Error in row 4!! The Configuration use more of 2000 bytes");
    // 250 single frames of 8 bytes reach 2000 exactly as well.
    EXPECT_EQ(Controllo_dati(table, framesOf(table, std::vector<int>(250, 0)), LangStrings()),
              std::nullopt);

    const TableDescription& profibus = gatewayReceiveJ1939Table(variantRecord(8));
    // The sums below fill the table to its last row, so they hold only for this row count: 30
    // single frames take 240 of the 244 bytes.
    ASSERT_EQ(profibus.rowCount, 30);
    EXPECT_EQ(Controllo_dati(profibus, framesOf(profibus, std::vector<int>(30, 0)), LangStrings()),
              std::nullopt);
    std::vector<int> over(29, 0);
    over.push_back(13);  // 232 + 13 = 245 bytes
    // Its texts stay English in any language.
    LangStrings translated;
    // These two texts would show up in the message if this table used them; the expected text is
    // the same with and without them.
    translated.set(539, "Fehler in Zeile ");
    translated.set(545, "!! mehr als 2000 Bytes");
    for (const LangStrings& lang : {LangStrings(), translated}) {
        EXPECT_EQ(Controllo_dati(profibus, framesOf(profibus, over), lang),
                  "Error in row 30!! The Configuration use more of 244 bytes");
    }
    // 232 + 12 = 244 is the limit itself and passes.
    over.back() = 12;
    EXPECT_EQ(Controllo_dati(profibus, framesOf(profibus, over), LangStrings()), std::nullopt);
}

// Priority, Data Page, PGN, Source Address, (Num Byte), On Request, Data Change, On Timer,
// Time(ms), Mnemonic.
const RowCells kValidTransmit{"6", "0", "61444", "0", "", "N", "N", "N", "1000", ""};

TEST(GatewayTransmitTable, RulesInOrder) {
    // The PGN limit depends on Data Page: 0x1FFFF with page 0, but 0xFFFF with page 1, so 0x10000
    // fails there. Only a ticked On Timer brings in Time(ms): 0 is then refused, while without the
    // timer the cell may even be blank.
    expectVerdicts(
        gatewayTransmitJ1939Table(variantRecord(6)), kValidTransmit,
        {
            {"PGN 0x1FFFF", {"6", "0", "0x1FFFF", "0"}, nullptr},
            {"PGN 0x20000",
             {"6", "0", "0x20000", "0"},
             "!! PGN must be between 0x00000 and 0x1FFFF"},
            {"page 1 with PGN 0x10000",
             {"6", "1", "0x10000", "0"},
             "!! PGN must be between 0x00000 and 0x1FFFF"},
            {"page 1 with PGN 0xFFFF", {"6", "1", "0xFFFF", "0"}, nullptr},
            {"priority 8", {"8", "0", "1", "0"}, "!! Priority must be between 0 and 7"},
            {"data page blank", {"6", "", "1", "0"}, "!! DataPage must be 0 or 1"},
            {"SA 256", {"6", "0", "1", "256"}, "!! Source Address must be between 0 and 255"},
            {"num byte is not shown, so not checked", {"6", "0", "1", "0", "99"}, nullptr},
            {"on timer every 0 ms",
             {"6", "0", "1", "0", "", "N", "N", "Y", "0"},
             "!! Time(ms) must be between 0 and 10000000ms"},
            {"no timer, no time", {"6", "0", "1", "0", "", "N", "N", "N", ""}, nullptr},
        });
    // Variant 7 shows the Num Byte column, so the same fifth cell is now checked, with 8 as its
    // highest value.
    expectVerdicts(
        gatewayTransmitJ1939Table(variantRecord(7)),
        {"6", "0", "61444", "0", "8", "N", "N", "N", "1000", ""},
        {{"num byte 9", {"6", "0", "1", "0", "9"}, "!! Number Bytes must be between 0 and 8"}});
}

class GatewayDocuments : public ::testing::Test {
protected:
    testing::TempDir temp;
    std::filesystem::path path = temp / "J1939_Transmit.xml";

    // Builds the document in memory and gives its text, so no file is written. The table decides
    // the element and attribute names; the record supplies only the version comment, so both
    // should come from the same variant.
    std::string saved(const TableDescription& table, const TableContent& content,
                      const VariantRecord& record) {
        pugi::xml_document document;
        buildTableDocument(table, content, document, record.versionComment());
        return serializeXml(document);
    }
};

TEST_F(GatewayDocuments, OldTransmitDocumentsLoadWithDefaultsAndSaveInTheirForm) {
    // The first row lacks the attributes from NumByte to OnTimer_Time, the second has a blank
    // Priority but a valid PGN, and the third is filled again, to show that the blank above cuts
    // it off.
    testing::writeFile(path, R"(<ReceiveNMEA2000>)"
                             R"(<row Priority="6" DataPage="0" PGN="61444" SourceAddress="0" )"
                             R"(Mnemonic="m"/>)"
                             R"(<row Priority="" DataPage="0" PGN="1" SourceAddress="0" )"
                             R"(NumByte="3" OnRequest="Y" DataChange="Y" OnTimer="Y" )"
                             R"(OnTimer_Time="5" Mnemonic=""/>)"
                             R"(<row Priority="3" DataPage="1" PGN="2" SourceAddress="0" )"
                             R"(Mnemonic=""/></ReceiveNMEA2000>)");
    const TableDescription& table = gatewayTransmitJ1939Table(variantRecord(6));
    const TableLoad load = loadTable(table, path);
    EXPECT_EQ(load.error, "");
    // Missing flags load as N and the missing time as 1000, but Num Byte stays blank in the grid;
    // it becomes 8 only when this variant's document is built.
    EXPECT_EQ(load.content.row(0),
              (RowCells{"6", "0", "61444", "0", "", "N", "N", "N", "1000", "m"}));
    // The table ends at the first blank Priority, not at the first blank PGN.
    EXPECT_EQ(tableRows(table, load.content), std::vector<std::size_t>{0});
    EXPECT_EQ(saved(table, load.content, variantRecord(6)),
              R"(<ReceiveNMEA2000><row Priority="6" DataPage="0" PGN="61444" SourceAddress="0" )"
              R"(NumByte="8" OnRequest="N" DataChange="N" OnTimer="N" OnTimer_Time="1000" )"
              R"(Mnemonic="m"/></ReceiveNMEA2000><!--SW_VERSION = 1.101-->)");

    const TableDescription& boardTypes = gatewayTransmitJ1939Table(variantRecord(7));
    EXPECT_EQ(boardTypes.document, DocumentId::TCobDef);
    TableContent content(boardTypes);
    // Variant 7 writes the same cells under another root and other names, such as DP for Data Page
    // and ID_DEV for Source Address, and takes NumByte from the 4 typed here.
    content.setRow(0, {"6", "1", "2", "3", "4", "N", "Y", "N", "10", ""});
    EXPECT_EQ(saved(boardTypes, content, variantRecord(7)),
              R"(<COBID><row Priority="6" DP="1" PGN="2" ID_DEV="3" NumByte="4" OnRequest="N" )"
              R"(DataChange="Y" OnTimer="N" OnTimer_Time="10" Mnemonic=""/></COBID>)"
              R"(<!--SW_VERSION = 3.106-->)");
}

TEST_F(GatewayDocuments, EachVariantWritesItsVersion) {
    const std::pair<int, const char*> versions[] = {{1, "1.001"}, {3, "1.100"}, {4, "1.100"},
                                                    {6, "1.101"}, {8, "1.000"}, {10, "1.000"}};
    for (const auto& [variant, version] : versions) {
        const VariantRecord& record = variantRecord(variant);
        const TableDescription table = gatewayReceiveJ1939Table(record);
        EXPECT_EQ(table.document, DocumentId::J1939Receive);
        // An empty table still gives its root element and the version comment, which leaves the
        // version as the only difference between these variants.
        EXPECT_EQ(saved(table, TableContent(table), record),
                  std::string("<ReceiveNMEA2000/><!--SW_VERSION = ") + version + "-->");
    }
    // Variant 9 has board types and keeps its received frames in another document than the
    // variants above.
    EXPECT_EQ(gatewayReceiveJ1939Table(variantRecord(9)).document, DocumentId::RCobDef);
    EXPECT_EQ(saved(receiveCanTable(), TableContent(receiveCanTable()), variantRecord(10)),
              "<Receive_CAN/><!--SW_VERSION = 1.000-->");
}

// Cob-ID, Type, Dimension, Byte1 to Byte8, TimeOut, Mnemonic.
const RowCells kValidCanReceive{"0x100", "2.0A (11bits)", "1", "0", "", "", "", "", "", "", "", "0",
                                ""};

TEST(CanFrameTables, RulesInOrder) {
    using R = RowCells;
    // The type sets the Cob-ID limit: 11 bits reach 0x7FF = 2047, so 0x800 = 2048 fails, while 29
    // bits reach 0x1FFFFFFF. The type is compared without its outer blanks. Dimension says how
    // many bytes are checked: with 2, Byte1 and Byte2 count and abc in Byte3 passes. TimeOut has
    // no switch in front of it, so a blank one fails.
    expectVerdicts(
        receiveCanTable(), kValidCanReceive,
        {
            {"2.0A 0x7FF", R{"0x7FF", "2.0A (11bits)", "1", "0", "", "", "", "", "", "", "", "0"},
             nullptr},
            {"2.0A 0x800", R{"0x800", "2.0A (11bits)", "1", "0"},
             "!! Cob-ID must be between 0 and 2047"},
            {"2.0A with blanks", R{"0x800", " 2.0A (11bits) ", "1", "0"},
             "!! Cob-ID must be between 0 and 2047"},
            {"2.0B 0x800", R{"0x800", "2.0B (29bits)", "1", "0", "", "", "", "", "", "", "", "0"},
             nullptr},
            {"2.0B 0x20000000", R{"0x20000000", "2.0B (29bits)", "1", "0"},
             "!! Cob-ID must be between 0 and 0x1FFFFFFF"},
            {"type blank", R{"1", " ", "1"},
             "!! Type must be \"2.0A (11bits)\" or \"2.0B (29bits)\""},
            {"dimension 9", R{"1", "2.0A (11bits)", "9"}, "!! Dimension must be between 1 and 8"},
            {"dimension 2, Byte3 abc",
             R{"1", "2.0A (11bits)", "2", "0", "1999", "abc", "", "", "", "", "", "10"}, nullptr},
            {"Byte2 2000", R{"1", "2.0A (11bits)", "2", "0", "2000"},
             "!! Byte2 must be between 0 and 1999"},
            {"no time-out", R{"1", "2.0A (11bits)", "1", "0"},
             "!! TimeOut must be between 0 and 100000000 ms"},
        });
    // Cob-ID, Type, Dimension, Byte1 to Byte8, Data Change, Time, Time(ms), Mnemonic.
    expectVerdicts(
        transmitCanTable(), R{"1", "2.0A (11bits)", "1", "0"},
        {
            {"time unticked, no period",
             R{"1", "2.0A (11bits)", "1", "0", "", "", "", "", "", "", "", "N", "N", ""}, nullptr},
            {"time ticked, no period",
             R{"1", "2.0A (11bits)", "1", "0", "", "", "", "", "", "", "", "N", "y", ""},
             "!! Time(ms) must be between 0 and 100000000 ms"},
            {"Byte8 -1", R{"1", "2.0B (29bits)", "8", "0", "0", "0", "0", "0", "0", "0", "-1"},
             "!! Byte8 must be between 0 and 1999"},
        });
}

// Saving keeps what the check passes over: Dimension is 2, yet abc in Byte3 is written, and blank
// bytes appear as empty attributes instead of being left out. The Cob-ID keeps its hex spelling
// too.
TEST(CanFrameTables, BytesPastTheDimensionAreSavedAsTyped) {
    const TableDescription& table = transmitCanTable();
    TableContent content(table);
    content.setRow(0, {"0x18FF0001", "2.0B (29bits)", "2", "0", "1", "abc", "", "", "", "", "", "Y",
                       "N", "", "m"});
    pugi::xml_document document;
    buildTableDocument(table, content, document, variantRecord(6).versionComment());
    EXPECT_EQ(serializeXml(document),
              R"-(<Transmit_CAN><row Cob-ID="0x18FF0001" Type="2.0B (29bits)" Dimension="2" )-"
              R"-(Byte1="0" Byte2="1" Byte3="abc" Byte4="" Byte5="" Byte6="" Byte7="" Byte8="" )-"
              R"-(DataChange="Y" Time="N" Time_ms="" Mnemonic="m"/></Transmit_CAN>)-"
              R"-(<!--SW_VERSION = 1.101-->)-");
}

}  // namespace
}  // namespace weaver
