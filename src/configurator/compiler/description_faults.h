#pragma once

#include <string_view>

namespace weaver {

// The describers of every variant start the line about an image too short to decode, or whose
// offsets lead outside it, with one of the first two texts, and describeChecksum marks a header
// checksum that is not the sum of its bytes with the third: weaver-compile's exit status rests
// on them.
inline constexpr std::string_view kTooShortMark = "Too short";
inline constexpr std::string_view kCannotDecodeMark = "Cannot decode";
inline constexpr std::string_view kWrongChecksumMark = "(WRONG: ";

// Whether the description of an image says that it could not be decoded or that a header
// checksum is wrong.
bool descriptionFindsFault(std::string_view description);

}  // namespace weaver
