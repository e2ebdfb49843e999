#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace weaver {

// The device address at which the updaters place the image's first byte.
inline constexpr std::uint32_t ImageBaseAddress = 0x68000;

// ImageBuffer with its ImageLength: an image assembled from offset 0. Every multi-byte value is
// stored little-endian and cut to its field's low bits. The buffer never grows past its
// capacity, what the device keeps for this file; a write that would pass it throws CompileError,
// so no image that the device cannot hold is ever produced.
class ImageBuffer {
public:
    // The capacity of the images that grow with their tables.
    static constexpr std::size_t ImageCapacity = 100000;

    // `firstAddress`: the device address the updaters write the image's first byte to.
    explicit ImageBuffer(std::size_t capacity = ImageCapacity,
                         std::uint32_t firstAddress = ImageBaseAddress);

    std::size_t capacity() const { return bytes_.size(); }
    std::size_t length() const { return length_; }
    // Moves the write position; bytes behind it stay as they are until written again.
    void setLength(std::size_t length);
    // The device address of the current end of the image.
    std::uint32_t deviceAddress() const {
        return firstAddress_ + static_cast<std::uint32_t>(length_);
    }
    std::uint32_t firstAddress() const { return firstAddress_; }

    // Append at ImageLength and advance it.
    void appendByte(std::uint32_t value);
    void appendHalfWord(std::uint32_t value);
    void appendWord(std::uint32_t value);
    void appendZeros(std::size_t count);

    // Fixed-slot images: every byte of the capacity set to `value`, the length the capacity.
    void fill(std::uint8_t value);
    // Writes the `width` low bytes of `value` at `offset` without moving the length.
    void writeAt(std::size_t offset, std::size_t width, std::uint32_t value);

    // The ImageLength valid bytes.
    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), length_}; }
    // Every byte of the capacity, written or not.
    std::span<const std::uint8_t> allBytes() const { return bytes_; }

private:
    void requireRoom(std::size_t offset, std::size_t count) const;

    std::vector<std::uint8_t> bytes_;
    std::uint32_t firstAddress_;
    std::size_t length_ = 0;
};

// `width` bytes (1 to 4) at `offset`, least significant first.
std::uint32_t readLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset,
                               std::size_t width);

}  // namespace weaver
