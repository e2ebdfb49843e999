#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "bootloader/device_memory.h"

namespace weaver::boot {

// What keeps a file from being written into a memory area.
enum class FileFault {
    None,
    Unreadable,  // not a regular file, or it cannot be opened
    Empty,
    TooLarge,  // size >= the area's length
};

struct FileCheck {
    FileFault fault = FileFault::None;
    std::uintmax_t size = 0;
    std::string systemReason;  // what the system said, for Unreadable
};

// Block addresses run while they do not exceed start + size, so the block loop's last block ends
// below start + length only when size < length; a larger file would write into the next area.
constexpr std::uintmax_t largestFileFor(const MemoryArea& area) {
    return area.length - 1;
}

// Checks `file` for a write into `area`; reads nothing but the file's first byte.
FileCheck checkFileForArea(const std::filesystem::path& file, const MemoryArea& area);

}  // namespace weaver::boot
