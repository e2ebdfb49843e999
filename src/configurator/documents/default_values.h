#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace weaver {

// The default data bytes of a transmitted frame, typed as a comma-separated list ("1, 2,,3" holds
// three values). Empty items are skipped; every other item, trimmed, must be integer text from 0
// to 255.
struct DefaultValuesCheck {
    enum class Result { Accepted, BadValue, WrongCount };
    Result result;
    std::vector<std::uint8_t> bytes;  // the values, only when accepted
};

// Check_Default_Values: the values of `text` for a frame of `numByte` data bytes. A bad item
// makes the list bad whatever the count; a list of good items must hold exactly numByte values.
DefaultValuesCheck Check_Default_Values(std::string_view text, std::int32_t numByte);

}  // namespace weaver
