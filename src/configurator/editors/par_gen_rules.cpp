#include "configurator/editors/par_gen_rules.h"

#include "common/integer_text.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

ParGenCheck checksInOrder(std::vector<ParGenRule> rules) {
    return [rules = std::move(rules)](const ParGenValues& values) -> std::optional<UiText> {
        for (const ParGenRule& rule : rules) {
            if (std::optional<UiText> failure = rule(values)) return failure;
        }
        return std::nullopt;
    };
}

std::int32_t fieldNumber(const ParGenValues& values, const std::string& node) {
    const auto found = values.find(node);
    return found == values.end() ? -1 : IntegerTextOr(found->second, -1);
}

ParGenRule inRange(std::string node, std::int32_t low, std::int32_t high, UiText message) {
    return [node = std::move(node), low, high,
            message = std::move(message)](const ParGenValues& values) -> std::optional<UiText> {
        if (!values.contains(node)) return std::nullopt;
        const std::int32_t value = fieldNumber(values, node);
        if (value < low || value > high) return message;
        return std::nullopt;
    };
}

ParGenRule whenTicked(std::string box, ParGenRule rule) {
    return [box = std::move(box),
            rule = std::move(rule)](const ParGenValues& values) -> std::optional<UiText> {
        const auto found = values.find(box);
        if (found == values.end() || !readsAs(KeywordRule::Exact, found->second, kFlagOn)) {
            return std::nullopt;
        }
        return rule(values);
    };
}

ParGenRule onBoardType(std::string boardNode, int boardType, ParGenRule rule) {
    return [boardNode = std::move(boardNode), boardType,
            rule = std::move(rule)](const ParGenValues& values) -> std::optional<UiText> {
        if (boardTypeIn(values, boardNode) != boardType) return std::nullopt;
        return rule(values);
    };
}

}  // namespace weaver
