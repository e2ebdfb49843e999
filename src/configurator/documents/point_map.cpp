/*
 * Splits the text of a point map into number pairs and grades the result. Check_Map has
 * readPointGroups take the whole text apart first, then passes the groups in order to
 * pointInRange, and only at the end asks whether the text broke off and how many groups it held.
 * Nothing is kept between calls.
 */
#include "configurator/documents/point_map.h"

#include "common/integer_text.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

PointGroups readPointGroups(std::string_view text) {
    const std::string all = trimmed(text);
    std::string_view rest = all;
    PointGroups read{{}, true};
    while (!rest.empty()) {
        const std::size_t open = rest.find('[');
        // A missing "[" or "," passes npos on, so the one test of `close` catches all three:
        // "[12,3][4" yields the group 12, 3 and then stops as incomplete.
        const std::size_t comma = open == std::string_view::npos ? open : rest.find(',', open);
        const std::size_t close = comma == std::string_view::npos ? comma : rest.find(']', comma);
        if (close == std::string_view::npos) {
            read.complete = false;
            break;
        }
        const auto number = [rest](std::size_t from, std::size_t to) {
            return IntegerText(trimmed(rest.substr(from, to - from)));
        };
        read.groups.push_back({number(open + 1, comma), number(comma + 1, close)});
        rest.remove_prefix(close + 1);
    }
    return read;
}

bool pointInRange(const PointGroup& group, bool registerType) {
    if (!group.first || !group.second) return false;
    const std::int32_t first = *group.first;
    const std::int32_t second = *group.second;
    const bool secondInRange =
        registerType ? second >= 0 && second <= kMaxPointPosition : second >= 1 && second <= 8;
    return first >= 0 && first <= kMaxPointPosition && secondInRange;
}

MapCheck Check_Map(std::string_view text, std::int32_t nPoint, bool registerType) {
    const PointGroups read = readPointGroups(text);
    for (const PointGroup& group : read.groups) {
        if (!group.first || !group.second) return MapCheck::SyntaxError;
        if (!pointInRange(group, registerType)) return MapCheck::RangeError;
    }
    // Tested after the loop, so a fault in a group already read wins: "[2001,1][4" is a range
    // error.
    if (!read.complete) return MapCheck::SyntaxError;
    // An empty map is valid when `nPoint` is 0; a negative `nPoint` can never match.
    if (static_cast<std::int64_t>(read.groups.size()) != nPoint) return MapCheck::CountError;
    return MapCheck::Valid;
}

}  // namespace weaver
