#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "configurator/compiler/image_file.h"

namespace weaver {

// One file that a variant writes into ProjectDir/bin.
struct ImageFileLayout {
    const char* name;
    std::size_t capacity;  // bytes the device keeps for it
    bool fixedLength;
    // Decodes the file for a person; nullptr where this build cannot.
    std::string (*describe)(std::span<const std::uint8_t> image) = nullptr;
    // The longest file the updaters can write into the device's area for it, where that is less
    // than `capacity`; 0: `capacity` is the limit.
    std::size_t deviceLimit = 0;
    // The device address of the file's first byte.
    std::uint32_t firstAddress = ImageBaseAddress;
    // A file that only the file `describedBeside` of the same folder explains: decoded by
    // describeWith(image, that file) in place of `describe`.
    const char* describedBeside = nullptr;
    std::string (*describeWith)(std::span<const std::uint8_t> image,
                                std::span<const std::uint8_t> beside) = nullptr;
};

// How the project of one product variant becomes image files: the files in the order they are
// written and the builder that fills them. Each variant record declares its own.
struct VariantImageLayout {
    std::vector<ImageFileLayout> files;
    // Fills `files`, prepared after `files` above; nullptr: not available in this build.
    void (*build)(const std::filesystem::path& projectDir, ImageFiles& files) = nullptr;
};

// The capacity of a file that is as long as its project makes it.
inline constexpr std::size_t kGrowingImage = ImageBuffer::ImageCapacity;

// VariantImageLayout::build for a builder of one file.
template <void (*Build)(const std::filesystem::path&, ImageBuffer&)>
void buildBank(const std::filesystem::path& projectDir, ImageFiles& files) {
    Build(projectDir, files.front().image);
}

// VariantImageLayout::build for a builder of two files.
template <void (*Build)(const std::filesystem::path&, ImageBuffer&, ImageBuffer&)>
void buildBanks(const std::filesystem::path& projectDir, ImageFiles& files) {
    Build(projectDir, files[0].image, files[1].image);
}

}  // namespace weaver
