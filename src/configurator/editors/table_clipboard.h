#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/editors/table_description.h"

namespace weaver {

// A block of cells as spreadsheets exchange it: cells separated by tabs, rows by line ends.
std::string toTabSeparated(const std::vector<RowCells>& block);
// The block in a spreadsheet's text; "\r\n", "\n" and "\r" end rows, and a line end after the
// last row adds no empty row.
std::vector<RowCells> fromTabSeparated(std::string_view text);

// The cell text that a pasted value stands for in `column`, as spreadsheets write it: any text
// in a text column; in a list column the item it names, whatever the case and surrounding
// blanks; in a check-box column "Y" for Y, YES, 1 or TRUE and "N" for N, NO, 0 or FALSE, in any
// case. An empty value empties the cell. Nothing when the value fits no item.
std::optional<std::string> pastedCellText(const TableColumn& column, const std::string& value);

}  // namespace weaver
