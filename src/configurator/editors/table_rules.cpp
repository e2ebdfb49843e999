/*
 * Builds the checks of table rows as function objects that can be nested. A rule takes a row, the
 * rows above it and the language texts, and returns a failure or nothing when the row passes.
 * failsWhen() and totalAbove() make basic rules, outsideRange() builds on failsWhen(), and the
 * others wrap a rule to limit it or change its message. Captures are held by value, so a rule can
 * outlive the call that made it.
 */
#include "configurator/editors/table_rules.h"

#include "common/integer_text.h"

namespace weaver {

std::int32_t cellNumber(const RowCells& row, std::size_t column, std::int32_t invalidAs) {
    // at() throws when the row has no such column, whereas text without a value only gives
    // `invalidAs`.
    return IntegerTextOr(row.at(column), invalidAs);
}

std::function<bool(const RowCells&)> ticked(std::size_t column) {
    return [column](const RowCells& row) {
        return readsAs(KeywordRule::UpperCase, row[column], kTicked);
    };
}

TableRule outsideRange(std::size_t column, std::int32_t low, std::int32_t high,
                       std::size_t messageRow, std::int32_t invalidAs) {
    return failsWhen(
        [=](const RowCells& row) {
            const std::int32_t value = cellNumber(row, column, invalidAs);
            // Both bounds are allowed values. With bounds 0 and 100 and `invalidAs` -1, text
            // without a value fails; with a lower bound of -5 it would pass.
            return value < low || value > high;
        },
        messageRow, column);
}

TableRule failsWhen(std::function<bool(const RowCells&)> fails, std::size_t messageRow,
                    std::size_t column) {
    return [fails = std::move(fails), messageRow, column](
               const RowCells& row, std::span<const RowCells>,
               const LangStrings& lang) -> std::optional<RuleFailure> {
        if (fails(row)) return RuleFailure{lang.get(messageRow), column};
        return std::nullopt;
    };
}

TableRule onlyWhen(std::function<bool(const RowCells&)> condition, TableRule rule) {
    return [condition = std::move(condition), rule = std::move(rule)](
               const RowCells& row, std::span<const RowCells> above,
               const LangStrings& lang) -> std::optional<RuleFailure> {
        // A row that does not meet the condition passes. `above` goes on unfiltered, so a
        // totalAbove() inside still counts earlier rows that do not meet it.
        if (!condition(row)) return std::nullopt;
        return rule(row, above, lang);
    };
}

TableRule totalAbove(std::function<std::int64_t(const RowCells&)> amount, std::int64_t limit,
                     std::size_t messageRow, std::size_t column) {
    return [amount = std::move(amount), limit, messageRow, column](
               const RowCells& row, std::span<const RowCells> above,
               const LangStrings& lang) -> std::optional<RuleFailure> {
        std::int64_t total = amount(row);
        for (const RowCells& earlier : above) total += amount(earlier);
        // Reaching the limit exactly passes. With limit 100 and amounts 60, 40 and 10, the sums
        // are 60, 100 and 110, and the third row fails.
        if (total > limit) return RuleFailure{lang.get(messageRow), column};
        return std::nullopt;
    };
}

TableRule withSuffix(TableRule rule, std::function<std::string(const RowCells&)> suffix) {
    return [rule = std::move(rule), suffix = std::move(suffix)](
               const RowCells& row, std::span<const RowCells> above,
               const LangStrings& lang) -> std::optional<RuleFailure> {
        std::optional<RuleFailure> failure = rule(row, above, lang);
        // `suffix` is called only for a failing row.
        if (failure) failure->message += suffix(row);
        return failure;
    };
}

TableRule withFixedTexts(TableRule rule, std::string prefix, std::string message) {
    return [rule = std::move(rule), prefix = std::move(prefix), message = std::move(message)](
               const RowCells& row, std::span<const RowCells> above,
               const LangStrings& lang) -> std::optional<RuleFailure> {
        std::optional<RuleFailure> failure = rule(row, above, lang);
        if (failure) {
            // Replaces the whole message, so a suffix has to be added outside this wrapper to
            // survive. The failing column is kept.
            failure->message = message;
            failure->fixedPrefix = prefix;
        }
        return failure;
    };
}

}  // namespace weaver
