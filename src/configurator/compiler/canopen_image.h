#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "configurator/compiler/image_buffer.h"

namespace weaver {

// The J1939 / CANopen converter's image (variant 4): the CanHeader block, then the J1939 receive
// and transmit frames, the server SDOs in read and in write, the TPDOs, the RPDOs and the guarded
// nodes, back to back. Rows that name no frame are left out without notice. Throws CompileError
// when a document is malformed, when there are more receive frames than the device keeps data
// offsets for, or when the image passes the buffer's capacity.
void BuildVariant4Image(const std::filesystem::path& projectDir, ImageBuffer& image);

// The image decoded for a person; never reads outside `image`.
std::string DescribeVariant4Image(std::span<const std::uint8_t> image);

}  // namespace weaver
