#include "configurator/editors/table_clipboard.h"

#include <algorithm>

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
    if (rowOpen) block.push_back(std::move(row));
    return block;
}

bool acceptsPastedText(const TableColumn& column, const std::string& text) {
    switch (column.editor) {
        case CellEditor::Text:
            return true;
        case CellEditor::List:
            return text.empty() ||
                   std::find(column.items.begin(), column.items.end(), text) != column.items.end();
        case CellEditor::CheckBox:
            return text == "Y" || text == "N" || text.empty();
    }
    return false;
}

}  // namespace weaver
