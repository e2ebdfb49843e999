#include "common/read_back_leftovers.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

TEST(ReadBackLeftovers, RemovesOnlyOldStampedCopiesOfTheGivenNames) {
    TempDir folder;
    std::filesystem::create_directories(folder / "MASTER");
    std::filesystem::create_directories(folder / "bin");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    struct Entry {
        std::filesystem::path path;
        bool old;
        bool removed;
    } entries[] = {
        {folder / "MASTER" / "USB2026121535959.b79", true, true},
        {folder / "bin" / "bank.binParGen_202612153595.b79", true, true},
        {folder / "MASTER" / "USB2026121535959.b79.keep", true, false},
        {folder / "MASTER" / "USB.b79", true, false},
        {folder / "MASTER" / "USBx1.b79", true, false},
        {folder / "MASTER" / "raz40510.ova", true, false},
        {folder / "bin" / "USB2026121535959.b79", true, false},   // not in a folder given
        {folder / "bin" / "bank.binParGen_1.b79", false, false},  // another updater's, running
    };
    for (const Entry& entry : entries) {
        writeFile(entry.path, "x");
        if (entry.old) std::filesystem::last_write_time(entry.path, old);
    }
    removeLeftoverReadBacks(
        {folder / "MASTER" / "USB.b79", folder / "bin" / "bank.binParGen_.b79"});
    for (const Entry& entry : entries) {
        EXPECT_EQ(std::filesystem::exists(entry.path), !entry.removed) << entry.path;
    }
}

}  // namespace
}  // namespace weaver
