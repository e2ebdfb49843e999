#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The header block of the Modbus TCP images: Variant2Header, zeros, and the sum of the bytes
// before it in its last word. The device reads the block at ImageBaseAddress. The slave images
// and the master image share the record; each has a layout of its own, of the words it uses.
inline constexpr std::size_t kVariant2HeaderBlockSize = 2048;
inline constexpr std::size_t kVariant2HeaderChecksumOffset = 2044;

// Where the Modbus TCP slave images keep their tables in the device.
inline constexpr std::uint32_t kSlaveReceiveFramesAddress = 0x54000;
inline constexpr std::uint32_t kSlaveTransmitFramesAddress = 0x56000;
inline constexpr std::uint32_t kSlaveReceiveMappingsAddress = 0x58000;
inline constexpr std::uint32_t kSlaveTransmitMappingsAddress = 0x60000;

// Bits of `options`.
inline constexpr std::uint32_t kSlavePeerToPeer = 1;
inline constexpr std::uint32_t kSlaveFilterFeca = 2;
inline constexpr std::uint32_t kMasterSendsDm1 = 4;

// Where the master image's DM1 alarm slots lie in the device.
inline constexpr std::uint32_t kMasterDm1AlarmsAddress = 0x60000;

// The header that the Modbus slave products share, each value as it stands when the project has
// no "ParGen.xml". The words the layout marks as fixed never change.
struct Variant2Header {
    std::uint32_t j1939BitRate = 250000;
    std::uint32_t fixed9600 = 9600;
    std::uint32_t fixed8 = 8;
    std::uint32_t j1939DeviceId = 0;
    std::uint32_t ip1 = 0, ip2 = 0, ip3 = 0, ip4 = 0;
    std::uint32_t subnetMask1 = 0, subnetMask2 = 0, subnetMask3 = 0, subnetMask4 = 0;
    std::uint32_t gateway1 = 0, gateway2 = 0, gateway3 = 0, gateway4 = 0;
    std::uint32_t fixed10000 = 10000;
    std::uint32_t port = 0;
    std::uint32_t portCopy = 0;
    std::uint32_t fixed9600Copy = 9600;
    std::uint32_t fixed8Copy = 8;
    std::uint32_t receiveFrameCount = 0;
    std::uint32_t transmitFrameCount = 0;
    std::uint32_t options = 0;
    std::uint32_t receiveFramesAddress = kSlaveReceiveFramesAddress;
    std::uint32_t transmitFramesAddress = kSlaveTransmitFramesAddress;
    std::uint32_t registerTimeout = 0;
    std::uint32_t fecaTimeout = 0;
    std::uint32_t receiveMappingCount = 0;
    std::uint32_t transmitMappingCount = 0;
    std::uint32_t receiveMappingsAddress = kSlaveReceiveMappingsAddress;
    std::uint32_t transmitMappingsAddress = kSlaveTransmitMappingsAddress;
    std::uint32_t j1939DataTimeout = 0;  // milliseconds
    // The master's own words.
    std::uint32_t requestTimeout = 0;  // milliseconds
    std::uint32_t cyclicDelay = 0;     // milliseconds
    std::uint32_t requestCount = 0;
    std::uint32_t fixedRequestBytes = 0x10000001;  // the bytes 1, 0, 0, 16
    std::uint32_t fixed2000 = 2000;
    std::uint32_t fixed2000Copy = 2000;
    std::uint32_t dm1AlarmCount = 0;
    std::uint32_t dm1AlarmsAddress = kMasterDm1AlarmsAddress;
};

// The header block: Variant2Header from offset 0, then zeros (the checksum is written apart).
// The slave images' words:
const RecordLayout<Variant2Header>& variant2HeaderLayout();
// The master image's words:
const RecordLayout<Variant2Header>& variant2MasterHeaderLayout();

}  // namespace weaver
