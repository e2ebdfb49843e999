#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The image of the J1939 / Ethernet products: variant 3's "bank.bin" and variant 9's
// "bank_k.bin". A 2048-byte header block, then a 32-byte record per receive frame.
inline constexpr std::size_t kEthernetHeaderBlockSize = 2048;
inline constexpr std::size_t kEthernetHeaderChecksumOffset = 2044;
inline constexpr std::size_t kEthernetFrameSlots = 256;
inline constexpr std::uint32_t kEthernetFramesAddress = ImageBaseAddress + 0x800;

// EthernetHeader, each value as it stands when the project has no "ParGen.xml". The words the
// layout marks as fixed never change.
struct EthernetHeader {
    std::uint32_t j1939BitRate = 250000;
    std::uint32_t j1939BitRateCopy = 250000;
    std::uint32_t fixed9600 = 9600;
    std::uint32_t fixedOne = 1;
    std::uint32_t fixed1000 = 1000;
    std::uint32_t ip1 = 192, ip2 = 168, ip3 = 0, ip4 = 10;
    std::uint32_t subnetMask1 = 255, subnetMask2 = 255, subnetMask3 = 255, subnetMask4 = 0;
    std::uint32_t gateway1 = 255, gateway2 = 255, gateway3 = 255, gateway4 = 255;
    std::uint32_t fixed10000 = 10000;
    std::uint32_t port = 10001;
    std::uint32_t portCopy = 10001;
    std::uint32_t fixed9600Copy = 9600;
    std::uint32_t receiveFrameCount = 0;
    std::uint32_t receiveFramesAddress = kEthernetFramesAddress;
    std::uint32_t receiveDataBytes = 0;
    std::uint32_t j1939PeerToPeer = 0;
    std::uint32_t j1939DataTimeout = 0;  // milliseconds
    std::uint32_t j1939DeviceId = 1;
};

// The header block: the 428 bytes of EthernetHeader, then zeros (the checksum is written apart).
const RecordLayout<EthernetHeader>& ethernetHeaderLayout();

// Build the image of variant 3 or 9 into `image`: the two read the same settings and receive
// frames under different document, element and attribute names. Throw CompileError when the
// receive document holds more than 256 frames.
void BuildVariant3Image(const std::filesystem::path& projectDir, ImageBuffer& image);
void BuildVariant9EthernetImage(const std::filesystem::path& projectDir, ImageBuffer& image);

// The image decoded for a person; never reads outside `image`.
std::string DescribeEthernetImage(std::span<const std::uint8_t> image);

}  // namespace weaver
