#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

mode_t permissionsOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0);
    return status.st_mode & 07777;
}

TEST(AtomicFile, KeepsTheModeOfTheFileItReplaces) {
    TempDir folder;
    for (const mode_t mode : {0444, 0640, 0755}) {
        const auto path = folder / "doc.xml";
        writeFile(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        EXPECT_EQ(writeFileAtomically(path, "new"), "");
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(permissionsOf(path), mode) << std::oct << mode;
    }
    // A new file gets what any new file gets: 0666 less the umask.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(writeFileAtomically(folder / "fresh.xml", "x"), "");
    EXPECT_EQ(permissionsOf(folder / "fresh.xml"), 0666 & ~mask);
}

TEST(AtomicFile, RemovesOnlyTheStaleTemporariesOfItsOwnTarget) {
    TempDir folder;
    writeFile(folder / ".bank.bin.tmp123456", "left by a killed save");
    writeFile(folder / ".bank.bin.tmp7", "");
    writeFile(folder / ".other.bin.tmp1", "another target's");
    writeFile(folder / "bank.bin.tmp1", "not hidden: not ours");
    EXPECT_EQ(writeFileAtomically(folder / "bank.bin", "image"), "");
    EXPECT_FALSE(std::filesystem::exists(folder / ".bank.bin.tmp123456"));
    EXPECT_FALSE(std::filesystem::exists(folder / ".bank.bin.tmp7"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".other.bin.tmp1"));
    EXPECT_TRUE(std::filesystem::exists(folder / "bank.bin.tmp1"));
    EXPECT_EQ(entriesIn(folder.path()), 3u);
}

TEST(AtomicFile, FailureNamesTheCause) {
    TempDir folder;
    EXPECT_EQ(writeFileAtomically(folder / "missing" / "doc.xml", "x"),
              "No such file or directory");
}

// A save killed at any moment leaves the old file or the new one, whole; the next save clears
// whatever temporary the killed one left.
TEST(AtomicFile, SaveKilledAtRandomLeavesAWholeFile) {
    TempDir folder;
    const auto path = folder / "bank.bin";
    const std::string versions[2] = {std::string(300000, 'a'), std::string(200000, 'b')};
    ASSERT_EQ(writeFileAtomically(path, versions[0]), "");
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int killedMidway = 0;
    for (int run = 0; run < 100; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned n = 0;; ++n) writeFileAtomically(path, versions[n % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string content = readFile(path);
        ASSERT_TRUE(content == versions[0] || content == versions[1])
            << "run " << run << ": " << content.size() << " bytes";
        if (entriesIn(folder.path()) > 1) ++killedMidway;
    }
    // The kills must land inside saves, or this shows nothing.
    EXPECT_GT(killedMidway, 10);
    ASSERT_EQ(writeFileAtomically(path, "after"), "");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

}  // namespace
}  // namespace weaver
