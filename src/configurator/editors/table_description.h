#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "configurator/documents/document_schema.h"
#include "configurator/shell/lang_strings.h"

namespace weaver {

// How a data cell is edited in place. Every kind keeps its value as the cell text.
enum class CellEditor {
    Text,      // free text
    List,      // one of the column's fixed items
    CheckBox,  // "Y" ticked, "N" unticked, empty when never touched (shows unticked)
};

// Column colours group the columns of a table by meaning.
struct CellColour {
    int red;
    int green;
    int blue;
};
inline constexpr CellColour kIdentityCyan{224, 250, 254};
inline constexpr CellColour kDataYellow{255, 255, 168};
inline constexpr CellColour kActionGreen{168, 255, 168};
inline constexpr CellColour kDataAreaPink{252, 214, 244};
inline constexpr CellColour kFreeWhite{255, 255, 255};

// A column whose cell shows something other than what the document stores: how a stored value
// becomes the cell text (given the column's list items as they are at the showing), and how the
// cell text becomes the stored value, nothing when the row is written without the attribute.
struct CellTransform {
    std::function<std::string(const std::string& stored, const std::vector<std::string>& items)>
        toCell;
    std::function<std::optional<std::string>(const std::string& cell)> toDocument;
};

// One data column: its header text, editor, document attribute and look.
struct TableColumn {
    std::size_t headerRow;  // LangStrings row of the header
    CellEditor editor;
    std::vector<std::string> items;  // List only; never translated
    std::string attribute;           // attribute name in the document, from its schema
    int width;                       // pixels
    CellColour colour;
    // Value taken when a row of the document lacks the attribute. Without one the attribute is
    // required and its absence stops the reading at that row.
    std::optional<std::string> defaultWhenMissing = std::nullopt;
    // A column the grid does not show: its cells stay empty, and every saved row carries this
    // text whatever the document held.
    std::optional<std::string> savedAs = std::nullopt;
    // A column the grid does not show, whose cells still keep what the document held and go
    // back into it unchanged.
    bool hidden = false;
    std::optional<CellTransform> transform = std::nullopt;
};

// The data cells of one row, in column order (the number column is not among them).
using RowCells = std::vector<std::string>;

// A row breaking a rule: the rule's message text (from LangStrings, at the time of the check) and
// the column whose cell the user has to correct.
struct RuleFailure {
    std::string message;
    std::size_t column;
    // Said before the row number in place of the table's LangStrings prefix.
    std::optional<std::string> fixedPrefix = std::nullopt;
};

// One check of a row: its failure when the row breaks it, nothing when the row passes. `above`
// holds the table's rows before it, for rules that limit the table as a whole.
using TableRule = std::function<std::optional<RuleFailure>(
    const RowCells& row, std::span<const RowCells> above, const LangStrings&)>;

// Which rows form the table.
enum class TableExtent {
    UpToFirstBlankKey,  // rows from 1 down to, not including, the first blank key cell
    NonBlankKeyRows,    // every row whose key cell is not blank; blank rows are skipped
};

// Everything that makes one table editor: its window texts, grid, document and checks.
struct TableDescription {
    std::string windowName;  // object name of the window (its class name)
    DocumentId document;     // its root and file name come from the document schema
    // Where a variant keeps its own form of the document: the root written instead of the
    // schema's.
    const char* rootElement = nullptr;
    // The mapping document whose rows name this table's frames by position ("Num_Frame"); kept in
    // step when rows are deleted or inserted. None for a table that no mapping refers to.
    std::optional<DocumentId> mappingDocument;
    // The document is written by another editor too, which shows more of each row: the
    // attributes this table does not show stay with their row and are written back after its own.
    bool carriesOtherAttributes = false;

    std::size_t captionRow;
    std::size_t descriptionRow;
    std::size_t okRow;
    std::size_t cancelRow;
    std::size_t deleteRowRow;
    std::optional<std::size_t> insertRowRow;          // tables with an Insert Row button
    std::size_t deleteQuestionRow;                    // followed directly by the row number
    std::optional<std::size_t> deleteQuestionEndRow;  // text after the row number, if any
    std::size_t errorPrefixRow;                       // "Error in row " and the like

    std::size_t numberHeaderRow;  // header of the fixed number column
    std::vector<TableColumn> columns;
    std::size_t keyColumn;  // index into columns
    TableExtent extent = TableExtent::UpToFirstBlankKey;
    int rowCount = 250;  // data rows
    int rowHeight = 21;  // pixels
    int clientWidth;
    int clientHeight;

    std::vector<TableRule> rules;  // checked in this order, the first failure wins

    // Tables whose lists and bounds follow the project's settings: the description for the
    // project in `projectDir`, made again at each showing before the document is read. It has
    // the same columns; only their list items and the rules may differ.
    std::function<TableDescription(const std::filesystem::path& projectDir)> forProject = nullptr;
};

}  // namespace weaver
