#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/gateway_j1939_frames.h"
#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The image of the J1939 / PROFIBUS slave converter (variant 8), always 3968 bytes: a 2048-byte
// header block, then 30 receive and 30 transmit J1939 slots of 32 bytes.
inline constexpr std::size_t kVariant8HeaderBlockSize = 2048;
inline constexpr std::size_t kVariant8HeaderChecksumOffset = 2044;
inline constexpr std::size_t kVariant8Slots = 30;
inline constexpr std::size_t kVariant8SlotsBytes = kVariant8Slots * kGatewaySlotSize;
inline constexpr std::size_t kVariant8ImageLength =
    kVariant8HeaderBlockSize + 2 * kVariant8SlotsBytes;

// Each value as it stands when the project has no "ParGen.xml".
struct Variant8Header {
    static constexpr std::uint32_t PeerToPeer = 1u << 0;  // bit of j1939Options
    static constexpr std::uint32_t FilterFeca = 1u << 1;  // bit of j1939Options

    std::uint32_t j1939BitRate = 250000;
    std::uint32_t j1939BitRateCopy = 250000;
    std::uint32_t fixed9600 = 9600;
    std::uint32_t fixed1000 = 1000;
    std::uint32_t fixed100 = 100;
    std::uint32_t stationAddress = 0;
    std::uint32_t inputBytes = 0;   // seen from the PROFIBUS master
    std::uint32_t outputBytes = 0;  // seen from the PROFIBUS master
    std::uint32_t modulePerFrame = 0;
    std::uint32_t sendJ1939 = 0;
    std::uint32_t j1939DataTimeout = 5000;  // milliseconds
    std::uint32_t j1939Options = 0;
    std::uint32_t j1939DeviceId = 1;
    std::uint32_t fecaTimeout = 100;
    std::uint32_t receiveCount = 0;
    std::uint32_t transmitCount = 0;
    std::uint32_t receiveAddress = ImageBaseAddress + kVariant8HeaderBlockSize;
    std::uint32_t transmitAddress =
        ImageBaseAddress + kVariant8HeaderBlockSize + kVariant8SlotsBytes;
};

// The header block: its words, then zeros (the checksum is written apart).
const RecordLayout<Variant8Header>& variant8HeaderLayout();

// Builds the variant-8 image into `image`. Rows past the 30th of a J1939 document are left
// out; only a malformed document stops the compilation.
void BuildVariant8Image(const std::filesystem::path& projectDir, ImageBuffer& image);

// The image decoded for a person; never reads outside `image`.
std::string DescribeVariant8Image(std::span<const std::uint8_t> image);

}  // namespace weaver
