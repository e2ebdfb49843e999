/*
 * Checks how read-back files are named, which master folder is chosen and how progress becomes a
 * percentage. The names are compared whole, so a change in padding, suffix or folder shows up.
 */
#include "can_updater/read_back_files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "can_updater/tusb_can.h"

namespace weaver::can {
namespace {

TEST(ReadBackFiles, NamesCarryTheTimeStampWithoutLeadingZeros) {
    // Seven fields joined unpadded: 2024, 3, 7, 9, 5, 2, 41 give 20243795241.
    const std::string stamp = readBackTimeStamp({2024, 3, 7, 9, 5, 2, 41});
    EXPECT_EQ(stamp, "20243795241");
    EXPECT_EQ(automaticFirmwareReadBack("/w/MASTER/raz40510.ova", stamp),
              "/w/MASTER/USB20243795241.b79");
    EXPECT_EQ(automaticProjectReadBack("/w/p/bin/bank.bin", stamp),
              "/w/p/bin/bank.binParGen_20243795241.b79");
    EXPECT_EQ(manualFirmwareReadBack("/app/master", "/app/master/Sim40xxx.sim", stamp),
              "/app/master/Sim40xxx20243795241.b79");
}

TEST(ReadBackFiles, MasterFolderIsFoundInAnyLetterCase) {
    weaver::testing::TempDir folder;
    // With no such folder yet, the lower-case name is the answer.
    EXPECT_EQ(masterFolder(folder.path()), folder / "master");
    std::filesystem::create_directory(folder / "MASTER");
    EXPECT_EQ(masterFolder(folder.path()), folder / "MASTER");
}

TEST(Progress, PercentOfTheRange) {
    EXPECT_EQ(progressPercent(0x8000, 0x8000, 0x9000), 0);
    // An empty range gives 0, not a division by zero.
    EXPECT_EQ(progressPercent(0x8040, 0x8000, 0x8000), 0);
    // 0x40 of 0x64 bytes is 64 of 100.
    EXPECT_EQ(progressPercent(0x8040, 0x8000, 0x8064), 64);
    // 128 of 100 bytes is held at 100.
    EXPECT_EQ(progressPercent(0x8080, 0x8000, 0x8064), 100);
}

}  // namespace
}  // namespace weaver::can
