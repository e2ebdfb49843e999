#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace weaver {

// The point map of a serial Modbus request ("Regs_Status_Map"): one group "[a,b]" per point.
// Register requests give the data positions of the register's high and low byte (0 to 2000,
// 0 meaning none); bit requests the position of the byte (0 to 2000) and the bit (1 to 8).

// One group as read: each number is its integer text, nothing when the text has none.
struct PointGroup {
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> second;
};

struct PointGroups {
    std::vector<PointGroup> groups;
    // False when the text ended in the middle of a group or held text where a "[" was due.
    bool complete;
};

// Reads the groups of the trimmed `text` in order: each time, everything up to and including
// the next "[", the trimmed text before the next "," as the first number and the trimmed text
// before the next "]" as the second. Stops at the end of the text or where a "[", "," or "]"
// is missing.
PointGroups readPointGroups(std::string_view text);

inline constexpr std::int32_t kMaxPointPosition = 2000;

// True when both numbers are there and lie in their ranges for a register or a bit request.
bool pointInRange(const PointGroup& group, bool registerType);

// Check_Map results.
enum class MapCheck { Valid = 1, SyntaxError = 2, RangeError = 3, CountError = 4 };

// Check_Map: the first fault of the map in group order (a group without a number is a syntax
// error, one outside its ranges a range error), else a count error when the map does not hold
// exactly `nPoint` groups.
MapCheck Check_Map(std::string_view text, std::int32_t nPoint, bool registerType);

}  // namespace weaver
