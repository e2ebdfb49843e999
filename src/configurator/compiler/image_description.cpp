/*
 * Decodes a variant-0 image into text: its size, the header, the checksum result, then the four
 * tables in a fixed order.
 */
#include "configurator/compiler/image_description.h"

#include <sstream>

#include "configurator/compiler/image_table.h"
#include "configurator/compiler/variant0_image.h"

namespace weaver {

std::string DescribeVariant0Image(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    // Must come before the header is read, since that reads a full header from offset 0.
    if (image.size() < kHeaderSize) {
        out << "Too short for the " << kHeaderSize << "-byte header.\n";
        return out.str();
    }
    const GeneralSettings header = variant0HeaderLayout().read(image, 0);
    out << "Header:\n  ";
    variant0HeaderLayout().describe(out, header, "\n  ");
    out << "\n";
    describeChecksum(out, image, kHeaderChecksumOffset);

    // The tables are described with the decoded header, so it has to be read first.
    describeTable(out, image, header, receiveFrameTable());
    describeTable(out, image, header, transmitFrameTable());
    describeTable(out, image, header, receiveMapTable());
    describeTable(out, image, header, transmitMapTable());
    return out.str();
}

}  // namespace weaver
