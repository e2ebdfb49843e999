// The service mode's logic against a model of the boot loader: what it reads, what it never
// sends, and what a technician is told.
#include "usb_updater/service_session.h"

#include <gtest/gtest.h>

#include "common/build_settings.h"
#include "common/writer_lock.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/temp_dir.h"
#include "tests/usb_updater/fake_boot_loader.h"

namespace weaver::usb {
namespace {

namespace fs = std::filesystem;
using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;
using weaver::testing::readFile;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

// The device model and the session get the same value, so a test sees an accepted code unless it
// sets another one.
constexpr std::uint32_t kExpected = build::kExpectedProtectionCode;

// Joins a session to the modelled boot loader over a fake link. The members' order matters: the
// session refers to the link, the clocks and onMessages, so it is declared after them and
// destroyed before them.
struct Service : ::testing::Test {
    FakeSerialLink link;
    testing::FakeBootLoader device{link};
    FakeClock workerClock;
    FakeClock waitClock;
    TempDir folder;
    std::function<void()> onMessages;
    ServiceSession session{link,
                           workerClock,
                           waitClock,
                           [](const std::string&) { return true; },
                           [] { return std::string("7"); },
                           [this] {
                               // A test may set or clear onMessages at any time, because the
                               // session calls this lambda and the lambda looks at the member
                               // anew. Calling an empty std::function would throw.
                               if (onMessages) onMessages();
                           },
                           kExpected};

    void SetUp() override {
        device.inBootLoader = true;
        // i * 7 alone would repeat every 256 bytes; with i / 253 added, byte 0 is 0 and byte 256
        // is 1. Reads from a wrong block are thus noticed.
        for (std::size_t i = 0; i < device.programMemory.size(); ++i)
            device.programMemory[i] = static_cast<std::uint8_t>(i * 7 + i / 253);
        // Comes after the fill, which would otherwise overwrite the code.
        device.setProtectionCode(kExpected);
        ASSERT_TRUE(session.open("/dev/fake-usb").ok);
    }

    // Returns a copy of the device's bytes; address + size must not pass the end of programMemory.
    std::string memory(std::uint32_t address, std::size_t size) const {
        return {device.programMemory.begin() + address,
                device.programMemory.begin() + address + size};
    }
    // Every command but reads and the reset: what could change the device.
    std::vector<std::string> changingCommands() const {
        std::vector<std::string> found;
        for (const std::string& command : device.commands) {
            // The command code stands at characters 8 and 9: 00068080020080 has 02, a write, and
            // is reported. Codes 03 and 41 are let through. A line too short to hold a header is
            // reported as well, unless it is the one known text, so an unexpected command cannot
            // slip past.
            const bool harmless = command == "GO_TO_BOOTO" ||
                                  (command.size() >= 14 &&
                                   (command.substr(8, 2) == "03" || command.substr(8, 2) == "41"));
            if (!harmless) found.push_back(command);
        }
        return found;
    }
    // Searches the folder and its subfolders for the two kinds of working file, the .b79 read-back
    // of a compare and the .part file of a save.
    bool readBackLeft() const {
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            if (entry.path().extension() == ".b79" || entry.path().extension() == ".part")
                return true;
        return false;
    }
};

TEST_F(Service, SavesExactlyEachAreaAndReadsNothingBeyondIt) {
    const struct {
        ServiceArea area;
        std::uint32_t start;
        std::uint32_t length;
        const char* name;
    } cases[] = {{ServiceArea::Firmware, 0x008000, 0x1C000, "the firmware area"},
                 {ServiceArea::Configuration, 0x068000, 0x10000, "the configuration area"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each area, so that the highest address found below belongs to this save.
        device.commands.clear();
        const fs::path file = folder / "saved.bin";
        const ServiceReport report = session.saveArea(c.area, file);
        EXPECT_TRUE(report.ok) << report.text;
        EXPECT_EQ(report.text, "Saved " + std::string(c.name) + " (" + std::to_string(c.length) +
                                   " bytes) to " + file.string());
        EXPECT_TRUE(readFile(file) == memory(c.start, c.length));
        EXPECT_EQ(session.progress(), 100);
        std::uint32_t last = 0;
        for (const std::string& command : device.commands)
            last = std::max(
                last, static_cast<std::uint32_t>(std::stoul(command.substr(2, 6), nullptr, 16)));
        // The last block must end exactly at the area's end. For the configuration that is
        // 0x077F80, so the block with the protection code at 0x078000 is not read.
        EXPECT_EQ(last, c.start + c.length - 128);
    }
    EXPECT_TRUE(changingCommands().empty());
    EXPECT_FALSE(readBackLeft());
}

TEST_F(Service, AFailedOrCancelledSaveLeavesTheFileThatWasThere) {
    const fs::path file = folder / "saved.bin";
    writeFile(file, "kept");

    // Loses each answer for one block in the middle of the area, 0x2000 bytes after its start, so
    // the save fails when part of the data has already arrived.
    device.dropAnswer = [](const std::string& command) { return command.substr(2, 6) == "06A000"; };
    ServiceReport report = session.saveArea(ServiceArea::Configuration, file);
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.text, "Error: no answer for the block at 0x06A000");
    // The old content survives because a save collects its data in a .part file beside the target
    // and does not touch the target until it is complete.
    EXPECT_EQ(readFile(file), "kept");
    EXPECT_FALSE(readBackLeft());

    // cancelled while the device holds the answer for the block at 0x00A000
    std::atomic<bool> cancelled{false};
    device.dropAnswer = testing::holdAnswerAt("00A000", cancelled);
    int progressSeen = 0;
    onMessages = [&] {
        progressSeen = session.progress();
        // Waits for progress above 0, so the cancel hits a save that is under way. The second
        // condition keeps it to one cancel.
        if (progressSeen > 0 && !cancelled) {
            session.cancel();
            // Set after session.cancel(), so the held answer is let go when the cancellation is
            // already in place.
            cancelled = true;
        }
    };
    report = session.saveArea(ServiceArea::Firmware, file);
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.text, "Cancelled");
    EXPECT_GT(progressSeen, 0);
    // The held block ends at 0xA080: 0x2080 of 0x1C000 bytes, 7 percent in whole numbers. A higher
    // figure would mean that reading went on after the cancel.
    EXPECT_LE(progressSeen, (0xA080 - 0x8000) * 100 / 0x1C000) << "ended near the held block";
    EXPECT_EQ(readFile(file), "kept");
    EXPECT_FALSE(readBackLeft());

    // the next operation is not cancelled by the one before
    onMessages = nullptr;
    // Both hooks refer to local variables of this test, and the device must answer normally for
    // the last save.
    device.dropAnswer = nullptr;
    EXPECT_TRUE(session.saveArea(ServiceArea::Configuration, file).ok);
}

// What a killed save or compare left beside a file goes with the next one there; a partial file
// that another service window is saving into right now is neither used nor removed.
TEST_F(Service, RemovesWhatAKilledRunLeftAndKeepsWhatAnotherIsWriting) {
    const fs::path file = folder / "saved.bin";
    const fs::path part = folder / "saved.bin.part";
    {
        // Lives in its own block, so the lock is given up at the closing brace and the next save
        // can take the .part file.
        WriterLock otherWindow;
        ASSERT_TRUE(otherWindow.take(part));
        const ServiceReport report = session.saveArea(ServiceArea::Configuration, file);
        EXPECT_FALSE(report.ok);
        EXPECT_EQ(report.text, "Error: " + part.string() + " is being written by another program");
        EXPECT_TRUE(fs::exists(part));
        EXPECT_FALSE(fs::exists(file));
    }
    // The same .part path is now free, so the save goes through, and the check at the end finds no
    // working file left.
    EXPECT_TRUE(session.saveArea(ServiceArea::Configuration, file).ok);
    EXPECT_EQ(readFile(file), memory(0x068000, 0x10000));

    // Has the ending of a compare's read-back and lies in the folder of the compared file, where
    // the next compare clears up.
    writeFile(folder / "USB2026121535959.b79", "left by a killed compare");
    EXPECT_TRUE(session.compare(ServiceArea::Configuration, file).ok);
    EXPECT_FALSE(readBackLeft());
}

TEST_F(Service, ComparesAFileWithTheStartOfAnArea) {
    const fs::path file = folder / "image.bin";
    const std::string matching = memory(0x068000, 3000);
    std::string differing = matching;
    // Changes the last of 3000 bytes, which lies in a block the file fills only in part (23 * 128
    // = 2944). A comparison of whole blocks alone would miss it.
    differing[2999] ^= 1;
    const struct {
        const char* name;
        // An optional keeps an empty file apart from a missing one, as the two have different
        // messages.
        std::optional<std::string> content;  // nothing: no file
        ServiceArea area;
        bool ok;
        std::string text;
    } cases[] = {
        {"equal", matching, ServiceArea::Configuration, true,
         "Equal: " + file.string() + " matches the configuration area"},
        {"last byte differs", differing, ServiceArea::Configuration, false,
         "Different: " + file.string() + " does not match the configuration area"},
        {"another area", matching, ServiceArea::Firmware, false,
         "Different: " + file.string() + " does not match the firmware area"},
        {"empty", std::string(), ServiceArea::Firmware, false,
         "Error: " + file.string() + " is empty"},
        {"too large", std::string(0x10001, 'x'), ServiceArea::Configuration, false,
         "Error: " + file.string() + " (65537 bytes) is larger than the configuration area " +
             "(65536 bytes)"},
        {"missing", std::nullopt, ServiceArea::Firmware, false,
         "Error: " + file.string() + " cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use one path; without the removal the "missing" case would find the file of
        // the case before.
        fs::remove(file);
        if (c.content) writeFile(file, *c.content);
        device.commands.clear();
        const ServiceReport report = session.compare(c.area, file);
        EXPECT_EQ(report.ok, c.ok);
        EXPECT_EQ(report.text, c.text);
        EXPECT_FALSE(readBackLeft());
        // Errors about the file are found before anything is sent, so no area is read for a
        // comparison that cannot take place.
        if (c.text.starts_with("Error")) {
            EXPECT_TRUE(device.commands.empty());
        }
    }
    EXPECT_TRUE(changingCommands().empty());
}

TEST_F(Service, EntersAndLeavesTheBootLoaderAndReadsTheProtectionCode) {
    // Outside its boot loader the device leaves the read unanswered, and the text must say so
    // instead of showing a code.
    device.inBootLoader = false;
    EXPECT_EQ(session.readProtection().text,
              "The device does not answer: is it in its boot loader?");

    ServiceReport report = session.enterBootLoader();
    EXPECT_TRUE(report.ok);
    EXPECT_TRUE(device.inBootLoader);
    // Exactly enough for 0x, eight digits and the closing zero.
    char code[11];
    std::snprintf(code, sizeof code, "0x%08X", kExpected);
    EXPECT_EQ(report.text, "In the boot loader. Protection code " + std::string(code) +
                               ", accepted by the updaters");

    // A zero that was really read is reported as a refused code, and must not be confused with a
    // device that gives no answer.
    device.setProtectionCode(0);
    EXPECT_EQ(session.readProtection().text, "Protection code 0x00000000, refused by the updaters");

    EXPECT_TRUE(session.leaveBootLoader().ok);
    EXPECT_EQ(device.resets, 1);
    // Leaving is the header-only command with code 41, which the model counts as a reset.
    EXPECT_EQ(device.commands.back(), "00000000410000");
    EXPECT_TRUE(changingCommands().empty());
}

// Does without the fixture, whose SetUp requires that opening the port succeeds.
TEST(ServicePort, SaysWhyAPortCannotBeOpenedAndSendsNothing) {
    FakeSerialLink link;
    link.refuseOpen = true;
    FakeClock workerClock;
    FakeClock waitClock;
    // The message callback is null here: a session can be built without one.
    ServiceSession session(
        link, workerClock, waitClock, [](const std::string&) { return true; },
        [] { return std::string("7"); }, nullptr, kExpected);
    const ServiceReport report = session.open("/dev/absent");
    EXPECT_FALSE(report.ok);
    // The text after the last colon is the link's own reason, passed on to the technician.
    EXPECT_EQ(report.text, "Error: the port /dev/absent cannot be opened: refused by the test");
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.readProtection().text, "Error: no port is open");
    // With no port open, an operation ends with this message before it reaches the link, as the
    // empty list of written lines confirms.
    EXPECT_EQ(session.saveArea(ServiceArea::Firmware, "unused.bin").text, "Error: no port is open");
    EXPECT_TRUE(link.written.empty());
}

}  // namespace
}  // namespace weaver::usb
