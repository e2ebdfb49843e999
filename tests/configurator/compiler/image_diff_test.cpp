/*
 * Compares compiled images at three levels: as description texts, as the images of a generated
 * project for every registered variant, and through the diff command. The first test needs no
 * files, because it passes ready-made text to descriptionDifferences(). The layout test builds a
 * side from a project, an image file or a device area and expects no difference until one row is
 * edited. The command tests write two projects into a temporary directory and check the return
 * code together with both output streams.
 */
#include "configurator/compiler/image_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/inspect_commands.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/compiler/generated_project.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

using Lines = std::vector<std::string>;

// Each expected line starts with the section, then the record index if there is one, then the
// field. Records found on one side are gathered into one line with their indexes, and a different
// image length alone counts as equal.
TEST(DescriptionDifferences, NameSectionRecordAndField) {
    const std::string header = "Image: 2048 bytes\nHeader:\n  J1939BitRate 250000\n  Count 2\n";
    const std::string frames =
        "Receive frames (2):\n"
        "  0: id 0x00FEEE00 (data page 0, PGN 65262, source address 0), start byte 1\n"
        "  1: id 0x00FEEF00 (data page 0, PGN 65263, source address 0), start byte 1\n";
    const struct {
        const char* what;
        std::string a;
        std::string b;
        Lines expected;
    } cases[] = {
        {"equal", header + frames, header + frames, {}},
        {"image length only",
         header + frames,
         "Image: 65536 bytes" + header.substr(header.find('\n')) + frames,
         {}},
        {"header field",
         header,
         "Image: 2048 bytes\nHeader:\n  J1939BitRate 500000\n  Count 2\n",
         {"Header: J1939BitRate 250000 -> 500000"}},
        {"field inside a record's group",
         header + frames,
         header + "Receive frames (2):\n"
                  "  0: id 0x00FEEE00 (data page 0, PGN 65262, source address 0), start byte 1\n"
                  "  1: id 0x00FEEF00 (data page 0, PGN 65263, source address 3), start byte 1\n",
         {"Receive frames 1: source address 0 -> 3"}},
        {"records only in B",
         header + "Receive mappings (1):\n  0: Register 1\n",
         header + "Receive mappings (4):\n  0: Register 1\n  1: Register 2\n  2: Register 3\n"
                  "  3: Register 4\n",
         {"Receive mappings: 3 records only in B: 1, 2, 3"}},
        {"section only in A", header + frames, header, {"Receive frames only in A"}},
        {"field only in B", header, header + "  Extra 1\n", {"Header: Extra 1 only in B"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(descriptionDifferences(test.a, test.b), test.expected) << test.what;
    }
}

// Every variant's layout: a project equals its own image files and a device area holding them
// with whatever lies past them; one changed cell of the second row names that record only.
TEST(ImageDifferences, EveryLayoutAgainstItsProjectItsAreaAndAnEdit) {
    for (const VariantRecord* record : allVariants()) {
        const int variant = record->variant;
        SCOPED_TRACE("variant " + std::to_string(variant));
        const VariantImageLayout& layout = record->image();
        TempDir temp;
        const std::filesystem::path dir = temp.path() / "P";
        GeneratedProject project(variant, dir, 3);
        // Taken before CompileProject() writes the bin directory and before the row is edited, so
        // it serves as the reference for all comparisons below.
        const ImageSide compiled = projectSide(layout, dir);
        CompileProject(layout, dir);

        for (const ImageFileLayout& file : layout.files) {
            EXPECT_EQ(imageDifferences(layout, compiled, fileSide(layout, dir / "bin" / file.name)),
                      Lines{})
                << file.name;
        }
        // An area side built from no bytes is used just to learn which image file a device area is
        // compared with.
        std::vector<std::uint8_t> area = compiled.files.at(areaSide(layout, {}).compared.front());
        // Adds at least one byte of FF behind the image, also when the image is already past 64
        // KiB: 83968 bytes become 83969, while 2048 become 65536.
        area.resize(std::max<std::size_t>(area.size() + 1, 0x10000), 0xFF);
        EXPECT_EQ(imageDifferences(layout, compiled, areaSide(layout, area)), Lines{});

        if (!project.hasTables()) continue;
        ASSERT_TRUE(project.changeImageOfRow(1));
        const Lines differences = imageDifferences(layout, compiled, projectSide(layout, dir));
        ASSERT_FALSE(differences.empty());
        bool namesRecord = false;
        for (const std::string& line : differences) {
            // Row 1 is the second row, so its lines carry " 1: " after the section name. The
            // neighbours 0 and 2 must not appear, which shows that the edit did not shift or
            // disturb other records.
            namesRecord = namesRecord || line.find(" 1: ") != std::string::npos;
            EXPECT_EQ(line.find(" 0: "), std::string::npos) << line;
            EXPECT_EQ(line.find(" 2: "), std::string::npos) << line;
        }
        EXPECT_TRUE(namesRecord) << ::testing::PrintToString(differences);
    }
}

class DiffCommand : public ::testing::Test {
protected:
    void SetUp() override {
        writeFrames(a_, "65262");
        writeFrames(b_, "65263");
    }
    // Fourteen receive frames, the thirteenth (record 12) with PGN `pgn`.
    static void writeFrames(const std::filesystem::path& dir, const std::string& pgn) {
        std::string frames;
        for (int n = 0; n < 14; ++n) {
            frames += R"(<Frame DataPage="0" PGN=")" + (n == 12 ? pgn : std::to_string(61440 + n)) +
                      R"(" SourceAddress="0" TransportProtocol="N" StartByte="1" NumBytes="8" )"
                      R"(CancelData="N" Mnemonic=""/>)";
        }
        writeFile(dir / "J1939_Receive.xml", "<J1939_Receive>" + frames + "</J1939_Receive>");
    }
    int diff(const std::filesystem::path& a, const std::filesystem::path& b) {
        // Both streams are emptied first, so a test that runs the command several times sees the
        // text of the last run alone.
        out_.str("");
        err_.str("");
        return diffCommand(variantRecord(0).image(), a, b, out_, err_);
    }

    // Must stay declared before a_ and b_, whose initialisers call temp_.path().
    TempDir temp_;
    std::filesystem::path a_ = temp_.path() / "A";
    std::filesystem::path b_ = temp_.path() / "B";
    std::ostringstream out_;
    std::ostringstream err_;
};

// One edited PGN gives two lines because the id contains it: 65262 is 0xFEEE, hence 0x00FEEE00.
TEST_F(DiffCommand, OnePgnApartNamesThatRecordAndField) {
    EXPECT_EQ(diff(a_, b_), 1);
    EXPECT_EQ(out_.str(),
              "Receive frames 12: id 0x00FEEE00 -> 0x00FEEF00\n"
              "Receive frames 12: PGN 65262 -> 65263\n");
}

// The return codes are 0 for equal, 1 for different and 2 for a side that cannot be read. The
// project must be compiled first, since that creates bin/bank.bin.
TEST_F(DiffCommand, AProjectEqualsItsOwnImageAndUnreadableSidesAreRefused) {
    CompileProject(variantRecord(0).image(), a_);
    EXPECT_EQ(diff(a_, a_ / "bin" / "bank.bin"), 0);
    EXPECT_EQ(out_.str(), "equal\n");
    EXPECT_EQ(diff(a_, temp_.path() / "missing.bin"), 2);
    EXPECT_NE(err_.str().find("missing.bin"), std::string::npos);
    writeFile(b_ / "J1939_Receive.xml", "<J1939_Receive><Frame");
    EXPECT_EQ(diff(a_, b_), 2);
    EXPECT_NE(err_.str().find("not well-formed"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace weaver::testing
