// weaver-compile: the configurator's compile step without its window, for people who build many
// projects, and a reader that decodes an image for a person.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "common/build_settings.h"
#include "common/program_help.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/image_description.h"

namespace {

const weaver::ProgramHelp kHelp{
    .name = "weaver-compile",
    .synopsis = "PROJECT_DIR\n--describe IMAGE",
    .purpose = "Compiles a project folder without windows, exactly as \"Update Device\" does, and\n"
               "prints each image file's path and size; or decodes an image for a person: the\n"
               "header fields, each table's records and whether the header checksum is right.",
    .arguments = "  PROJECT_DIR  a project folder; the image goes to PROJECT_DIR/bin/bank.bin\n"
                 "  IMAGE        an image file the compiler wrote\n",
    .environment = "",
    .exitStatus = "  0  compiled or decoded\n"
                  "  1  the project or image was refused; the reason is on standard error and\n"
                  "     nothing was written\n"
                  "  2  the command line was refused\n",
};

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

int describe(const std::filesystem::path& imageFile) {
    std::ifstream in(imageFile, std::ios::binary);
    if (!in) {
        std::cerr << "Cannot read " << imageFile.string() << "\n";
        return 1;
    }
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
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
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto status = weaver::answerHelpOrVersion(kHelp, arguments)) return *status;
    if (arguments.size() == 2 && arguments[0] == "--describe") return describe(arguments[1]);
    if (const auto option = weaver::firstOption(arguments)) {
        return weaver::refuseCommandLine(kHelp, "unknown option " + *option);
    }
    if (arguments.size() != 1) return weaver::refuseCommandLine(kHelp, "give one project folder");
    return compile(arguments[0]);
}
