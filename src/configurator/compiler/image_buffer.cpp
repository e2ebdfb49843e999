#include "configurator/compiler/image_buffer.h"

#include <algorithm>
#include <string>

#include "configurator/compiler/compile_error.h"

namespace weaver {

ImageBuffer::ImageBuffer() : bytes_(ImageCapacity, 0) {}

void ImageBuffer::setLength(std::size_t length) {
    if (length > ImageCapacity) requireRoom(length - length_);
    length_ = length;
}

void ImageBuffer::requireRoom(std::size_t count) const {
    if (count > ImageCapacity - length_) {
        throw CompileError("The configuration is too large: the image would exceed the " +
                           std::to_string(ImageCapacity) +
                           " bytes the device can hold. Remove frames or mapping rows.");
    }
}

void ImageBuffer::appendByte(std::uint32_t value) {
    requireRoom(1);
    bytes_[length_++] = static_cast<std::uint8_t>(value & 0xFF);
}

void ImageBuffer::appendHalfWord(std::uint32_t value) {
    requireRoom(2);
    for (int shift = 0; shift < 16; shift += 8) {
        bytes_[length_++] = static_cast<std::uint8_t>((value >> shift) & 0xFF);
    }
}

void ImageBuffer::appendWord(std::uint32_t value) {
    requireRoom(4);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_[length_++] = static_cast<std::uint8_t>((value >> shift) & 0xFF);
    }
}

void ImageBuffer::appendZeros(std::size_t count) {
    requireRoom(count);
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(length_), count, 0);
    length_ += count;
}

}  // namespace weaver
