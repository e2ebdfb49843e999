#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace weaver {

// A variant-0 image decoded for a person: the header fields by name, whether the header
// checksum is right, and every record of the four tables on a line of its own. Never reads
// outside `image`: a short image or a table that lies outside it is said so.
std::string DescribeVariant0Image(std::span<const std::uint8_t> image);

}  // namespace weaver
