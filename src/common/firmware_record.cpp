/*
 * Builds the record from running totals, so an image may be added in pieces of any size and
 * bytes() reflects whatever was added so far.
 */
#include "common/firmware_record.h"

namespace weaver {

void FirmwareRecord::add(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) sum += byte;
    // Adding 0x100 bytes to a new record moves stop from 0x8000 to 0x8100.
    stop += static_cast<std::uint32_t>(bytes.size());
}

std::array<std::uint8_t, 12> FirmwareRecord::bytes() const {
    std::array<std::uint8_t, 12> record{};
    putLittleEndian32(record.data(), start);
    putLittleEndian32(record.data() + 4, stop);
    putLittleEndian32(record.data() + 8, sum);
    return record;
}

void putLittleEndian32(std::uint8_t* target, std::uint32_t value) {
    // Lowest byte first: 0x00008000 is stored as 00 80 00 00.
    for (int i = 0; i < 4; ++i) target[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t readLittleEndian32(const std::uint8_t* source) {
    // Each byte is widened before its shift; as a plain int, a high top byte would reach the sign
    // bit.
    return static_cast<std::uint32_t>(source[0]) | static_cast<std::uint32_t>(source[1]) << 8 |
           static_cast<std::uint32_t>(source[2]) << 16 |
           static_cast<std::uint32_t>(source[3]) << 24;
}

}  // namespace weaver
