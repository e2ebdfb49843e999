#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "configurator/compiler/image_table.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// How a person reads an image of fixed length with one header block: the image's size, the
// header's fields, whether its checksum is right, then each table the header points at. The
// describers of such images come from this declaration, so they follow their layouts.

// One table, found through the header words of its count and device address.
template <typename Header>
struct DescribedTable {
    using Describe = std::function<void(std::ostream& out, std::span<const std::uint8_t> image,
                                        std::uint32_t imageAddress, const Header& header)>;
    Describe describe;
};

template <typename Header, typename Record>
DescribedTable<Header> describedTable(const char* title, std::uint32_t Header::*count,
                                      std::uint32_t Header::*address,
                                      const RecordLayout<Record>& layout) {
    return {[=, &layout](std::ostream& out, std::span<const std::uint8_t> image,
                         std::uint32_t imageAddress, const Header& header) {
        describeRecords(out, image, imageAddress, title, header.*count, header.*address, layout);
    }};
}

template <typename Header>
struct FixedImageDescription {
    std::size_t length;
    // The header block (the layout's size) at `headerOffset`, its checksum at `checksumOffset`
    // of the block.
    const RecordLayout<Header>& header;
    std::size_t headerOffset;
    std::size_t checksumOffset;
    std::uint32_t firstAddress;  // the device address of the image's first byte
    std::vector<DescribedTable<Header>> tables;
};

template <typename Header>
std::string describeFixedImage(std::span<const std::uint8_t> image,
                               const FixedImageDescription<Header>& description) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (image.size() < description.length) {
        out << "Too short: the image is " << description.length << " bytes.\n";
        return out.str();
    }
    const auto block = image.subspan(description.headerOffset, description.header.size);
    const Header header = description.header.read(block, 0);
    out << "Header:\n  ";
    description.header.describe(out, header, "\n  ");
    out << "\n";
    describeChecksum(out, block, description.checksumOffset);
    for (const DescribedTable<Header>& table : description.tables) {
        table.describe(out, image, description.firstAddress, header);
    }
    return out.str();
}

}  // namespace weaver
