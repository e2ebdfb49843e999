// The service mode on a real pseudo-terminal, with the simulated device behind it.
#include <gtest/gtest.h>

#include <memory>

#include "common/build_settings.h"
#include "common/clock.h"
#include "common/posix_serial_link.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "usb_updater/service_session.h"

namespace weaver::usb {
namespace {

namespace fs = std::filesystem;
using weaver::testing::ChildProcess;
using weaver::testing::firstLineOf;
using weaver::testing::programFolder;
using weaver::testing::readFile;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

// The search goes on one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

TEST(ServiceOnAPseudoTerminal, SavesComparesAndWritesNothing) {
    TempDir folder;
    // a configuration image in the device's memory file, 0xFF everywhere else
    std::string memory(512 * 1024, '\xFF');
    std::string image(5000, '\0');
    // The i / 97 term breaks the 256-byte period that i * 13 alone would have: byte 0 is 0 and
    // byte 256 is 2. A block read from the wrong place therefore does not match by accident.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + i / 97);
    // The replaced range and the image have the same length, so the memory stays at 512 KiB and
    // later addresses do not shift.
    memory.replace(0x068000, image.size(), image);
    writeFile(folder / "memory.bin", memory);
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", build::kExpectedProtectionCode);
    ChildProcess simulator(
        programFolder() / "weaver-devsim",
        {"usb", "--memory", (folder / "memory.bin").string(), "--protection", code}, {},
        folder / "devsim.out", folder / "devsim.err");
    const auto port = firstLineOf(folder / "devsim.out", 10);
    ASSERT_TRUE(port) << readFile(folder / "devsim.err");
    // as the simulator holds it, its protection code put in
    const std::string memoryBefore = readFile(folder / "memory.bin");

    PosixSerialLink link;
    SystemClock workerClock;
    SystemClock waitClock;
    int messageCalls = 0;
    ServiceSession session(
        link, workerClock, waitClock, [](const std::string&) { return true; },
        [] { return std::string("1"); }, [&] { ++messageCalls; }, build::kExpectedProtectionCode);
    ASSERT_TRUE(session.open(*port).ok);
    const ServiceReport entered = session.enterBootLoader();
    ASSERT_TRUE(entered.ok) << entered.text;
    // Entering the boot loader also reads the protection code. It is accepted because the
    // simulator was started with the value the session expects.
    EXPECT_NE(entered.text.find("accepted by the updaters"), std::string::npos) << entered.text;

    const fs::path saved = folder / "saved" / "configuration.bin";
    fs::create_directories(saved.parent_path());
    const ServiceReport save = session.saveArea(ServiceArea::Configuration, saved);
    ASSERT_TRUE(save.ok) << save.text;
    // The whole 64 KiB area is saved, with 0xFF after the 5000 image bytes. It ends at 0x078000,
    // just before the protection code, so the text built above is still the right reference
    // although the simulator has put its code in.
    EXPECT_TRUE(readFile(saved) == memory.substr(0x068000, 0x10000));
    EXPECT_GT(messageCalls, 0);

    writeFile(folder / "image.bin", image);
    // The file is shorter than the area: the comparison covers the file's 5000 bytes and ignores
    // what follows them.
    EXPECT_TRUE(session.compare(ServiceArea::Configuration, folder / "image.bin").ok);
    // Flips a single bit inside the image, the smallest difference there can be.
    image[4000] ^= 0x10;
    writeFile(folder / "image.bin", image);
    const ServiceReport different =
        session.compare(ServiceArea::Configuration, folder / "image.bin");
    EXPECT_FALSE(different.ok);
    EXPECT_TRUE(different.text.starts_with("Different: ")) << different.text;

    EXPECT_TRUE(session.leaveBootLoader().ok);
    simulator.stop();
    const std::string log = readFile(folder / "devsim.out");
    // Shows that the log does record reads in this wording, so the zero counts for writes and
    // erases below do not come from an empty log.
    EXPECT_GT(count(log, "boot loader: read 00:068000"), 0) << log.substr(0, 2000);
    EXPECT_EQ(count(log, "boot loader: leave the boot loader"), 1);
    EXPECT_EQ(count(log, "boot loader: write"), 0);
    EXPECT_EQ(count(log, "erase"), 0);
    // Compared with the snapshot taken after the simulator started, since the protection code had
    // changed the file by then.
    EXPECT_TRUE(readFile(folder / "memory.bin") == memoryBefore) << "the device's memory changed";
}

}  // namespace
}  // namespace weaver::usb
