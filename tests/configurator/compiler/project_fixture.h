/*
 * Gives image tests a project folder to fill with XML documents and a compile() that runs the
 * compiler on it and returns the bytes of the image file. Documents stay in place between the
 * compiles of one test, so a test can replace one and compile again. The little-endian and hex
 * helpers let expectations be written as plain bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "configurator/compiler/image_compiler.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {

// A project folder in a fresh temporary folder, compiled for variant_ (0 unless a test sets it).
class ProjectFixture : public ::testing::Test {
protected:
    std::filesystem::path projectDir() const { return temp_ / "Project"; }
    std::filesystem::path imageFile() const { return projectDir() / "bin" / "bank.bin"; }

    void write(const std::string& document, const std::string& content) {
        writeFile(projectDir() / document, content);
    }
    // A table document with one row element per entry of `rows` (each its attribute text).
    void writeTable(const std::string& document, const std::vector<std::string>& rows) {
        std::string content = "<Table>";
        for (const std::string& row : rows) content += "<Row " + row + "/>";
        write(document, content + "</Table><!--test-->");
    }
    void writeSettings(const std::string& elements) {
        write("ParGen.xml", "<ParGen>" + elements + "</ParGen>");
    }

    std::vector<std::uint8_t> compile() {
        // The bin folder is made before compiling, and the result is read back from disk, so tests
        // judge the written file.
        std::filesystem::create_directories(projectDir() / "bin");
        CompileProject(variantRecord(variant_).image(), projectDir(), files_);
        const std::string bytes = readFile(imageFile());
        return {bytes.begin(), bytes.end()};
    }

    // Little-endian: 90 D0 03 00 gives 250000. at() throws past the end, and the top byte is made
    // unsigned before its shift so that a high bit cannot overflow int.
    static std::uint32_t word(const std::vector<std::uint8_t>& image, std::size_t offset) {
        return image.at(offset) | image.at(offset + 1) << 8 | image.at(offset + 2) << 16 |
               static_cast<std::uint32_t>(image.at(offset + 3)) << 24;
    }

    // "00 F1 FE" → the bytes.
    static std::vector<std::uint8_t> hexBytes(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::uint8_t> bytes;
        std::string pair;
        while (in >> pair)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
        return bytes;
    }

    TempDir temp_;
    ImageFiles files_;
    int variant_ = 0;
};

}  // namespace weaver::testing
