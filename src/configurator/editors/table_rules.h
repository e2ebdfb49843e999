#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "configurator/documents/keyword_rule.h"
#include "configurator/editors/table_description.h"

namespace weaver {

// The cell read as integer text; `invalidAs` when it has no value.
std::int32_t cellNumber(const RowCells& row, std::size_t column, std::int32_t invalidAs = -1);

// Whether a row's check box cell is ticked as the device reads it: "Y" in upper case, blanks
// kept.
std::function<bool(const RowCells&)> ticked(std::size_t column);

// Fails with LangStrings `messageRow` when the cell's number is below `low` or above `high`;
// text without a value counts as `invalidAs`.
TableRule outsideRange(std::size_t column, std::int32_t low, std::int32_t high,
                       std::size_t messageRow, std::int32_t invalidAs = -1);

// Fails with LangStrings `messageRow`, pointing at `column`, when `fails` holds for the row.
TableRule failsWhen(std::function<bool(const RowCells&)> fails, std::size_t messageRow,
                    std::size_t column);

// Applies `rule` only to rows for which `condition` holds.
TableRule onlyWhen(std::function<bool(const RowCells&)> condition, TableRule rule);

// Fails with LangStrings `messageRow`, pointing at `column`, at the row where the sum of
// `amount` over the table's rows from the first passes `limit`.
TableRule totalAbove(std::function<std::int64_t(const RowCells&)> amount, std::int64_t limit,
                     std::size_t messageRow, std::size_t column);

// `rule`, its message followed by what `suffix` says of the failing row (a bound that depends on
// the row, for one).
TableRule withSuffix(TableRule rule, std::function<std::string(const RowCells&)> suffix);

// `rule`, failing with the fixed texts `prefix` and `message` whatever the language.
TableRule withFixedTexts(TableRule rule, std::string prefix, std::string message);

}  // namespace weaver
