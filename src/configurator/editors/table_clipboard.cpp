/*
 * Turns blocks of cell texts into tab-separated text and back, and fits a pasted value to the
 * column that receives it. Writing closes each row with a line end, and reading takes that line
 * end as the close of a row, not as the start of another.
 */
#include "configurator/editors/table_clipboard.h"

#include <algorithm>

#include "configurator/editors/table_rules.h"

namespace weaver {

std::string toTabSeparated(const std::vector<RowCells>& block) {
    std::string text;
    for (const RowCells& row : block) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += '\t';
            text += row[c];
        }
        text += '\n';
    }
    return text;
}

std::vector<RowCells> fromTabSeparated(std::string_view text) {
    std::vector<RowCells> block;
    RowCells row(1);
    bool rowOpen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            block.push_back(std::move(row));
            // The old row was moved out, so it restarts with one empty cell; an empty line
            // therefore gives a row of one empty cell.
            row.assign(1, std::string());
            rowOpen = false;
        } else if (c == '\t') {
            row.emplace_back();
            rowOpen = true;
        } else {
            row.back() += c;
            rowOpen = true;
        }
    }
    // "A\tB\n" gives one row, while "A\n\t" gives two, the second with two empty cells.
    if (rowOpen) block.push_back(std::move(row));
    return block;
}

std::optional<std::string> pastedCellText(const TableColumn& column, const std::string& value) {
    if (column.editor == CellEditor::Text) return value;
    const std::string key = trimmedUpper(value);
    if (key.empty()) return std::string();
    if (column.editor == CellEditor::CheckBox) {
        for (const char* ticked : {"Y", "YES", "1", "TRUE"}) {
            if (key == ticked) return std::string("Y");
        }
        for (const char* unticked : {"N", "NO", "0", "FALSE"}) {
            if (key == unticked) return std::string("N");
        }
        return std::nullopt;
    }
    const auto item =
        std::find_if(column.items.begin(), column.items.end(),
                     [&key](const std::string& it) { return trimmedUpper(it) == key; });
    // The match ignores case and outer blanks, but the cell gets the item's own spelling.
    if (item == column.items.end()) return std::nullopt;
    return *item;
}

}  // namespace weaver
