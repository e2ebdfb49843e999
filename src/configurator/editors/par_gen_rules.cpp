/*
 * Wraps the checks of a form in function objects that can be nested and listed. Each one captures
 * its own copies of the node names, limits and messages, so it stays valid after the builder's
 * arguments are gone. An empty result means the rule passed or did not apply.
 */
#include "configurator/editors/par_gen_rules.h"

#include "configurator/editors/par_gen_rows.h"

namespace weaver {

ParGenCheck checksInOrder(std::vector<ParGenRule> rules) {
    return [rules = std::move(rules)](const ParGenValues& values) -> std::optional<UiText> {
        for (const ParGenRule& rule : rules) {
            if (std::optional<UiText> failure = rule(values)) return failure;
        }
        return std::nullopt;
    };
}

ParGenRule inRange(std::string node, std::int32_t low, std::int32_t high, UiText message) {
    return [node = std::move(node), low, high,
            message = std::move(message)](const ParGenValues& values) -> std::optional<UiText> {
        // The presence test has to come first: number() turns a missing field into -1, which a
        // range such as 0 to 100000 would refuse.
        if (!values.contains(node) || !outside(number(values, node), low, high)) {
            return std::nullopt;
        }
        return message;
    };
}

ParGenRule whenTicked(std::string box, ParGenRule rule) {
    return [box = std::move(box),
            rule = std::move(rule)](const ParGenValues& values) -> std::optional<UiText> {
        return ticked(values, box) ? rule(values) : std::nullopt;
    };
}

ParGenRule dataTimeoutRule(std::string node) {
    return [node = std::move(node)](const ParGenValues& values) {
        return checkDataTimeout(values, node);
    };
}

ParGenRule onBoardType(std::string boardNode, int boardType, ParGenRule rule) {
    return [boardNode = std::move(boardNode), boardType,
            rule = std::move(rule)](const ParGenValues& values) -> std::optional<UiText> {
        // A board list without a choice counts as board type 0, so the rules for 0 apply to it as
        // well.
        if (boardTypeIn(values, boardNode) != boardType) return std::nullopt;
        return rule(values);
    };
}

}  // namespace weaver
