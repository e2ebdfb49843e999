#include "configurator/editors/table_rules.h"

#include "common/integer_text.h"

namespace weaver {

std::int32_t cellNumber(const RowCells& row, std::size_t column, std::int32_t invalidAs) {
    return IntegerTextOr(row.at(column), invalidAs);
}

TableRule outsideRange(std::size_t column, std::int32_t low, std::int32_t high,
                       std::size_t messageRow, std::int32_t invalidAs) {
    return failsWhen(
        [=](const RowCells& row) {
            const std::int32_t value = cellNumber(row, column, invalidAs);
            return value < low || value > high;
        },
        messageRow);
}

TableRule emptyCell(std::size_t column, std::size_t messageRow) {
    return failsWhen([=](const RowCells& row) { return row.at(column).empty(); }, messageRow);
}

TableRule failsWhen(std::function<bool(const RowCells&)> fails, std::size_t messageRow) {
    return [fails = std::move(fails), messageRow](
               const RowCells& row, const LangStrings& lang) -> std::optional<std::string> {
        if (fails(row)) return lang.get(messageRow);
        return std::nullopt;
    };
}

TableRule onlyWhen(std::function<bool(const RowCells&)> condition, TableRule rule) {
    return [condition = std::move(condition), rule = std::move(rule)](
               const RowCells& row, const LangStrings& lang) -> std::optional<std::string> {
        if (!condition(row)) return std::nullopt;
        return rule(row, lang);
    };
}

}  // namespace weaver
