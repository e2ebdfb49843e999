/*
 * Checks, without opening a window, how table cells become XML, how XML is read back into cells,
 * and how clipboard text maps to cells. The helpers work as a pair: one side builds a TableContent
 * and serializes it in memory, the other spells out the exact text expected, so a change in
 * attribute order, spacing or escaping makes a comparison fail. The loading tests put a document
 * in a temporary directory and look at the content together with the error, notice and loss
 * question that come back with it. A small made-up table at the end covers the options the receive
 * table does not use.
 */
#include "configurator/editors/table_document.h"

#include <gtest/gtest.h>

#include <tuple>

#include "common/xml_document.h"
#include "configurator/editors/frame_tables.h"
#include "configurator/editors/table_clipboard.h"
#include "configurator/editors/table_rules.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

const TableDescription& receive() {
    return receiveJ1939Table();
}

// Gives the eight cells in column order, with the same fixed values as receiveRow, so a row set
// from frame("100") is expected to serialize as receiveRow("100"). Change the two together.
RowCells frame(const std::string& pgn, const std::string& mnemonic = "") {
    return {"0", pgn, "0", "N", "", "", "N", mnemonic};
}

// Serializes in memory, with the version comment of variant record 0. That record is where the
// 1.101 in the expected texts comes from.
std::string written(const TableDescription& table, const TableContent& content) {
    pugi::xml_document document;
    buildTableDocument(table, content, document, variantRecord(0).versionComment());
    return serializeXml(document);
}

// Both arguments go into the text unescaped, so pass nothing that XML would have to escape, such
// as & or a quote.
std::string receiveRow(const std::string& pgn, const std::string& mnemonic = "") {
    return "<row DataPage=\"0\" PGN=\"" + pgn +
           "\" SourceAddress=\"0\" TransportProtocol=\"N\" StartByte=\"\" NumBytes=\"\" "
           "CancelData=\"N\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

// With no rows this gives an opening and a closing tag, while the writer shortens an empty root to
// a single tag. That is why the empty table test spells out its own text.
std::string receiveDocument(const std::string& rows) {
    return "<ReceiveJ1939>" + rows + "</ReceiveJ1939><!--SW_VERSION = 1.101-->";
}

TEST(TableDocument, TableEndsAtTheFirstBlankKeyAndOnlyThoseRowsAreCheckedAndWritten) {
    TableContent content(receive());
    content.setRow(0, frame("100"));
    content.setRow(1, frame("200"));
    // A key of blanks alone counts as blank, so the table ends here although the mnemonic is
    // filled. Row 3 has a key again but lies below the end: its text is no number, yet the check
    // passes because it never gets there.
    content.setRow(2, {"0", "  ", "0", "", "", "", "", "blank key"});
    content.setRow(3, {"", "not a number", "", "", "", "", "", ""});
    EXPECT_EQ(tableRows(receive(), content), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(Controllo_dati(receive(), content, LangStrings()), std::nullopt);
    EXPECT_EQ(written(receive(), content), receiveDocument(receiveRow("100") + receiveRow("200")));
}

TEST(TableDocument, EmptyTableWritesRootAndCommentOnly) {
    EXPECT_EQ(written(receive(), TableContent(receive())),
              "<ReceiveJ1939/><!--SW_VERSION = 1.101-->");
}

TEST(TableDocument, CellTextsAreWrittenUnchangedInColumnOrder) {
    TableContent content(transmitJ1939Table());
    // The leading blank of the PGN and the hexadecimal source address must survive as typed.
    // Nothing is trimmed or converted to a plain number on the way out; XML escaping is the one
    // change.
    content.setRow(0, {"6", "1", " 65262", "0x10", "On Timer", "100", "a < b & \"c\""});
    EXPECT_EQ(written(transmitJ1939Table(), content),
              "<TransmitJ1939><row Priority=\"6\" DataPage=\"1\" PGN=\" 65262\" "
              "SourceAddress=\"0x10\" TransmitionType=\"On Timer\" SendTimer=\"100\" "
              "Mnemonic=\"a &lt; b &amp; &quot;c&quot;\"/></TransmitJ1939>"
              "<!--SW_VERSION = 1.101-->");
}

TEST(TableDocument, DeleteMovesRowsUpAndInsertMovesThemDown) {
    TableContent content(receive());
    for (int r = 0; r < 5; ++r) content.setRow(r, frame(std::to_string(r + 1)));
    // The keys are 1 2 3 4 5. Deleting index 2 leaves 1 2 4 5 and a blank row, and inserting at
    // index 1 then gives 1, blank, 2, 4, 5.
    content.Delete_Row(2);
    EXPECT_EQ(content.cell(2, receive_column::PGN), "4");
    EXPECT_EQ(content.cell(3, receive_column::PGN), "5");
    EXPECT_EQ(content.row(4), RowCells(8));
    content.insertRow(1);
    EXPECT_EQ(content.row(1), RowCells(8));
    EXPECT_EQ(content.cell(2, receive_column::PGN), "2");
    EXPECT_EQ(content.cell(4, receive_column::PGN), "5");

    // The end of the grid is the edge case. Deleting row 249 has no row below to pull up, so it
    // just becomes blank, and inserting at 248 pushes that row into 249 while the blank one there
    // drops off. The row count stays at 250.
    content.setRow(249, frame("last"));
    content.setRow(248, frame("before last"));
    content.Delete_Row(249);
    EXPECT_EQ(content.row(249), RowCells(8));
    EXPECT_EQ(content.cell(248, receive_column::PGN), "before last");
    content.insertRow(248);
    EXPECT_EQ(content.row(248), RowCells(8));
    EXPECT_EQ(content.cell(249, receive_column::PGN), "before last");
}

// The path is built from dir, so dir has to be declared first. No file exists until a test writes
// one, and the file name matters because the messages quote it.
class TableLoading : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path path = dir / "J1939_Receive.xml";
};

// A document that does not exist yet is a normal start, not a failure: all three texts stay empty,
// so there is nothing to show and nothing to confirm on saving.
TEST_F(TableLoading, MissingDocumentGivesAnEmptyTableSilently) {
    const TableLoad load = loadTable(receive(), path);
    EXPECT_EQ(tableRows(receive(), load.content).size(), 0u);
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.notice, "");
    EXPECT_EQ(load.lossQuestion, "");
}

TEST_F(TableLoading, WrittenDocumentLoadsBackUnchanged) {
    TableContent content(receive());
    content.setRow(0, {"1", " 0xFEEE", "12", "Y", "3", "20", "", "engine"});
    // XML attribute normalization turns a literal tab into a space, so this mnemonic comes back
    // unchanged only if the writer escapes the tab.
    content.setRow(1, frame("61444", "tab\tless"));
    writeFile(path, written(receive(), content));
    const TableLoad load = loadTable(receive(), path);
    EXPECT_EQ(load.content.row(0), content.row(0));
    EXPECT_EQ(load.content.row(1), content.row(1));
    EXPECT_EQ(load.content.row(2), RowCells(8));
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.lossQuestion, "");
}

TEST_F(TableLoading, RowsAreTakenByPositionWhateverTheirNames) {
    // Cutting five characters removes "<row " and keeps the attributes, which lets the same row be
    // given another element name. The root is renamed as well, and neither name may affect the
    // loading.
    writeFile(path, "<?xml version=\"1.0\"?><Anything><r " + receiveRow("1").substr(5) + "<x " +
                        receiveRow("2").substr(5) + "</Anything>");
    const TableLoad load = loadTable(receive(), path);
    EXPECT_EQ(load.content.cell(0, receive_column::PGN), "1");
    EXPECT_EQ(load.content.cell(1, receive_column::PGN), "2");
}

TEST_F(TableLoading, RowWithoutAnAttributeStopsTheReadingThereAndSavingMustBeConfirmed) {
    std::string third = receiveRow("3");
    // The twelve characters are the blank, the name, the equals sign and the two quotes, so the
    // third row loses exactly that attribute.
    third.replace(third.find(" Mnemonic=\"\""), 12, "");
    // Row 4 is complete but must stay hidden too. Skipping just the bad row would move row 4 up
    // into its place, and rows are identified by position. Messages count from 1, so index 2 is
    // reported as row 3.
    writeFile(path, receiveDocument(receiveRow("1") + receiveRow("2") + third + receiveRow("4")));
    const TableLoad load = loadTable(receive(), path);
    EXPECT_EQ(load.content.cell(1, receive_column::PGN), "2");
    EXPECT_EQ(load.content.row(2), RowCells(8));
    EXPECT_EQ(load.content.row(3), RowCells(8));
    EXPECT_EQ(load.error,
              "\"J1939_Receive.xml\": row 3 has no attribute \"Mnemonic\"; it and the rows after "
              "it are not shown.");
    EXPECT_NE(load.lossQuestion.find("from row 3 on"), std::string::npos) << load.lossQuestion;
}

TEST_F(TableLoading, MalformedDocumentGivesTheParserMessageAndAnEmptyTable) {
    // The first row is fine by itself, but a parse error anywhere discards the whole document. The
    // loss question must be set, since saving the empty table would overwrite what the file still
    // holds.
    writeFile(path, receiveDocument(receiveRow("1")) + "<broken");
    const TableLoad load = loadTable(receive(), path);
    EXPECT_EQ(load.content.row(0), RowCells(8));
    EXPECT_NE(load.error.find("\"J1939_Receive.xml\" is not well-formed XML: "), std::string::npos);
    EXPECT_NE(load.error.find("(line 1, column "), std::string::npos) << load.error;
    EXPECT_NE(load.lossQuestion, "");
}

TEST_F(TableLoading, RowsPastTheGridAreAnnouncedAndTheirLossMustBeConfirmed) {
    std::string rows;
    // With 253 rows, indexes 0 to 249 are filled and 3 rows are left over. This is a notice and
    // not an error, because everything shown was read correctly.
    for (int r = 1; r <= 253; ++r) rows += receiveRow(std::to_string(r));
    writeFile(path, receiveDocument(rows));
    const TableLoad load = loadTable(receive(), path);
    EXPECT_EQ(load.content.cell(249, receive_column::PGN), "250");
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.notice,
              "\"J1939_Receive.xml\" holds 253 rows; only the first 250 are shown, and OK will "
              "drop the other 3.");
    EXPECT_EQ(load.lossQuestion,
              "Saving drops the 3 rows of \"J1939_Receive.xml\" past row 250. Save anyway?");
}

// A table of another shape: blank key rows are skipped and an attribute may be missing.
TableDescription skippingTable() {
    TableDescription table;
    table.document = DocumentId::ModbusReadReq;
    table.errorPrefixRow = 87;
    // The trailing "N" of the Flag column is the text a cell gets when its attribute is missing
    // from the document.
    table.columns = {{76, CellEditor::Text, {}, "Key", 10, kFreeWhite},
                     {76, CellEditor::CheckBox, {}, "Flag", 10, kFreeWhite, "N"}};
    table.keyColumn = 0;
    // With this extent a blank key leaves out its own row and does not end the table.
    table.extent = TableExtent::NonBlankKeyRows;
    table.rowCount = 6;
    table.rules = {outsideRange(0, 1, 9, 89)};
    return table;
}

TEST_F(TableLoading, OtherShapesSkipBlankRowsAndDefaultMissingAttributes) {
    const TableDescription table = skippingTable();
    TableContent content(table);
    content.setRow(0, {"1", "Y"});
    content.setRow(2, {"3", "N"});
    content.setRow(4, {"99", "N"});
    // The returned values are grid indexes, not a running count. That keeps the error pointing at
    // the right place: 99 breaks the 1 to 9 rule at index 4, so the message says row 5 although it
    // is the third filled row.
    EXPECT_EQ(tableRows(table, content), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(Controllo_dati(table, content, LangStrings()),
              "Error in row 5!! PGN must be between 0x0000 and 0xFFFF");

    writeFile(path, "<Requests><row Key=\"1\"/><row Key=\"3\" Flag=\"Y\"/></Requests>");
    const TableLoad load = loadTable(table, path);
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.content.row(0), (RowCells{"1", "N"}));
    EXPECT_EQ(load.content.row(1), (RowCells{"3", "Y"}));
}

TEST(TableClipboard, ReadsSpreadsheetText) {
    using Block = std::vector<RowCells>;
    // The line break after the last row ends that row and does not start another, while an empty
    // line in the middle is a row with one empty cell. Empty text gives no rows at all.
    EXPECT_EQ(fromTabSeparated("a\tb\r\nc\td\r\n"), (Block{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(fromTabSeparated("a\t\tb"), (Block{{"a", "", "b"}}));
    EXPECT_EQ(fromTabSeparated("x\n\ny"), (Block{{"x"}, {""}, {"y"}}));
    EXPECT_EQ(fromTabSeparated(""), Block{});
    const Block block{{"1", " 2"}, {"", "On Timer"}};
    EXPECT_EQ(fromTabSeparated(toTabSeparated(block)), block);
}

TEST(TableClipboard, PastedValuesMapToTheItemOrTickTheyMean) {
    const std::vector<TableColumn>& columns = transmitJ1939Table().columns;
    const TableColumn& type = columns[transmit_column::TransmitionType];
    const TableColumn& page = columns[transmit_column::DataPage];
    const TableColumn& flag = receiveJ1939Table().columns[receive_column::TransportProtocol];
    const TableColumn& text = columns[transmit_column::Mnemonic];
    const std::optional<std::string> none;
    // An empty result means the value fits no choice, which differs from "", a valid value that
    // blanks the cell. List items match without regard to case or surrounding blanks and come back
    // in the list's own spelling, so " ON DATA CHANGE " gives "On Data Change". Free text passes
    // through with its blanks.
    const std::vector<std::tuple<const TableColumn*, std::string, std::optional<std::string>>>
        cases = {
            {&type, "On Timer", "On Timer"},
            {&type, "on timer", "On Timer"},
            {&type, " ON DATA CHANGE ", "On Data Change"},
            {&type, "", ""},
            {&type, "On Request", none},
            {&page, "1", "1"},
            {&page, "2", none},
            {&flag, "y", "Y"},
            {&flag, "Yes", "Y"},
            {&flag, "1", "Y"},
            {&flag, "TRUE", "Y"},
            {&flag, "no", "N"},
            {&flag, "0", "N"},
            {&flag, "false", "N"},
            {&flag, "", ""},
            {&flag, "maybe", none},
            {&text, " anything at all ", " anything at all "},
        };
    for (const auto& [column, value, expected] : cases) {
        EXPECT_EQ(pastedCellText(*column, value), expected) << value;
    }
}

}  // namespace
}  // namespace weaver
