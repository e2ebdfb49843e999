#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/image_buffer.h"

namespace weaver {

// The byte-packed "bank.bin" of the J1939 / Ethernet product with board types (variant 9): two
// words (the offsets of the frame records and of the settings), an 11-byte record per receive
// frame, then, when the project has "ParGen.xml", the settings, the delete bitmask and the
// sorted receive identifiers.
inline constexpr std::size_t kCompactSettingsSize = 21;

// Builds the image into `image`. Throws CompileError on a missing or invalid frame attribute or
// setting, or more than 250 receive frames.
void BuildVariant9CompactImage(const std::filesystem::path& projectDir, ImageBuffer& image);

// The image decoded for a person; never reads outside `image`.
std::string DescribeCompactImage(std::span<const std::uint8_t> image);

}  // namespace weaver
