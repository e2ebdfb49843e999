// weaver-compile: the configurator's compile step without its window, for people who build many
// projects, and a reader that decodes an image for a person.
//
//   weaver-compile PROJECT_DIR        writes PROJECT_DIR/bin/bank.bin exactly as "Update Device"
//   weaver-compile --describe IMAGE   prints the image's header, checksum and tables
//
// Exit status 0 on success; 1 with the reason on standard error otherwise; 2 for a wrong call.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "common/bounded_file.h"
#include "common/build_settings.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/image_description.h"

namespace {

int usage() {
    std::cerr << "usage: weaver-compile PROJECT_DIR\n"
                 "       weaver-compile --describe IMAGE\n";
    return 2;
}

int compile(const std::filesystem::path& projectDir) {
    std::error_code error;
    if (!std::filesystem::is_directory(projectDir, error)) {
        std::cerr << "No project folder " << projectDir.string() << "\n";
        return 1;
    }
    weaver::ImageBuffers buffers;
    try {
        for (const auto& file :
             weaver::CompileProject(weaver::build::kDeviceVariant, projectDir, buffers)) {
            std::cout << file.string() << " " << std::filesystem::file_size(file) << " bytes\n";
        }
    } catch (const weaver::CompileError& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    return 0;
}

// Every image of the family fits in far less; anything larger is no image.
constexpr std::uintmax_t kMaxImageFileBytes = 1024 * 1024;

int describe(const std::filesystem::path& imageFile) {
    const weaver::BoundedRead read = weaver::readBoundedFile(imageFile, kMaxImageFileBytes);
    if (!read.exists || !read.error.empty()) {
        std::cerr << "Cannot read " << imageFile.string() << ": "
                  << (read.exists ? read.error : "No such file or directory") << "\n";
        return 1;
    }
    const std::vector<std::uint8_t> image(read.content.begin(), read.content.end());
    if (weaver::build::kDeviceVariant != 0) {
        std::cerr << "Decoding the images of product variant " << weaver::build::kDeviceVariant
                  << " is not available in this build.\n";
        return 1;
    }
    std::cout << weaver::DescribeVariant0Image(image);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--describe") != 0) return compile(argv[1]);
    if (argc == 3 && std::strcmp(argv[1], "--describe") == 0) return describe(argv[2]);
    return usage();
}
