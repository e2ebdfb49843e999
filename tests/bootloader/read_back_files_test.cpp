#include "bootloader/read_back_files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace weaver::boot {
namespace {

TEST(ReadBackFiles, NamesCarryTheTimeStampWithoutLeadingZeros) {
    const std::string stamp = readBackTimeStamp({2024, 3, 7, 9, 5, 2, 41});
    EXPECT_EQ(stamp, "20243795241");
    EXPECT_EQ(readBackTimeStamp({2026, 12, 5, 3, 4, 9, 7}), "20261253497");
    EXPECT_EQ(readBackTimeStamp({2026, 1, 15, 23, 59, 59, 999}), "2026115235959999");
    EXPECT_EQ(automaticFirmwareReadBack("/w/MASTER/raz40510.ova", stamp),
              "/w/MASTER/USB20243795241.b79");
    EXPECT_EQ(manualFirmwareReadBack("/app/master", "/app/master/Sim40xxx.sim", stamp),
              "/app/master/Sim40xxx20243795241.b79");
}

// The two updaters name the project's copy differently, each as it always has.
TEST(ReadBackFiles, ProjectCopyIsNamedAfterTheProjectFile) {
    EXPECT_EQ(
        automaticProjectReadBack("/w/p/bin/bank.bin", "20243795241", ProjectReadBackName::ParGen),
        "/w/p/bin/bank.binParGen_20243795241.b79");
    EXPECT_EQ(automaticProjectReadBack("/w/PROJECTS/P/bin/bank.bin", "123",
                                       ProjectReadBackName::BankBinParGen),
              "/w/PROJECTS/P/bin/bank.binbank.binParGen_123.b79");
}

TEST(ReadBackFiles, MasterFolderIsFoundInAnyLetterCase) {
    weaver::testing::TempDir folder;
    EXPECT_EQ(masterFolder(folder.path()), folder / "master");
    std::filesystem::create_directory(folder / "MASTER");
    EXPECT_EQ(masterFolder(folder.path()), folder / "MASTER");
}

TEST(Progress, PercentOfTheRange) {
    EXPECT_EQ(progressPercent(0x8000, 0x8000, 0x9000), 0);
    EXPECT_EQ(progressPercent(0x8040, 0x8000, 0x8000), 0);
    EXPECT_EQ(progressPercent(0x8040, 0x8000, 0x8064), 64);
    EXPECT_EQ(progressPercent(0x8080, 0x8000, 0x812C), 42);  // 128 / 300
    EXPECT_EQ(progressPercent(0x8080, 0x8000, 0x8064), 100);
    EXPECT_EQ(progressPercent(0x8180, 0x8000, 0x812C), 100);
    EXPECT_EQ(progressPercent(0x8080, 0x8000, 0x8000), 0);
    // An address before the start (a new range set while the bar still shows the old one)
    // shows an empty bar, never a full one.
    EXPECT_EQ(progressPercent(0x7FC0, 0x8000, 0x8064), 0);
    EXPECT_EQ(progressPercent(0, 0x068000, 0x068046), 0);
}

}  // namespace
}  // namespace weaver::boot
