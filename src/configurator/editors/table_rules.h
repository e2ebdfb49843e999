#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "configurator/editors/table_description.h"

namespace weaver {

// Text without leading and trailing blanks and control characters.
std::string trimmed(std::string_view text);
// trimmed(text) in upper case (ASCII letters), the form in which tables compare keywords.
std::string trimmedUpper(std::string_view text);
// True when the text is empty or blanks only.
bool isBlank(std::string_view text);

// The cell read as integer text; `invalidAs` when it has no value.
std::int32_t cellNumber(const RowCells& row, std::size_t column, std::int32_t invalidAs = -1);

// Fails with LangStrings `messageRow` when the cell's number is below `low` or above `high`;
// text without a value counts as `invalidAs`.
TableRule outsideRange(std::size_t column, std::int32_t low, std::int32_t high,
                       std::size_t messageRow, std::int32_t invalidAs = -1);

// Fails with LangStrings `messageRow`, pointing at `column`, when `fails` holds for the row.
TableRule failsWhen(std::function<bool(const RowCells&)> fails, std::size_t messageRow,
                    std::size_t column);

// Applies `rule` only to rows for which `condition` holds.
TableRule onlyWhen(std::function<bool(const RowCells&)> condition, TableRule rule);

}  // namespace weaver
