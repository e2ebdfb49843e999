#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/compiler/variant_images.h"

namespace weaver {

// The image files one side of a comparison stands for: each file's bytes by its name in the
// variant's layout, and which of them are compared (a single file is compared alone; the files it
// is read with come along).
struct ImageSide {
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::vector<std::string> compared;
};

// Why a side could not be made or compared, ready to be shown.
struct DiffRefusal {
    std::string reason;
};

// A project folder compiled in memory. Throws CompileError as the compile does.
ImageSide projectSide(const VariantImageLayout& layout, const std::filesystem::path& projectDir);
// A device area as saved or read: the variant's file that the configuration area holds. A
// fixed-length file is cut to its length; of any other, the bytes past the image are left unread.
ImageSide areaSide(const VariantImageLayout& layout, std::vector<std::uint8_t> area);
// A file: an image file of the layout by its name, any other a saved device area. Files the
// image is read with are taken from its folder. Throws DiffRefusal when a file cannot be read.
ImageSide fileSide(const VariantImageLayout& layout, const std::filesystem::path& file);

// The differences of two descriptions made by the same describer, section by section (header,
// each table), record by record and field by field, with the describer's names, e.g.
// "Receive frames 12: PGN 65262 -> 65263" or "Receive mappings: 3 records only in B: 4, 5, 6".
// The image's length is not compared.
std::vector<std::string> descriptionDifferences(std::string_view a, std::string_view b);

// The differences of the files both sides compare, each line after the file's name when the
// layout has several files; where the descriptions agree but bytes within the shorter file
// differ, the first such offset. Throws DiffRefusal when the sides share no file or the variant's
// files cannot be decoded in this build.
std::vector<std::string> imageDifferences(const VariantImageLayout& layout, const ImageSide& a,
                                          const ImageSide& b);

}  // namespace weaver
