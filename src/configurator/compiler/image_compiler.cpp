#include "configurator/compiler/image_compiler.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/atomic_file.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/variant0_image.h"

namespace weaver {

namespace {

// The variants of the product family whose builders belong to other builds.
constexpr int kOtherVariants[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1006};

bool isOtherVariant(int variant) {
    return std::find(std::begin(kOtherVariants), std::end(kOtherVariants), variant) !=
           std::end(kOtherVariants);
}

[[noreturn]] void notAvailable(int variant) {
    throw CompileError("The image of product variant " + std::to_string(variant) +
                       " is not available in this build.");
}

std::filesystem::path writeImageFile(const std::filesystem::path& binDir, const char* name,
                                     const ImageBuffer& image) {
    std::filesystem::path file = binDir / name;
    std::error_code error;
    std::filesystem::create_directories(binDir, error);
    // Said here, or the write below would blame the file with "No such file or directory".
    if (error) {
        throw CompileError("Cannot write the image file " + file.string() +
                               ": its folder cannot be created (" + error.message() + ").",
                           name);
    }
    const auto bytes = image.bytes();
    const std::string reason = writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!reason.empty()) {
        throw CompileError("Cannot write the image file " + file.string() + ": " + reason + ".",
                           name);
    }
    return file;
}

}  // namespace

void BuildImage(int variant, const std::filesystem::path& projectDir, ImageBuffers& buffers) {
    if (variant == 0) {
        Variant0ImageBuilder(projectDir, buffers.first).run();
    } else if (isOtherVariant(variant)) {
        notAvailable(variant);
    }
}

std::vector<std::filesystem::path> WriteImage(int variant, const ImageBuffers& buffers,
                                              const std::filesystem::path& projectDir) {
    if (variant == 0) return {writeImageFile(projectDir / "bin", "bank.bin", buffers.first)};
    if (isOtherVariant(variant)) notAvailable(variant);
    return {};
}

std::vector<std::filesystem::path> CompileProject(int variant,
                                                  const std::filesystem::path& projectDir,
                                                  ImageBuffers& buffers) {
    BuildImage(variant, projectDir, buffers);
    return WriteImage(variant, buffers, projectDir);
}

}  // namespace weaver
