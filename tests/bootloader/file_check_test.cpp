/*
 * Checks which files are accepted for a memory area and how a refusal is worded. The check yields
 * a fault, a size and a system reason, and the wording function joins these with the area's limits
 * into one sentence. The same structure is therefore filled from real files in the first test and
 * by hand in the second.
 */
#include "bootloader/file_check.h"

#include <gtest/gtest.h>

#include "bootloader/cause_text.h"
#include "tests/support/temp_dir.h"

namespace weaver::boot {
namespace {

using weaver::testing::TempDir;
using weaver::testing::writeFile;

constexpr MemoryArea kArea{kProgramMemory, 0x8000, 0x100};

TEST(FileCheck, TakesOnlyAReadableFileThatLeavesTheNextAreaAlone) {
    TempDir folder;
    writeFile(folder / "one.bin", "x");
    writeFile(folder / "largest.bin", std::string(0xFF, 'x'));
    writeFile(folder / "area.bin", std::string(0x100, 'x'));
    writeFile(folder / "empty.bin", "");
    struct Case {
        std::filesystem::path file;
        FileFault fault;
        std::uintmax_t size;
    };
    const Case cases[] = {
        {folder / "one.bin", FileFault::None, 1},
        // the block loop's last block then ends at start + 0xFF
        {folder / "largest.bin", FileFault::None, 0xFF},
        // its last block would begin at start + 0x100, in the next area
        {folder / "area.bin", FileFault::TooLarge, 0x100},
        {folder / "empty.bin", FileFault::Empty, 0},
        {folder.path(), FileFault::Unreadable, 0},
        {folder / "missing.bin", FileFault::Unreadable, 0},
    };
    for (const Case& c : cases) {
        const FileCheck check = checkFileForArea(c.file, kArea);
        EXPECT_EQ(check.fault, c.fault) << c.file;
        // The size is filled in for a file that is too large as well: area.bin gives 0x100, which
        // the refusal text needs.
        EXPECT_EQ(check.size, c.size) << c.file;
        // Compares two booleans: a system reason is present exactly when the file is unreadable,
        // and a folder counts as unreadable.
        EXPECT_EQ(check.systemReason.empty(), c.fault != FileFault::Unreadable) << c.file;
    }
}

TEST(FileCheck, ItsReasonNamesTheFileTheFaultAndTheLimit) {
    // The limit in the text is one byte less than the area's length, so 65536 bytes miss the
    // project area by a single byte.
    EXPECT_EQ(fileRefusedText("project", "/p/bank.bin", {FileFault::TooLarge, 65536, {}},
                              kProgramSections[kProjectSection]),
              "project file \"/p/bank.bin\" is too large: 65536 bytes; the project area takes at "
              "most 65535 bytes");
    EXPECT_EQ(fileRefusedText("firmware", "/m/raz40510.ova", {FileFault::Empty, 0, {}},
                              kProgramSections[kFirmwareSection]),
              "firmware file \"/m/raz40510.ova\" is empty; the firmware area takes 1 to 114687 "
              "bytes");
    EXPECT_EQ(fileRefusedText("firmware", "/m/raz40510.ova",
                              {FileFault::Unreadable, 0, "it is a folder"}, kArea),
              "firmware file \"/m/raz40510.ova\" cannot be read: it is a folder");
}

}  // namespace
}  // namespace weaver::boot
