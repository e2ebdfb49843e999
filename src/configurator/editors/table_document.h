#pragma once

#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "configurator/editors/table_description.h"

namespace weaver {

// The data cells of a table editor's grid: a fixed number of rows, each with one text per data
// column. There is no typed model behind it: the texts are the table.
class TableContent {
public:
    TableContent(std::size_t rowCount, std::size_t columnCount);
    explicit TableContent(const TableDescription& table);

    std::size_t rowCount() const { return rows_.size(); }
    std::size_t columnCount() const { return columnCount_; }
    // Rows are 0-based here; the grid numbers them from 1.
    const RowCells& row(std::size_t row) const { return rows_.at(row); }
    const std::string& cell(std::size_t row, std::size_t column) const {
        return rows_.at(row).at(column);
    }
    void setCell(std::size_t row, std::size_t column, std::string text);
    void setRow(std::size_t row, RowCells cells);
    void clear();
    bool operator==(const TableContent&) const = default;

    // Moves the contents of every row below `row` up by one and empties the last row.
    void Delete_Row(std::size_t row);
    // Moves the contents of `row` and every row below it down by one (the last row's contents
    // are lost) and empties `row`.
    void insertRow(std::size_t row);

private:
    std::size_t columnCount_;
    std::vector<RowCells> rows_;
};

// Attributes of a stored row that a table does not show, as name and value in document order.
using RowAttributes = std::vector<std::pair<std::string, std::string>>;

// What showing a table found in its document.
struct TableLoad {
    TableContent content;
    // An error to report at once (a document that is not well-formed, a row without an
    // attribute); empty when the document was read whole or is missing.
    std::string error;
    // Information to show at once (rows past the grid's capacity); empty when there is none.
    std::string notice;
    // Saving would drop stored rows that the grid does not hold: the question to ask before
    // writing. Empty when saving loses nothing of the document.
    std::string lossQuestion;
    // Rows of the stored document, the frames that mapping documents count; 0 when it could not
    // be read.
    std::size_t storedRows = 0;
    // For a table that carries other attributes: those of each row shown, by stored row.
    std::vector<RowAttributes> otherAttributes;
};

// Reads the table's document at `path` into a fresh grid: row i of the root fills grid row i,
// columns from the attributes of their names. A missing file gives an empty table.
TableLoad loadTable(const TableDescription& table, const std::filesystem::path& path);

// The 0-based rows that make up the table, in order (see TableExtent).
std::vector<std::size_t> tableRows(const TableDescription& table, const TableContent& content);

// The question to ask before OK drops rows that hold data but lie outside the table (below a
// blank key cell); empty when saving drops no such row.
std::string droppedRowsQuestion(const TableDescription& table, const TableContent& content,
                                const LangStrings& lang);

// The first broken rule of a table: its message ("Error in row " + number + the rule's text)
// and the cell to correct (0-based row and data column).
struct TableFault {
    std::string message;
    std::size_t row;
    std::size_t column;
};
// Each row's first broken rule, rows in order; empty when all rows pass. A row is checked
// against every row above it, whether those pass or not.
std::vector<TableFault> tableFaults(const TableDescription& table, const TableContent& content,
                                    const LangStrings& lang);
// Checks the table's rows in order with the table's rules; nothing when all rows pass.
std::optional<TableFault> firstFault(const TableDescription& table, const TableContent& content,
                                     const LangStrings& lang);

// Controllo_dati: the message of the first fault, or nothing when all rows pass.
std::optional<std::string> Controllo_dati(const TableDescription& table,
                                          const TableContent& content, const LangStrings& lang);

// The other attributes each saved row carries: those of the stored row it holds, where
// `newNumbers` (by stored row) says it is saved as `savedRows`' row, none for a new row.
std::vector<RowAttributes> carriedAttributes(
    const std::vector<RowAttributes>& stored,
    const std::vector<std::optional<std::size_t>>& newNumbers, std::size_t savedRows);

// The document that OK writes: the root, the variant's `comment`, one "row" per table row with its
// attributes in column order holding the cell texts unchanged (a transformed column what its
// transform stores, if anything), then the `carried` attributes of its position among the saved
// rows.
void buildTableDocument(const TableDescription& table, const TableContent& content,
                        pugi::xml_document& document, const std::string& comment,
                        const std::vector<RowAttributes>& carried = {});

}  // namespace weaver
