#include "common/read_back_leftovers.h"

#include <gtest/gtest.h>

#include "common/writer_lock.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

// A leftover is known by its writer being gone, not by its age: one just left by a killed run goes,
// one that a running updater still writes stays.
TEST(ReadBackLeftovers, RemovesStampedCopiesOfTheGivenNamesWhoseWriterIsGone) {
    TempDir folder;
    std::filesystem::create_directories(folder / "MASTER");
    std::filesystem::create_directories(folder / "bin");
    struct Entry {
        std::filesystem::path path;
        bool removed;
    } entries[] = {
        {folder / "MASTER" / "USB2026121535959.b79", true},
        {folder / "bin" / "bank.binParGen_202612153595.b79", true},
        {folder / "MASTER" / "USB2026121535959.b79.keep", false},
        {folder / "MASTER" / "USB.b79", false},
        {folder / "MASTER" / "USBx1.b79", false},
        {folder / "MASTER" / "raz40510.ova", false},
        {folder / "bin" / "USB2026121535959.b79", false},  // not in a folder given
        {folder / "bin" / "bank.binParGen_1.b79", false},  // another updater's, running
    };
    for (const Entry& entry : entries) writeFile(entry.path, "x");
    WriterLock running;
    ASSERT_TRUE(running.take(folder / "bin" / "bank.binParGen_1.b79"));
    removeLeftoverReadBacks(
        {folder / "MASTER" / "USB.b79", folder / "bin" / "bank.binParGen_.b79"});
    for (const Entry& entry : entries) {
        EXPECT_EQ(std::filesystem::exists(entry.path), !entry.removed) << entry.path;
    }
}

}  // namespace
}  // namespace weaver
