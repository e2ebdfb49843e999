#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "configurator/compiler/image_buffer.h"

namespace weaver {

// One file of a compiled project, as it goes into ProjectDir/bin.
struct ImageFile {
    std::string name;
    ImageBuffer image;
    // The device reads the file at a fixed length, its capacity, whatever the build filled.
    bool fixedLength = false;

    std::span<const std::uint8_t> bytes() const {
        return fixedLength ? image.allBytes() : image.bytes();
    }
};

// The files of one compilation, in the order they are written. Owned by whoever compiles (the
// configurator keeps one list for the whole run); each build starts from its own defaults, so
// one compilation never depends on an earlier one.
using ImageFiles = std::vector<ImageFile>;

}  // namespace weaver
