#pragma once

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

// Whether a pasted text may stand in a cell of `column`: any text in a text column, one of the
// items or nothing in a list column, "Y", "N" or nothing in a check-box column.
bool acceptsPastedText(const TableColumn& column, const std::string& text);

}  // namespace weaver
