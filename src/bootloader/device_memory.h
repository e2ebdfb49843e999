#pragma once

#include <cstdint>
#include <iterator>
#include <optional>

// The converter's memory as both boot loaders expose it.
namespace weaver::boot {

// An area that a file is written into or read from. `length` is what may be written without
// touching the next area: section 1 ends where the protection code lies.
struct MemoryArea {
    std::uint8_t memoryType;
    std::uint32_t start;
    std::uint32_t length;
};

inline constexpr MemoryArea kProgramSections[] = {
    {0x00, 0x008000, 0x01C000},  // 0: firmware image, up to 0x023FFF
    {0x00, 0x068000, 0x010000},  // 1: configuration image, up to the protection code
    {0x00, 0x050000, 0x018000},  // 2: up to section 1
    {0x00, 0x058000, 0x010000},  // 3: up to section 1
};
inline constexpr MemoryArea kExternalSections[] = {
    {0x01, 0x000000, 0x010000},
    {0x01, 0x010000, 0x010000},
};

inline constexpr std::uint8_t kFirmwareSection = 0;
inline constexpr std::uint8_t kProjectSection = 1;

// 4 bytes, most significant first.
inline constexpr std::uint32_t kProtectionCodeAddress = 0x078000;
// The CAN updater's 16-byte project record lies where the configuration image starts.
inline constexpr std::uint32_t kProjectRecordAddress = 0x068000;
// The firmware record's address is in common/firmware_record.h.

inline std::optional<MemoryArea> programSection(std::uint8_t section) {
    if (section >= std::size(kProgramSections)) return std::nullopt;
    return kProgramSections[section];
}

inline std::optional<MemoryArea> externalSection(std::uint8_t section) {
    if (section >= std::size(kExternalSections)) return std::nullopt;
    return kExternalSections[section];
}

// The protection code as stored, most significant byte first.
inline std::uint32_t readBigEndian32(const std::uint8_t* source) {
    return static_cast<std::uint32_t>(source[0]) << 24 |
           static_cast<std::uint32_t>(source[1]) << 16 |
           static_cast<std::uint32_t>(source[2]) << 8 | static_cast<std::uint32_t>(source[3]);
}

}  // namespace weaver::boot
