#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/image_buffer.h"

namespace weaver {

// The two byte-packed images that the second board type of variant 7 reads besides "bank.bin":
// "bank_pg.bin" (settings, delete bitmask and sorted receive identifiers) and "bank_data.bin"
// (frames and mappings). Each is built in a 65536-byte buffer filled with 0xFF, and every byte
// the build does not write stays 0xFF.
inline constexpr std::size_t kPackedBufferSize = 65536;
inline constexpr std::size_t kProgramImageLength = 3000;
inline constexpr std::size_t kDataImageLength = 65535;

// Builds both images into `program` (kProgramImageLength bytes) and `data` (kDataImageLength
// bytes). Throws CompileError on a missing or invalid frame or mapping attribute,
// a missing or invalid required setting, a receive mapping that names no receive frame, or more
// rows than an area of the images holds.
void BuildVariant7PackedImages(const std::filesystem::path& projectDir, ImageBuffer& program,
                               ImageBuffer& data);

// The images decoded for a person; never read outside `image`.
std::string DescribeVariant7ProgramImage(std::span<const std::uint8_t> image);
std::string DescribeVariant7DataImage(std::span<const std::uint8_t> image);

}  // namespace weaver
