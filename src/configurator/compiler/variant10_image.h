#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/can_frame_slots.h"
#include "configurator/compiler/gateway_j1939_frames.h"
#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The image of the J1939 / CAN converter with Ethernet settings (variant 10), always 34816
// bytes, written from device address 0x60000: 256 receive and 256 transmit CAN slots, 256
// J1939 receive and 256 J1939 transmit slots, then the header block at ImageBaseAddress.
inline constexpr std::uint32_t kVariant10FirstAddress = 0x60000;
inline constexpr std::size_t kVariant10J1939Slots = 256;
inline constexpr std::size_t kVariant10J1939SlotsBytes = kVariant10J1939Slots * kGatewaySlotSize;
inline constexpr std::size_t kVariant10HeaderOffset =
    2 * kCanSlotsBytes + 2 * kVariant10J1939SlotsBytes;
inline constexpr std::size_t kVariant10HeaderBlockSize = 2048;
inline constexpr std::size_t kVariant10HeaderChecksumOffset = 2044;
inline constexpr std::size_t kVariant10ImageLength =
    kVariant10HeaderOffset + kVariant10HeaderBlockSize;

// Variant10Header, each value as it stands when the project has no "ParGen.xml". The words
// the layout marks as fixed never change.
struct Variant10Header {
    std::uint32_t j1939BitRate = 250000;
    std::uint32_t canBitRate = 250000;
    std::uint32_t fixed9600 = 9600;
    std::uint32_t fixedOne = 1;
    std::uint32_t ip1 = 192, ip2 = 168, ip3 = 2, ip4 = 205;
    std::uint32_t subnetMask1 = 255, subnetMask2 = 255, subnetMask3 = 255, subnetMask4 = 0;
    std::uint32_t gateway1 = 255, gateway2 = 255, gateway3 = 255, gateway4 = 255;
    std::uint32_t fixed10000 = 10000;
    std::uint32_t port = 10001;  // fixed
    std::uint32_t portCopy = 10001;
    std::uint32_t fixed9600Copy = 9600;
    std::uint32_t j1939ReceiveCount = 0;
    std::uint32_t j1939TransmitCount = 0;
    std::uint32_t j1939PeerToPeer = 0;
    std::uint32_t canReceiveAddress = kVariant10FirstAddress;
    std::uint32_t canTransmitAddress = kVariant10FirstAddress + kCanSlotsBytes;
    std::uint32_t canReceiveCount = 0;
    std::uint32_t canTransmitCount = 0;
    std::uint32_t j1939ReceiveAddress = kVariant10FirstAddress + 2 * kCanSlotsBytes;
    std::uint32_t j1939TransmitAddress =
        kVariant10FirstAddress + 2 * kCanSlotsBytes + kVariant10J1939SlotsBytes;
    std::uint32_t j1939DeviceId = 0;
    std::uint32_t j1939DataTimeout = 5000;  // milliseconds
};

// The header block: the 360 bytes of Variant10Header, then zeros (the checksum is written apart).
const RecordLayout<Variant10Header>& variant10HeaderLayout();

// Builds the variant-10 image into `image`, 34816 bytes from kVariant10FirstAddress. Throws
// CompileError when a document holds more than 256 frames or a CAN document a bad integer.
void BuildVariant10Image(const std::filesystem::path& projectDir, ImageBuffer& image);

// The image decoded for a person; never reads outside `image`.
std::string DescribeVariant10Image(std::span<const std::uint8_t> image);

}  // namespace weaver
