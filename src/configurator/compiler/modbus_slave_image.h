#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/variant2_header.h"

namespace weaver {

// The "bank.bin" of the J1939 / Modbus TCP slave products (variants 1 and 7), always 83968
// bytes from device address 0x54000: 256 receive and 256 transmit frame slots, 4096 receive and
// 4096 transmit mapping records, then the header block, which lands on ImageBaseAddress.
inline constexpr std::uint32_t kSlaveImageFirstAddress = kSlaveReceiveFramesAddress;
inline constexpr std::size_t kSlaveFrameSlots = 256;
inline constexpr std::size_t kSlaveMappingRecords = 4096;
inline constexpr std::size_t kSlaveMappingRecordSize = 8;
inline constexpr std::size_t kSlaveHeaderOffset = 81920;
inline constexpr std::size_t kSlaveImageLength = kSlaveHeaderOffset + kVariant2HeaderBlockSize;

// Build the image of variant 1 or 7 into `image`; the two read the same tables under different
// document, element and attribute names. Throw CompileError when a frame document holds more
// than 256 rows or a mapping document more than 4096 usable rows.
void BuildVariant1Image(const std::filesystem::path& projectDir, ImageBuffer& image);
void BuildVariant7SlaveImage(const std::filesystem::path& projectDir, ImageBuffer& image);

// The image decoded for a person; never reads outside `image`.
std::string DescribeModbusSlaveImage(std::span<const std::uint8_t> image);

}  // namespace weaver
