#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The two images of the J1939 / Modbus master converter on a serial line (variant 5):
// "bank1.bin", always 4096 bytes at ImageBaseAddress: the header block, then the default data
// of the transmitted frames;
// "bank2.bin" at 0x50000, as long as its tables: receive frames, transmit frames, write
// requests, read requests, then the status map with NPoint entries per request. The header
// gives every table's count and device address. The area ends where "bank1.bin" begins.
inline constexpr std::size_t kSerialMasterBank1Length = 4096;
inline constexpr std::size_t kDefaultValueAreaOffset = 2048;
inline constexpr std::size_t kDefaultValueAreaSize = 2048;
inline constexpr std::uint32_t kSerialMasterBank2Address = 0x50000;
inline constexpr std::size_t kSerialMasterBank2Capacity =
    ImageBaseAddress - kSerialMasterBank2Address;
// Frames (both directions together) and requests (both kinds together) the device keeps.
inline constexpr std::size_t kSerialMasterFrames = 1024;
inline constexpr std::size_t kSerialMasterRequests = 1024;
inline constexpr std::size_t kSerialRequestSize = 20;
inline constexpr std::size_t kStatusEntrySize = 4;

// The header, each value as it stands when the project has no "ParGen.xml".
struct Variant5Header {
    std::uint32_t j1939BitRate = 1000000;
    std::uint32_t j1939DataTimeout = 0;  // milliseconds
    std::uint32_t options = 0;           // bit 0: peer to peer
    std::uint32_t j1939DeviceId = 0;
    std::uint32_t modbusBaudRate = 9600;
    std::uint32_t modbusParity = 0;
    std::uint32_t modbusTimeout = 1000;  // milliseconds
    std::uint32_t cyclicDelay = 100;     // milliseconds
    std::uint32_t stopBits = 0;          // 2 for two stop bits, else 0
    std::uint32_t receiveCount = 0;
    std::uint32_t receiveAddress = kSerialMasterBank2Address;
    std::uint32_t transmitCount = 0;
    std::uint32_t transmitAddress = kSerialMasterBank2Address;
    std::uint32_t writeCount = 0;
    std::uint32_t writeAddress = kSerialMasterBank2Address;
    std::uint32_t readCount = 0;
    std::uint32_t readAddress = kSerialMasterBank2Address;
    std::uint32_t receiveDataBytes = 0;
    std::uint32_t transmitDataBytes = 0;
    std::uint32_t j1939BitRateCopy = 1000000;
};

// One serial Modbus request.
struct SerialRequestRecord {
    std::uint32_t statusMapAddress = 0;  // device address of its NPoint status entries
    std::uint32_t slaveId = 0;
    std::uint32_t functionCode = 0;
    std::uint32_t address = 0;
    std::uint32_t nPoint = 0;
    std::uint32_t flags = 0;  // bit 0: on change (write requests)
    std::uint32_t pollTime = 0;
    std::uint32_t maxError = 0;
};

// TRegStatus_def: where one point of a request lies in the data area; 0, 0 when it lies nowhere.
struct StatusEntry {
    std::uint32_t hiByte = 0;
    std::uint32_t loByte = 0;
};

const RecordLayout<Variant5Header>& variant5HeaderLayout();
const RecordLayout<SerialRequestRecord>& serialRequestLayout();
const RecordLayout<StatusEntry>& statusEntryLayout();

// Builds "bank1.bin" into `bank1` and "bank2.bin" into `bank2`. Throws CompileError on a request
// row with a bad integer or a negative NPoint, on more frames or requests than the device keeps,
// on default values beyond their area, and when "bank2.bin" would pass its area.
void BuildVariant5Images(const std::filesystem::path& projectDir, ImageBuffer& bank1,
                         ImageBuffer& bank2);

// The images decoded for a person; never read outside them. "bank2.bin" is read by the header
// of "bank1.bin", `bank1`.
std::string DescribeVariant5Bank1(std::span<const std::uint8_t> image);
std::string DescribeVariant5Bank2(std::span<const std::uint8_t> image,
                                  std::span<const std::uint8_t> bank1);

}  // namespace weaver
