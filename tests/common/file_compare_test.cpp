/*
 * Pins down two results: whether a file read back from a device begins with the bytes it was made
 * from, and the twelve bytes that describe a firmware image. The read-back half works on files in
 * a temporary folder, the record half stays in memory.
 */
#include "common/file_compare.h"

#include <gtest/gtest.h>

#include "common/firmware_record.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

TEST(ReadBackMatches, ComparesOnlyTheSourceLengthAndDeletesTheReadBack) {
    TempDir folder;
    const std::string source(300, 'a');
    struct Case {
        std::string readBack;
        bool equal;
    } cases[] = {
        {source + std::string(84, '\xff'), true},  // padded to whole blocks
        {source, true},
        {source.substr(0, 299), false},  // shorter: the device did not send it all
        {std::string(299, 'a') + "b", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the comparison deletes the file whatever its result.
        writeFile(folder / "image.b79", c.readBack);
        EXPECT_EQ(readBackMatches(source, folder / "image.b79"), c.equal);
        EXPECT_FALSE(std::filesystem::exists(folder / "image.b79"));
    }
    EXPECT_FALSE(readBackMatches(source, folder / "missing.b79"));
}

TEST(FirmwareRecord, HoldsStartStopAndSumLittleEndian) {
    FirmwareRecord record;
    std::vector<std::uint8_t> image(100, 0xFF);
    record.add(image);
    const auto bytes = record.bytes();
    // Start 0x8000, stop 0x8000 + 100 = 0x8064, sum 100 * 0xFF = 25500 = 0x639C, each in four
    // bytes, low byte first.
    const std::array<std::uint8_t, 12> expected = {0x00, 0x80, 0x00, 0x00, 0x64, 0x80,
                                                   0x00, 0x00, 0x9C, 0x63, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace weaver
