#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace weaver {

// The 12-byte record that both updaters write at device address 0x078100 after a firmware image:
// start address, stop address (start + size) and the sum of all image bytes modulo 2^32, each
// 32-bit little-endian. The device's boot loader checks its firmware against it.
inline constexpr std::uint32_t kFirmwareRecordAddress = 0x078100;
inline constexpr std::uint32_t kFirmwareStartAddress = 0x00008000;

struct FirmwareRecord {
    std::uint32_t start = kFirmwareStartAddress;
    std::uint32_t stop = kFirmwareStartAddress;
    std::uint32_t sum = 0;

    void add(std::span<const std::uint8_t> bytes);
    std::array<std::uint8_t, 12> bytes() const;
};

void putLittleEndian32(std::uint8_t* target, std::uint32_t value);
std::uint32_t readLittleEndian32(const std::uint8_t* source);

}  // namespace weaver
