#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/can_frame_slots.h"
#include "configurator/compiler/can_header.h"
#include "configurator/compiler/image_buffer.h"

namespace weaver {

// The J1939 / CAN converter's image (variant 6): the receive and transmit CAN slots, the
// CanHeader block, then the J1939 receive and transmit tables. It is written from device address
// 0x64000, so that its header lands on ImageBaseAddress.
inline constexpr std::uint32_t kVariant6FirstAddress = kCanReceiveSlotsAddress;
// It reaches up to the protection code at 0x078000, as variant 0's image does.
inline constexpr std::size_t kVariant6DeviceLimit = 0x078000 - kVariant6FirstAddress - 1;
inline constexpr std::size_t kVariant6HeaderOffset = 2 * kCanSlotsBytes;
inline constexpr std::size_t kVariant6TablesOffset = kVariant6HeaderOffset + kCanHeaderBlockSize;

// Builds the variant-6 image into `image`, whose first address is kVariant6FirstAddress. Throws
// CompileError when a CAN document holds more than 256 frames or a bad integer, or when the
// image passes the buffer's capacity.
void BuildVariant6Image(const std::filesystem::path& projectDir, ImageBuffer& image);
// The one customer's J1939 / CAN converter (variant 1006): the CanHeader block alone, 2048
// bytes, with the fixed-purpose identifiers from "ParGen.xml".
void BuildVariant1006Image(const std::filesystem::path& projectDir, ImageBuffer& image);

// The images decoded for a person; never reads outside `image`.
std::string DescribeVariant6Image(std::span<const std::uint8_t> image);
std::string DescribeVariant1006Image(std::span<const std::uint8_t> image);

}  // namespace weaver
