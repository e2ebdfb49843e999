/*
 * Holds an image in a vector that has its full capacity from the start, so only length_ tells how
 * much of it counts as image. The append methods first extend the image with appendZeros, which
 * checks the room, and then put the value into the new bytes with writeAt.
 */
#include "configurator/compiler/image_buffer.h"

#include <algorithm>
#include <string>

#include "configurator/compiler/compile_error.h"

namespace weaver {

ImageBuffer::ImageBuffer(std::size_t capacity, std::uint32_t firstAddress)
    : bytes_(capacity, 0), firstAddress_(firstAddress) {}

void ImageBuffer::setLength(std::size_t length) {
    // length_ never exceeds the capacity, so the subtraction cannot wrap here and requireRoom is
    // sure to throw.
    if (length > capacity()) requireRoom(length_, length - length_);
    length_ = length;
}

void ImageBuffer::requireRoom(std::size_t offset, std::size_t count) const {
    // Comparing with the room left avoids offset + count, which could wrap around and pass.
    if (offset > capacity() || count > capacity() - offset) {
        throw CompileError("The configuration is too large: the image would exceed the " +
                           std::to_string(capacity()) +
                           " bytes the device can hold. Remove frames or mapping rows.");
    }
}

void ImageBuffer::appendByte(std::uint32_t value) {
    appendZeros(1);
    writeAt(length_ - 1, 1, value);
}

void ImageBuffer::appendHalfWord(std::uint32_t value) {
    appendZeros(2);
    writeAt(length_ - 2, 2, value);
}

void ImageBuffer::appendWord(std::uint32_t value) {
    appendZeros(4);
    writeAt(length_ - 4, 4, value);
}

void ImageBuffer::appendZeros(std::size_t count) {
    requireRoom(length_, count);
    // The bytes may hold old content after setLength moved the end back, so they are cleared
    // again.
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(length_), count, 0);
    length_ += count;
}

void ImageBuffer::fill(std::uint8_t value) {
    std::fill(bytes_.begin(), bytes_.end(), value);
    length_ = capacity();
}

void ImageBuffer::writeAt(std::size_t offset, std::size_t width, std::uint32_t value) {
    requireRoom(offset, width);
    for (std::size_t i = 0; i < width; ++i) {
        // 0x12345678 with width 2 is stored as 78 56.
        bytes_[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

std::uint32_t readLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset,
                               std::size_t width) {
    std::uint32_t value = 0;
    // Runs from the highest byte down, so 78 56 reads as 0x5678. The caller must make sure that
    // offset + width lies within the span.
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | bytes[offset + i];
    return value;
}

}  // namespace weaver
