/*
 * Checks the receive and transmit frame tables of the variants with board types, without opening a
 * window. Rows are put into a TableContent, which is either run through Controllo_dati for its
 * first fault or built into XML and compared as text. Several cases run the same row through the
 * tables of different variants or editors, because they share documents but differ in messages, in
 * trimming and in the columns they know.
 */
#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "configurator/editors/frame_tables.h"
#include "configurator/editors/gateway_frame_tables.h"
#include "configurator/editors/table_document.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

// Gives the exact text that a save would produce, including the version comment after the root
// element. Since it is compared as a string, the order of the attributes counts as well as their
// values.
std::string saved(const TableDescription& table, const TableContent& content,
                  const VariantRecord& record) {
    pugi::xml_document document;
    buildTableDocument(table, content, document, record.versionComment());
    return serializeXml(document);
}

// The first fault of a table whose only row is `row`.
std::optional<std::string> fault(const TableDescription& table, const RowCells& row,
                                 const LangStrings& lang = LangStrings()) {
    TableContent content(table);
    // Content row 0 is the "row 1" of the error messages.
    content.setRow(0, row);
    return Controllo_dati(table, content, lang);
}

TEST(BoardReceiveTable, KeepsTheReceiveTableInTheBoardDocumentOfEachVariant) {
    const RowCells row{"0", "65262", "3", "Y", "1", "20", "N", "oil"};
    const std::pair<int, const char*> versions[] = {{7, "3.106"}, {9, "2.000"}};
    // The two variants must give the same document and differ only in the version comment at its
    // end.
    for (const auto& [variant, version] : versions) {
        const VariantRecord& record = variantRecord(variant);
        const TableDescription table = boardReceiveJ1939Table(record.editors);
        EXPECT_EQ(table.document, DocumentId::RCobDef);
        EXPECT_EQ(table.windowName, "TFReceiveJ1939");
        TableContent content(table);
        content.setRow(0, row);
        EXPECT_EQ(saved(table, content, record),
                  std::string(R"(<COBID><row DataPage="0" PGN="65262" ID_DEV="3" MultiFrame="Y" )"
                              R"(StartByte="1" NByte="20" Delete="N" Mnemonic="oil"/></COBID>)") +
                      "<!--SW_VERSION = " + version + "-->");
    }
    EXPECT_FALSE(variantRecord(1).hasBoardTypes());
}

TEST(BoardReceiveTable, MultiFrameRowsStartAtByteOneInEveryEditorOfBothVariants) {
    // Texts told apart, so that each editor's own message shows.
    LangStrings lang;
    lang.set(91, "!! 91");
    lang.set(543, "!! 543");
    lang.set(779, "!! 779");
    struct Case {
        TableDescription table;
        RowCells startZero;
        const char* message;
    };
    // Both layouts begin with the same six cells, with the multi-frame mark at index 3 and the
    // start byte at index 4, so the loop below can correct the start byte of either row in the
    // same way.
    const RowCells board{"0", "1", "0", "Y", "0", "8", "N", ""};
    const RowCells gateway{"0", "1", "0", "Y", "0", "8", "N", "N", "1000", ""};
    const Case cases[] = {
        {boardReceiveJ1939Table(variantRecord(7).editors), board, "!! 779"},
        {boardReceiveJ1939Table(variantRecord(9).editors), board, "!! 91"},
        {gatewayReceiveJ1939Table(variantRecord(7)), gateway, "!! 779"},
        {gatewayReceiveJ1939Table(variantRecord(9)), gateway, "!! 779"},
        // Variants without board types keep start byte 0.
        {gatewayReceiveJ1939Table(variantRecord(1)), gateway, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.windowName + " of " + documentSchema(c.table.document).fileName);
        const std::optional<std::string> failure = fault(c.table, c.startZero, lang);
        // A null message marks a table that accepts start byte 0 on a multi-frame row.
        if (c.message) {
            EXPECT_EQ(failure, std::string("Error in row 1") + c.message);
        } else {
            EXPECT_EQ(failure, std::nullopt);
        }
        RowCells startOne = c.startZero;
        // Changing nothing but the start byte must clear the fault, which shows that no other cell
        // of the row caused it.
        startOne[4] = "1";
        EXPECT_EQ(fault(c.table, startOne, lang), std::nullopt);
    }
}

TEST(BoardReceiveTable, MultiFrameCountsInUpperCaseWithItsBlanks) {
    const TableDescription table = boardReceiveJ1939Table(variantRecord(9).editors);
    // Start byte 0 fails only where the row counts as multi-frame.
    EXPECT_EQ(fault(table, {"0", "1", "0", "y", "0", "8", "", ""}),
              "Error in row 1!! Start Byte must be between 1 and 1785");
    // With its leading blank, " Y" does not equal "Y" here, so the row counts as single-frame and
    // its start byte 0 is not checked.
    EXPECT_EQ(fault(table, {"0", "1", "0", " Y", "0", "8", "", ""}), std::nullopt);
    // Start byte and length are each within range, but their sum, 1 + 1785 = 1786, is one too
    // many.
    EXPECT_EQ(fault(table, {"0", "1", "0", "Y", "1", "1785", "", ""}),
              "Error in row 1!! Start Byte plus Number Bytes must be between 1 and 1785");
    // On a row that is not multi-frame the start byte "abc" is passed over, so the source address,
    // one above its limit, is the first fault.
    EXPECT_EQ(fault(table, {"0", "1", "256", "N", "abc", "", "", ""}),
              "Error in row 1!! Source Address must be between 0 and 255");
    // Variant 0 reads the same box trimmed.
    EXPECT_EQ(fault(receiveJ1939Table(), {"0", "1", "0", " Y", "0", "8", "", ""}),
              "Error in row 1!! Start Byte must be between 1 and 1785");
}

// Priority, Data Page, PGN, Source Address, Mnemonic.
TEST(BoardTransmitTable, RulesInOrder) {
    const TableDescription& table = boardTransmitJ1939Table();
    struct Case {
        RowCells row;
        const char* message;  // nullptr: the row passes
    };
    // The rows with several bad cells show the order of the checks: with all four wrong the
    // priority is reported, and once it is corrected the data page, then the PGN. The first row
    // sits on the upper limits and passes; 0x10000 and 256 are each one above theirs. A blank
    // priority is a fault, not a default.
    const Case cases[] = {
        {{"7", "1", "0xFFFF", "255", ""}, nullptr},
        {{"7", "1", "0xFFFF", "256", ""}, "!! Source Address must be between 0 and 255"},
        {{"8", "", "0x10000", "256", ""}, "!! Priority must be between 0 and 7"},
        {{"", "0", "1", "0", ""}, "!! Priority must be between 0 and 7"},
        {{"0", "", "0x10000", "256", ""}, "!! DataPage must be 0 or 1"},
        {{"0", "0", "0x10000", "256", ""}, "!! PGN must be between 0x00000 and 0xFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[0] + "," + c.row[1] + "," + c.row[2] + "," + c.row[3]);
        if (c.message) {
            EXPECT_EQ(fault(table, c.row), std::string("Error in row 1") + c.message);
        } else {
            EXPECT_EQ(fault(table, c.row), std::nullopt);
        }
    }
    // The table ends at the first blank PGN, even below a row with a priority.
    TableContent content(table);
    content.setRow(0, {"6", "0", "1", "0", ""});
    // Priority 9 would be refused if this row were checked; its blank PGN ends the table before
    // that happens.
    content.setRow(1, {"9", "0", " ", "0", ""});
    EXPECT_EQ(Controllo_dati(table, content, LangStrings()), std::nullopt);
}

TEST(BoardTransmitTable, ItsDocumentOpensInTheTransmitTableOfBoardType1WithDefaults) {
    const TableDescription& table = boardTransmitJ1939Table();
    EXPECT_EQ(table.document, DocumentId::TCobDef);
    TableContent content(table);
    content.setRow(0, {"6", "1", "65280", "9", "fan"});
    pugi::xml_document document;
    buildTableDocument(table, content, document, variantRecord(7).versionComment());
    EXPECT_EQ(serializeXml(document),
              R"(<COBID><row Priority="6" DP="1" PGN="65280" ID_DEV="9" Mnemonic="fan"/></COBID>)"
              R"(<!--SW_VERSION = 3.106-->)");

    // The file goes through disk to be read by the other board type's table. The columns that this
    // table never wrote must then appear with their defaults: 8 bytes, three times N and 1000 ms,
    // while the mnemonic moves to the last cell.
    testing::TempDir temp;
    // An empty string from saveXmlFile means success; the load below would be pointless after a
    // failure.
    ASSERT_EQ(saveXmlFile(document, temp / "TCobDef.xml"), "");
    const TableLoad load =
        loadTable(gatewayTransmitJ1939Table(variantRecord(7)), temp / "TCobDef.xml");
    EXPECT_EQ(load.error, "");
    // Priority, DP, PGN, ID_DEV, Num Byte, On Request, Data Change, On Timer, Time(ms), Mnemonic.
    EXPECT_EQ(load.content.row(0),
              (RowCells{"6", "1", "65280", "9", "8", "N", "N", "N", "1000", "fan"}));
}

}  // namespace
}  // namespace weaver
