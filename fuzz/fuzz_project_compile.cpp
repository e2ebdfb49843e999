// The project documents through the compiler, as "Update Device" and weaver-compile read them.
// The input holds the five documents one after the other, separated by NUL bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/image_description.h"
#include "configurator/variants/variant_registry.h"

namespace {

constexpr const char* kDocuments[] = {"ParGen.xml", "J1939_Receive.xml", "J1939_Transmit.xml",
                                      "Define_J1939_Rec.xml", "Define_J1939_Tra.xml"};

// A project folder of this process's own, removed when the fuzzer exits.
struct ScratchProject {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("weaver-fuzz-" + std::to_string(getpid()));
    ~ScratchProject() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const std::filesystem::path& projectDir() {
    static const ScratchProject project;
    return project.folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::filesystem::remove_all(projectDir());
    std::filesystem::create_directories(projectDir());
    for (const char* name : kDocuments) {
        const std::size_t end = rest.find('\0');
        const std::string_view document = rest.substr(0, end);
        // An empty part stands for a missing document.
        if (!document.empty()) {
            std::ofstream(projectDir() / name, std::ios::binary)
                .write(document.data(), static_cast<std::streamsize>(document.size()));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    static weaver::ImageFiles files;
    try {
        weaver::BuildImage(weaver::variantRecord(0).image(), projectDir(), files);
    } catch (const weaver::CompileError&) {
        return 0;
    }
    if (files.size() != 1) std::abort();
    const auto image = files.front().bytes();
    if (image.size() < 2048 || image.size() > files.front().image.capacity()) std::abort();
    // Whatever compiles, the decoder reads back whole: a right checksum, every table inside.
    const std::string description = weaver::DescribeVariant0Image(image);
    if (description.find("(correct)") == std::string::npos ||
        description.find("outside the image") != std::string::npos) {
        std::abort();
    }
    return 0;
}
