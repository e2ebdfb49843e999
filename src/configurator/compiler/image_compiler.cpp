#include "configurator/compiler/image_compiler.h"

#include <string>
#include <string_view>

#include "common/atomic_file.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/variant_images.h"

namespace weaver {

namespace {

// The layout of a variant whose builder is in this build; nullptr for a value that names no
// product.
const VariantImageLayout* builtLayout(int variant) {
    const VariantImageLayout* layout = variantImageLayout(variant);
    if (layout && !layout->build) {
        throw CompileError("The image of product variant " + std::to_string(variant) +
                           " is not available in this build.");
    }
    return layout;
}

bool filesMatch(const VariantImageLayout& layout, const ImageFiles& files) {
    if (files.size() != layout.files.size()) return false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].name != layout.files[i].name ||
            files[i].image.capacity() != layout.files[i].capacity ||
            files[i].image.firstAddress() != layout.files[i].firstAddress) {
            return false;
        }
    }
    return true;
}

std::filesystem::path writeImageFile(const std::filesystem::path& binDir, const ImageFile& image) {
    std::filesystem::path file = binDir / image.name;
    std::error_code error;
    std::filesystem::create_directories(binDir, error);
    // Said here, or the write below would blame the file with "No such file or directory".
    if (error) {
        throw CompileError("Cannot write the image file " + file.string() +
                               ": its folder cannot be created (" + error.message() + ").",
                           image.name);
    }
    const auto bytes = image.bytes();
    const std::string reason = writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!reason.empty()) {
        throw CompileError("Cannot write the image file " + file.string() + ": " + reason + ".",
                           image.name);
    }
    return file;
}

}  // namespace

void BuildImage(int variant, const std::filesystem::path& projectDir, ImageFiles& files) {
    const VariantImageLayout* layout = builtLayout(variant);
    if (!layout) return;
    // The buffers are kept from one compilation to the next; each build sets every byte it writes.
    if (!filesMatch(*layout, files)) {
        files.clear();
        for (const ImageFileLayout& file : layout->files) {
            files.push_back(
                {file.name, ImageBuffer(file.capacity, file.firstAddress), file.fixedLength});
        }
    }
    layout->build(projectDir, files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t limit = layout->files[i].deviceLimit;
        if (limit != 0 && files[i].image.length() > limit) {
            throw CompileError("The configuration is too large: the image " + files[i].name +
                               " would be " + std::to_string(files[i].image.length()) +
                               " bytes, and the device holds at most " + std::to_string(limit) +
                               ". Remove frames or mapping rows.");
        }
    }
}

std::vector<std::filesystem::path> WriteImage(int variant, const ImageFiles& files,
                                              const std::filesystem::path& projectDir) {
    const VariantImageLayout* layout = builtLayout(variant);
    if (!layout) return {};
    std::vector<std::filesystem::path> written;
    for (const ImageFile& file : files) written.push_back(writeImageFile(projectDir / "bin", file));
    return written;
}

std::vector<std::filesystem::path> CompileProject(int variant,
                                                  const std::filesystem::path& projectDir,
                                                  ImageFiles& files) {
    BuildImage(variant, projectDir, files);
    return WriteImage(variant, files, projectDir);
}

std::vector<std::filesystem::path> CompileProject(int variant,
                                                  const std::filesystem::path& projectDir) {
    ImageFiles files;
    return CompileProject(variant, projectDir, files);
}

}  // namespace weaver
