/*
 * Prints record fields for a person and adds up bytes for the header checksum; the checksum
 * printer recomputes the sum and sets it against the stored one.
 */
#include "configurator/compiler/record_layout.h"

#include <cstdio>

#include "configurator/compiler/description_faults.h"
#include "configurator/compiler/image_table.h"

namespace weaver {

void showDecimal(std::ostream& out, const char* name, std::uint32_t value) {
    out << name << " " << value;
}

void showHex(std::ostream& out, const char* name, std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    out << name << " " << text;
}

std::uint32_t byteSum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (std::uint8_t byte : bytes) sum += byte;
    return sum;
}

// Only the bytes before checksumOffset are summed, so the stored value never counts itself. The
// block must reach to checksumOffset + 4 at least.
void describeChecksum(std::ostream& out, std::span<const std::uint8_t> block,
                      std::size_t checksumOffset) {
    const std::uint32_t sum = byteSum(block.first(checksumOffset));
    const std::uint32_t stored = readLittleEndian(block, checksumOffset, 4);
    out << "  HeaderChecksum " << stored;
    if (stored == sum)
        out << " (correct)\n";
    else
        out << " " << kWrongChecksumMark << "the header's bytes add up to " << sum << ")\n";
}

}  // namespace weaver
