#include "common/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>

#include "tests/support/file_size_limit.h"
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

// A second save of the same file must not take the first one's temporary away while it is
// being written; once its writer is gone, it is stale.
TEST(AtomicFile, KeepsATemporaryThatARunningSaveHolds) {
    TempDir folder;
    const auto live = folder / ".bank.bin.tmp424242";
    writeFile(live, "being written");
    const int fd = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(writeFileAtomically(folder / "bank.bin", "first"), "");
    EXPECT_EQ(readFile(live), "being written");
    close(fd);
    EXPECT_EQ(writeFileAtomically(folder / "bank.bin", "second"), "");
    EXPECT_FALSE(std::filesystem::exists(live));
    EXPECT_EQ(readFile(folder / "bank.bin"), "second");
}

// Whatever is in the way stays as it was, and no temporary is left beside it.
TEST(AtomicFile, RefusesTargetsThatAreNotRegularFiles) {
    TempDir folder;
    const auto fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto subfolder = folder / "folder";
    std::filesystem::create_directory(subfolder);
    const auto socketPath = folder / "socket";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A device node of the test's own (root only), so that a fault here never hits /dev.
    const auto device = folder / "null";
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const auto linkToDevice = folder / "link";
    std::filesystem::create_symlink("null", linkToDevice);
    const struct {
        std::filesystem::path target;
        const char* reason;
        bool (*stillThere)(const std::filesystem::path&);
    } cases[] = {
        {fifo, "it is a FIFO, not a regular file",
         [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
        {subfolder, "it is a folder, not a regular file",
         [](const std::filesystem::path& p) { return std::filesystem::is_directory(p); }},
        {socketPath, "it is a socket, not a regular file",
         [](const std::filesystem::path& p) { return std::filesystem::is_socket(p); }},
        {device, "it is a device, not a regular file",
         [](const std::filesystem::path& p) { return std::filesystem::is_character_file(p); }},
        {linkToDevice, "it is a device, not a regular file",
         [](const std::filesystem::path& p) {
             return std::filesystem::is_symlink(p) && std::filesystem::is_character_file(p);
         }},
    };
    for (const auto& refused : cases) {
        if (!haveDevice && std::string_view(refused.reason).find("device") != std::string::npos) {
            continue;
        }
        EXPECT_EQ(writeFileAtomically(refused.target, "x"), refused.reason) << refused.target;
        EXPECT_TRUE(refused.stillThere(refused.target)) << refused.target;
    }
    close(listening);
    EXPECT_EQ(entriesIn(folder.path()), haveDevice ? 5u : 4u);
}

// The link stays a link, and the file it leads to, through a chain of relative and absolute
// links or to a file that does not exist yet, gets the content.
TEST(AtomicFile, WritesThroughSymbolicLinks) {
    TempDir folder;
    std::filesystem::create_directory(folder / "real");
    writeFile(folder / "real" / "doc.xml", "old");
    std::filesystem::create_symlink("real/doc.xml", folder / "relative");
    std::filesystem::create_symlink(folder / "relative", folder / "absolute");
    std::filesystem::create_symlink("real/new.xml", folder / "dangling");

    EXPECT_EQ(writeFileAtomically(folder / "absolute", "through two links"), "");
    EXPECT_EQ(readFile(folder / "real" / "doc.xml"), "through two links");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "absolute"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "relative"));

    EXPECT_EQ(writeFileAtomically(folder / "dangling", "created"), "");
    EXPECT_EQ(readFile(folder / "real" / "new.xml"), "created");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling"));
    EXPECT_EQ(entriesIn(folder / "real"), 2u);

    std::filesystem::create_symlink("loop", folder / "loop");
    EXPECT_EQ(writeFileAtomically(folder / "loop", "x"), std::strerror(ELOOP));
}

// Any name the file system takes can be saved, and saved again, which clears the temporary a
// killed save of that name left; a name cut for its temporary stays whole UTF-8.
TEST(AtomicFile, SavesTheLongestNamesTheFileSystemTakes) {
    TempDir folder;
    const struct {
        std::string name;
        std::string staleTemporary;
    } cases[] = {
        {std::string(255, 'n'), "." + std::string(244, 'n') + ".tmp123456"},
        {std::string(243, 'a') + "\xC3\xA4" + std::string(10, 'b'),
         "." + std::string(243, 'a') + ".tmp123456"},
    };
    for (const auto& saved : cases) {
        ASSERT_EQ(saved.name.size(), 255u);
        const auto target = folder / saved.name;
        EXPECT_EQ(writeFileAtomically(target, "first"), "") << saved.staleTemporary;
        writeFile(folder / saved.staleTemporary, "killed");
        EXPECT_EQ(writeFileAtomically(target, "second"), "") << saved.staleTemporary;
        EXPECT_EQ(readFile(target), "second");
        EXPECT_FALSE(std::filesystem::exists(folder / saved.staleTemporary));
    }
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

// A set either goes in whole or not at all: when a later file cannot be written, the earlier
// ones are left as they were.
TEST(AtomicFileSet, FailedFileLeavesTheWholeSetAsItWas) {
    TempDir folder;
    writeFile(folder / "first.bin", "old first");
    writeFile(folder / "second.bin", "old second");
    {
        AtomicFileSet set;
        EXPECT_EQ(set.write(folder / "first.bin", "new first"), "");
        testing::FileSizeLimitZero noRoom;
        EXPECT_EQ(set.write(folder / "second.bin", "new second"), std::strerror(EFBIG));
    }
    EXPECT_EQ(readFile(folder / "first.bin"), "old first");
    EXPECT_EQ(readFile(folder / "second.bin"), "old second");
    EXPECT_EQ(entriesIn(folder.path()), 2u);

    AtomicFileSet set;
    EXPECT_EQ(set.write(folder / "first.bin", "new first"), "");
    EXPECT_EQ(set.write(folder / "second.bin", "new second"), "");
    EXPECT_EQ(readFile(folder / "first.bin"), "old first");
    EXPECT_FALSE(set.putInPlace().has_value());
    EXPECT_EQ(readFile(folder / "first.bin"), "new first");
    EXPECT_EQ(readFile(folder / "second.bin"), "new second");
    EXPECT_EQ(entriesIn(folder.path()), 2u);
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
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            writeFileAtomically(path, versions[1]);
            // The delay below counts from here: a sanitized fork can take longer than all of it.
            (void)!write(started[1], "s", 1);
            for (unsigned n = 0;; ++n) writeFileAtomically(path, versions[n % 2]);
        }
        close(started[1]);
        char ready = 0;
        ASSERT_EQ(read(started[0], &ready, 1), 1);
        close(started[0]);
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
