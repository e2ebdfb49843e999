#pragma once

#include <cstdint>
#include <iterator>
#include <optional>

namespace weaver::usb {

// An area of device memory that a file is written into or read from. `length` is what may be
// written without touching the next area: section 1 ends where the protection code lies.
struct MemoryArea {
    std::uint8_t memoryType;
    std::uint32_t start;
    std::uint32_t length;
};

inline constexpr MemoryArea kProgramSections[] = {
    {0x00, 0x008000, 0x01C000},  // 0: firmware image, up to 0x023FFF
    {0x00, 0x068000, 0x010000},  // 1: configuration image, up to the protection code
    {0x00, 0x050000, 0x018000},  // 2: up to section 1
};
inline constexpr MemoryArea kExternalSections[] = {
    {0x01, 0x000000, 0x010000},
    {0x01, 0x010000, 0x010000},
};

inline std::optional<MemoryArea> programSection(std::uint8_t section) {
    if (section >= std::size(kProgramSections)) return std::nullopt;
    return kProgramSections[section];
}

inline std::optional<MemoryArea> externalSection(std::uint8_t section) {
    if (section >= std::size(kExternalSections)) return std::nullopt;
    return kExternalSections[section];
}

}  // namespace weaver::usb
