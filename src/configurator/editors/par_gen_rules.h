#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// The checks of the settings forms, as data: each form lists its rules in the order they run.
// A rule sees only the shown fields (checkParGen drops the others), and a rule about a field
// that is not there passes, so a field hidden for the board type is never checked.

// One check: its message when it fails.
using ParGenRule = std::function<std::optional<UiText>(const ParGenValues&)>;

// Runs the rules in order and stops at the first failure.
ParGenCheck checksInOrder(std::vector<ParGenRule> rules);

// The field lies within low to high; a text that is not integer text lies outside any range.
ParGenRule inRange(std::string node, std::int32_t low, std::int32_t high, UiText message);
// `rule`, only while the check box `box` is shown and ticked.
ParGenRule whenTicked(std::string box, ParGenRule rule);
// The data time-out in `node`, 0 to 100000 (58).
ParGenRule dataTimeoutRule(std::string node);

// `rule`, only while the board-type list `boardNode` selects `boardType`.
ParGenRule onBoardType(std::string boardNode, int boardType, ParGenRule rule);

}  // namespace weaver
