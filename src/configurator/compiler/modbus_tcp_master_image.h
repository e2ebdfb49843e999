#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The two images of the J1939 / Modbus TCP master converter (variant 2), both dumps of fixed
// slot tables, so their sizes never change:
// "bank1.bin", 32768 bytes at ImageBaseAddress: the header block, then 960 request slots;
// "bank2.bin", 34816 bytes at 0x58000: 512 receive and 512 transmit frame slots, then 128 DM1
// alarm slots, which the header finds at kMasterDm1AlarmsAddress.
inline constexpr std::size_t kTcpMasterRequestSlots = 960;
inline constexpr std::size_t kTcpMasterRequestSize = 32;
inline constexpr std::size_t kTcpMasterBank1Length =
    2048 + kTcpMasterRequestSlots * kTcpMasterRequestSize;
inline constexpr std::size_t kTcpMasterFrameSlots = 512;  // in each direction
inline constexpr std::size_t kTcpMasterAlarmSlots = 128;
inline constexpr std::size_t kTcpMasterAlarmSize = 16;
inline constexpr std::uint32_t kTcpMasterBank2Address = 0x58000;
inline constexpr std::size_t kTcpMasterBank2Length =
    2 * kTcpMasterFrameSlots * 32 + kTcpMasterAlarmSlots * kTcpMasterAlarmSize;
// With DM1 sending on, the last 100 bytes of the 2000-byte data area belong to the DM1 alarms.
inline constexpr std::uint32_t kDm1AreaStart = 1900;

// One Modbus TCP request slot; an unused slot is all zero.
struct TcpRequestRecord {
    std::uint32_t position = 0;  // byte of the data area
    std::uint32_t startBit = 0;
    std::uint32_t pollTime = 0;  // milliseconds
    std::uint32_t slaveId = 0;
    std::uint32_t functionCode = 0;
    std::uint32_t address = 0;
    std::uint32_t nPoint = 0;
    std::uint32_t port = 0;
    std::uint32_t ipAddress = 0;  // the first number of the dotted text in the top byte
    std::uint32_t maxError = 0;
    std::uint32_t dataBytes = 0;  // read requests
    std::uint32_t flags = 0;
};
// Bits of TcpRequestRecord::flags.
inline constexpr std::uint32_t kTcpRequestOnChange = 1;
inline constexpr std::uint32_t kTcpRequestSwap = 2;

// One DM1 alarm slot; an unused slot is all zero.
struct Dm1AlarmRecord {
    std::uint32_t position = 0;  // byte of the data area
    std::uint32_t bit = 0;
    std::uint32_t troubleCode = 0;  // the diagnostic trouble code as the DM1 message carries it
    std::uint32_t mil = 0, rsl = 0, awl = 0, pl = 0;
    std::uint32_t fmil = 0, frsl = 0, fawl = 0, fpl = 0;
};

const RecordLayout<TcpRequestRecord>& tcpRequestLayout();
const RecordLayout<Dm1AlarmRecord>& dm1AlarmLayout();

// The trouble-code word of a DM1 alarm: SPN `spn`, FMI `fmi` (low 5 bits), SPN conversion method
// `cm` and its version `version`.
std::uint32_t dm1TroubleCode(std::uint32_t spn, std::uint32_t fmi, std::int32_t cm,
                             std::int32_t version);

// Builds "bank1.bin" into `bank1` and "bank2.bin" into `bank2`. Throws CompileError on a request,
// transmit frame or alarm row with a bad integer or a bad IP address, and on more requests,
// frames or alarms than the device has slots for.
void BuildVariant2Images(const std::filesystem::path& projectDir, ImageBuffer& bank1,
                         ImageBuffer& bank2);

// The images decoded for a person, every slot in use on a line of its own; never read outside
// `image`.
std::string DescribeVariant2Bank1(std::span<const std::uint8_t> image);
std::string DescribeVariant2Bank2(std::span<const std::uint8_t> image);

}  // namespace weaver
