#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace weaver {

// The device address at which the updaters place the image's first byte.
inline constexpr std::uint32_t ImageBaseAddress = 0x68000;

// ImageBuffer with its ImageLength: an image assembled from offset 0. Every multi-byte value is
// stored little-endian and cut to its field's low bits. The buffer never grows past
// ImageCapacity; a write that would pass it throws CompileError, so no image that the device
// cannot hold is ever produced.
class ImageBuffer {
public:
    static constexpr std::size_t ImageCapacity = 100000;

    ImageBuffer();

    std::size_t length() const { return length_; }
    // Moves the write position; bytes behind it stay as they are until written again.
    void setLength(std::size_t length);
    // The device address of the current end of the image.
    std::uint32_t deviceAddress() const {
        return ImageBaseAddress + static_cast<std::uint32_t>(length_);
    }

    // Append at ImageLength and advance it.
    void appendByte(std::uint32_t value);
    void appendHalfWord(std::uint32_t value);
    void appendWord(std::uint32_t value);
    void appendZeros(std::size_t count);

    // The ImageLength valid bytes.
    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), length_}; }

private:
    void requireRoom(std::size_t count) const;

    std::vector<std::uint8_t> bytes_;
    std::size_t length_ = 0;
};

}  // namespace weaver
