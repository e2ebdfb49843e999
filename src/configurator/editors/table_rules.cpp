#include "configurator/editors/table_rules.h"

#include <algorithm>
#include <cctype>

#include "common/integer_text.h"

namespace weaver {

namespace {
bool isBlankChar(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlankChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankChar(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string trimmedUpper(std::string_view text) {
    std::string result = trimmed(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return result;
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isBlankChar);
}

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
        messageRow, column);
}

TableRule failsWhen(std::function<bool(const RowCells&)> fails, std::size_t messageRow,
                    std::size_t column) {
    return [fails = std::move(fails), messageRow, column](
               const RowCells& row, const LangStrings& lang) -> std::optional<RuleFailure> {
        if (fails(row)) return RuleFailure{lang.get(messageRow), column};
        return std::nullopt;
    };
}

TableRule onlyWhen(std::function<bool(const RowCells&)> condition, TableRule rule) {
    return [condition = std::move(condition), rule = std::move(rule)](
               const RowCells& row, const LangStrings& lang) -> std::optional<RuleFailure> {
        if (!condition(row)) return std::nullopt;
        return rule(row, lang);
    };
}

}  // namespace weaver
