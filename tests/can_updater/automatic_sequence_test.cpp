/*
 * Runs the automatic update sequence from its command-line words to its final status, against a
 * simulated device and without a real port or real waiting. Each test shapes the device, the link
 * or the files in the temporary folder, then hands an argument list to runAutomaticSequence. The
 * sequence calls back into FakeHost, which gives it a real TUSB_CAN on the shared fake link and
 * records the status lines and causes. The tests then compare those records with the commands the
 * device received and the bytes left in its memory. That shows both what the user is told and
 * whether the device ended in its application or its boot loader.
 */
#include "can_updater/automatic_sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "common/build_settings.h"
#include "common/status_lines.h"
#include "tests/can_updater/fake_can_device.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/temp_dir.h"

namespace weaver::can {
namespace {

using weaver::testing::FakeCanDevice;
using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;
using weaver::testing::readFile;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

constexpr std::uint32_t kExpected = build::kExpectedProtectionCode;

// The device keeps its protection code most significant byte first.
void storeProtectionCode(FakeCanDevice& device, std::uint32_t code) {
    // The shift falls from 24 to 0, so a code of 0x00040510 is stored as 00 04 05 10 from 0x078000
    // upwards.
    for (int i = 0; i < 4; ++i)
        device.memory[0x078000 + i] = static_cast<std::uint8_t>(code >> (24 - 8 * i));
}

// Runs the worker on the sequence's own thread, so every step is deterministic.
class FakeHost final : public SequenceHost {
public:
    explicit FakeHost(FakeSerialLink& link, FakeClock& clock) : link_(link), clock_(clock) {}

    // Joins the three status texts into one string, so a test can compare the whole display at
    // once.
    void showStatus(int init, int firmware, int project) override {
        const std::string line = std::string(statusLook(StatusLine::Init, init).text) + " | " +
                                 std::string(statusLook(StatusLine::Firmware, firmware).text) +
                                 " | " + std::string(statusLook(StatusLine::Project, project).text);
        // A repeated line is dropped only when it equals the one just before it. The list
        // therefore holds the changes of the display, and back() is what the user is left with.
        if (shown.empty() || shown.back() != line) shown.push_back(line);
    }
    void showCause(StatusLine line, const std::string& text) override {
        causes.push_back(std::string(statusLineName(line)) + ": " + text);
    }
    // The port name must be set before init_USB, which opens that port. The host keeps ownership
    // of the worker; the returned pointer is valid until the next connect replaces it or the host
    // is destroyed. A null result tells the sequence that the port did not open.
    TUSB_CAN* connectAdapter(const std::string& port) override {
        worker = std::make_unique<TUSB_CAN>(link_, clock_);
        worker->Com_Port = port;
        worker->init_USB();
        return worker->res_connessione == 1 ? worker.get() : nullptr;
    }
    // Waiting is handed to the fake clock that the worker also uses, so both see the same time.
    void pause(std::uint32_t milliseconds) override { clock_.sleepMs(milliseconds); }
    // connectAdapter calls init_USB and not Start, so no thread runs the passes. This loop has to
    // do it, or the operation just started would never finish.
    void waitForWorker(TUSB_CAN& busy) override {
        while (busy.busy()) busy.runPass();
    }
    void resetProgress() override {}
    void progressStarted() override { ++progressStarts; }
    std::string readBackStamp() override { return "20243795241"; }

    // Not cleared between runs, so in a test with several runs front() belongs to the first and
    // back() to the latest.
    std::vector<std::string> shown;
    std::vector<std::string> causes;  // as "FIRMWARE: ..."
    std::unique_ptr<TUSB_CAN> worker;
    int progressStarts = 0;

private:
    // Both references must outlive the host; the fixture declares the link and the clock before it
    // for that reason.
    FakeSerialLink& link_;
    FakeClock& clock_;
};

class SequenceTest : public ::testing::Test {
protected:
    // Sets up the case in which everything succeeds: an accepted protection code and both files
    // present. With blocks of 64 bytes the 150-byte firmware takes three blocks (64 + 64 + 22) and
    // the 70-byte project takes two (64 + 6), so both end in a partly filled block. Tests change
    // one thing from here.
    SequenceTest() {
        storeProtectionCode(device, kExpected);
        firmware = std::string(150, '\x5A');
        firmware[3] = 7;
        project = std::string(70, '\x33');
        writeFile(folder / "MASTER" / "raz40510.ova", firmware);
        writeFile(folder / "p" / "bin" / "bank.bin", project);
    }

    // The four words stand for firmware write, firmware read-back, project write and project
    // read-back, in that order, with NO for a step not wanted. They go between the port and bit
    // rate index and the two file paths, which are passed even when unused. Index 8 is 250 Kbit/s.
    SequenceResult run(const std::vector<std::string>& words) {
        std::vector<std::string> arguments = {"ttyUSB0", "8"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        arguments.push_back((folder / "MASTER" / "raz40510.ova").string());
        arguments.push_back((folder / "p" / "bin" / "bank.bin").string());
        return runAutomaticSequence(boot::parseUpdaterArguments(boot::UpdaterLink::Can, arguments),
                                    host, kExpected);
    }

    std::string memory(std::uint32_t address, std::size_t size) {
        return std::string(device.memory.begin() + address, device.memory.begin() + address + size);
    }
    // Looks at the last command only, so it also proves that nothing was sent after the jump to
    // the application. The emptiness check comes first because back() on an empty vector is
    // undefined.
    bool wentToApplication() {
        return !device.commands.empty() && device.commands.back() == "00000000410000";
    }
    // Counts the direct entries of the folder, which is enough to notice a read-back copy left
    // beside the original.
    std::size_t filesIn(const std::filesystem::path& path) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                      std::filesystem::directory_iterator()));
    }

    // Members are built in this order and destroyed in reverse. The device and the host take the
    // link and the clock by reference, so these two must come first.
    FakeSerialLink link;
    FakeClock clock;
    FakeCanDevice device{link};
    FakeHost host{link, clock};
    TempDir folder;
    std::string firmware;
    std::string project;
};

TEST_F(SequenceTest, EverythingWrittenVerifiedAndBackToTheApplication) {
    const SequenceResult result = run({"FW", "FR", "PW", "PR"});
    EXPECT_TRUE(result.allOk);
    EXPECT_EQ(memory(0x8000, 150), firmware);
    EXPECT_EQ(memory(0x68000, 70), project);
    // The second word of the firmware record is the address just past the image: 0x8000 + 150 =
    // 0x8096, without the padding of the last block.
    EXPECT_EQ(device.get32LittleEndian(0x078104), 0x8000u + 150);
    EXPECT_TRUE(wentToApplication());
    EXPECT_EQ(host.shown.back(), "OK | OK | OK");
    // Lines of requested parts start as "Waiting..."; a part that was not requested shows "Not
    // Used" in the other tests.
    EXPECT_EQ(host.shown.front(), "Waiting... | Waiting... | Waiting...");
    EXPECT_EQ(filesIn(folder / "MASTER"), 1u) << "the read-back copy is deleted";
    EXPECT_EQ(filesIn(folder / "p" / "bin"), 1u);
}

TEST_F(SequenceTest, ReadBackWithoutWriteIsIgnoredAndProjectAloneIsVerified) {
    // FR without FW has no image to compare with, so the firmware counts as not requested.
    const SequenceResult result = run({"NO", "FR", "PW", "PR"});
    EXPECT_TRUE(result.allOk);
    EXPECT_EQ(memory(0x8000, 4), std::string(4, '\xFF')) << "firmware untouched";
    EXPECT_EQ(result.firmware, 0);
    EXPECT_EQ(host.shown.back(), "OK | Not Used | OK");
    EXPECT_TRUE(wentToApplication());
    // A command text starts with eight address digits. Characters 2 to 7 are the low six of them,
    // so this rules out a read as well as a write of the first firmware block.
    for (const auto& command : device.commands) EXPECT_NE(command.substr(2, 6), "008000");
}

// A verified firmware and a missing firmware file (the old one untouched) both end in the
// application.
TEST_F(SequenceTest, FirmwareAloneAndAMissingFirmwareFileEndInTheApplication) {
    // The same ending is expected with and without the read-back: a write that was acknowledged is
    // enough when no verification was asked for.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"FW", "NO", "NO", "NO"}, {"FW", "FR", "NO", "NO"}}) {
        // The commands of the previous run end with the same jump, so they must go before
        // wentToApplication can speak for this run.
        device.commands.clear();
        EXPECT_TRUE(run(words).allOk);
        EXPECT_EQ(host.shown.back(), "OK | OK | Not Used");
        EXPECT_TRUE(wentToApplication());
        EXPECT_FALSE(device.inBoot);
    }

    std::filesystem::remove(folder / "MASTER" / "raz40510.ova");
    device.commands.clear();
    const SequenceResult missing = run({"FW", "NO", "NO", "NO"});
    EXPECT_FALSE(missing.allOk);
    EXPECT_EQ(host.shown.back(), "OK | File Firmware not found | Not Used");
    EXPECT_TRUE(wentToApplication());
}

// The project file exists and is requested, yet its line stays at "Waiting...": a failed firmware
// step ends the sequence before the project. The device still returns to its application, since
// its old firmware was not touched.
TEST_F(SequenceTest, MissingFirmwareSkipsTheProject) {
    std::filesystem::remove(folder / "MASTER" / "raz40510.ova");
    const SequenceResult result = run({"FW", "FR", "PW", "PR"});
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(host.shown.back(), "OK | File Firmware not found | Waiting...");
    EXPECT_EQ(memory(0x68000, 4), std::string(4, '\xFF'));
    EXPECT_TRUE(wentToApplication());
}

TEST_F(SequenceTest, RefusedProtectionWritesNothing) {
    // The XOR with a nonzero constant gives a code that differs from the expected one whatever the
    // build settings hold.
    storeProtectionCode(device, kExpected ^ 0x12345678);
    const SequenceResult result = run({"FW", "FR", "PW", "PR"});
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(host.shown.back(), "PROTECTION | PROTECTION | PROTECTION");
    EXPECT_EQ(device.commands.size(), 2u) << "the boot check and the protection read only";
    EXPECT_TRUE(device.inBoot) << "the device is left as it is";
}

TEST_F(SequenceTest, ProtectionZeroIsAccepted) {
    // Zero has the same bytes in either order, so the little-endian helper serves here although
    // the code is kept most significant byte first.
    device.put32LittleEndian(0x078000, 0);
    EXPECT_TRUE(run({"NO", "NO", "PW", "NO"}).allOk);
    EXPECT_TRUE(protectionAccepted(kExpected, kExpected));
    EXPECT_FALSE(protectionAccepted(0xFFFFFFFF, kExpected));
}

TEST_F(SequenceTest, DeviceNotFoundKeepsTheOtherLines) {
    // The sequence asks at 250 Kbit/s while the device listens at 125, so the enter-boot request
    // goes unheard.
    device.applicationBitRate = 125000;
    const SequenceResult result = run({"FW", "NO", "NO", "NO"});
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(host.shown.back(), "Device Not Found | Waiting... | Not Used");
    EXPECT_EQ(host.causes,
              (std::vector<std::string>{"INIT: no answer from the device's boot loader after the "
                                        "enter-boot request at 250 Kbit/s"}));
}

TEST_F(SequenceTest, ASilentDeviceIsNotFound) {
    // The device still records what it receives, so the single boot check in the list shows that
    // the sequence gave up without trying anything further.
    device.silent = true;
    const SequenceResult result = run({"FW", "FR", "PW", "PR"});
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(host.shown.back(), "Device Not Found | Waiting... | Waiting...");
    EXPECT_EQ(device.commands, (std::vector<std::string>{"00000000500000"}));
}

// Valid indexes run from 0 to 11. Both a number outside that range and a word that is no number
// must end before a byte reaches the link, the adapter set-up included.
TEST_F(SequenceTest, BadIndexSendsNothing) {
    std::vector<std::string> arguments = {"ttyUSB0", "12", "FW", "NO", "NO", "NO", "a", "b"};
    EXPECT_FALSE(
        runAutomaticSequence(boot::parseUpdaterArguments(boot::UpdaterLink::Can, arguments), host,
                             kExpected)
            .allOk);
    arguments[1] = "fast";
    EXPECT_FALSE(
        runAutomaticSequence(boot::parseUpdaterArguments(boot::UpdaterLink::Can, arguments), host,
                             kExpected)
            .allOk);
    EXPECT_EQ(host.shown.back(), "Device Not Found | Waiting... | Not Used");
    EXPECT_TRUE(link.written.empty());
}

TEST_F(SequenceTest, PortThatCannotBeOpenedSaysSoAndSendsNothing) {
    // The worker then does not report a connection, so connectAdapter returns null and the
    // sequence stops there.
    link.refuseOpen = true;
    EXPECT_FALSE(run({"FW", "FR", "PW", "PR"}).allOk);
    EXPECT_EQ(host.shown.back(), "COM Port Error | Waiting... | Waiting...");
    EXPECT_TRUE(link.written.empty());
}

// A firmware that was not written whole, or not verified, leaves the device in its boot loader,
// where it can be written again and runs no image that was not verified.
TEST_F(SequenceTest, FailedFirmwareWriteStaysInTheBootLoader) {
    // Far more refusals than the six attempts made for a block, so the first block can never
    // succeed.
    device.refuseNextWrites = 1000;
    const SequenceResult result = run({"FW", "FR", "PW", "PR"});
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(host.shown.back(), "OK | Error | Waiting...");
    EXPECT_EQ(host.causes, (std::vector<std::string>{"FIRMWARE: no valid answer to the write of "
                                                     "the block at 0x008000 after 6 attempts"}));
    EXPECT_EQ(device.get32LittleEndian(0x078100), 0xFFFFFFFFu) << "no firmware record";
    EXPECT_EQ(memory(0x68000, 4), std::string(4, '\xFF')) << "no project";
    EXPECT_FALSE(wentToApplication());
    EXPECT_TRUE(device.inBoot);
    int reads = 0;
    for (const auto& command : device.commands) {
        // Code 0B writes the firmware record, which must not appear for an incomplete image.
        EXPECT_NE(command.substr(8, 2), "0B");
        if (command.substr(8, 2) == "03") ++reads;
    }
    EXPECT_EQ(reads, 1) << "the protection only: no read-back of an image never written";
}

TEST_F(SequenceTest, ReadBackMismatchLeavesTheProjectAndStaysInTheBootLoader) {
    // The device acknowledges program writes without keeping them. The write step therefore passes
    // and only the read-back can find the difference, hence "Error After Read" and not "Error".
    device.forgetProgramWrites = true;
    const SequenceResult result = run({"FW", "FR", "PW", "PR"});
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(host.shown.back(), "OK | Error After Read | Waiting...");
    EXPECT_EQ(memory(0x68000, 4), std::string(4, '\xFF')) << "no project";
    EXPECT_FALSE(wentToApplication());
    EXPECT_TRUE(device.inBoot);
    EXPECT_EQ(filesIn(folder / "MASTER"), 1u) << "the read-back copy is deleted after a mismatch";
}

// A file its area cannot take ends as a failed write of it: "Error" with its reason, none of its
// blocks sent, and the device stays in its boot loader.
TEST_F(SequenceTest, RefusesAFileItsAreaCannotTakeBeforeSendingABlock) {
    const auto firmwareFile = folder / "MASTER" / "raz40510.ova";
    const auto projectFile = folder / "p" / "bin" / "bank.bin";
    struct Case {
        std::string firmware;  // the firmware file's contents, or nothing for a folder
        // Without a value, a folder is created at the project file's path.
        std::optional<std::string> project;
        std::string ending;
        std::size_t commands;  // the boot check, the protection read, and the firmware's
        std::string cause;
    };
    // The sizes sit one byte above each limit. 114687 bytes fill 1792 blocks with one byte of
    // padding; 114688 is already 1792 whole blocks, and such an image gets a further block of
    // zeros. A project of 65536 bytes would reach from 0x68000 to 0x77FFF, right up to the
    // protection code at 0x78000. The sum 2 + 3 + 1 + 3 is the boot check and protection read,
    // three firmware writes, the record and three read-backs.
    const Case cases[] = {
        {"", project, "OK | Error | Waiting...", 2,
         "FIRMWARE: firmware file \"" + firmwareFile.string() +
             "\" is empty; the firmware area takes 1 to 114687 bytes"},
        {std::string(0x1C000, 'F'), project, "OK | Error | Waiting...", 2,
         "FIRMWARE: firmware file \"" + firmwareFile.string() +
             "\" is too large: 114688 bytes; the firmware area takes at most 114687 bytes"},
        {firmware, std::string(0x10000, 'P'), "OK | OK | Error", 2 + 3 + 1 + 3,
         "PROJECT: project file \"" + projectFile.string() +
             "\" is too large: 65536 bytes; the project area takes at most 65535 bytes"},
        {firmware, std::nullopt, "OK | OK | Error", 2 + 3 + 1 + 3,
         "PROJECT: project file \"" + projectFile.string() + "\" cannot be read: it is a folder"},
    };
    for (const Case& c : cases) {
        writeFile(firmwareFile, c.firmware);
        // The path must be free before a folder can take its place; removing a path that does not
        // exist is no error.
        std::filesystem::remove(projectFile);
        if (c.project) {
            writeFile(projectFile, *c.project);
        } else {
            std::filesystem::create_directory(projectFile);
        }
        // Both lists are compared whole below, so entries of the previous case would spoil the
        // counts.
        device.commands.clear();
        host.causes.clear();
        const SequenceResult result = run({"FW", "FR", "PW", "PR"});
        EXPECT_FALSE(result.allOk);
        EXPECT_EQ(host.shown.back(), c.ending) << c.cause;
        EXPECT_EQ(host.causes, std::vector<std::string>{c.cause});
        EXPECT_EQ(device.commands.size(), c.commands) << c.cause;
        // Characters 2 and 3 are 06 for addresses from 0x060000 to 0x06FFFF, which includes the
        // first project block at 0x068000.
        for (const auto& command : device.commands) EXPECT_NE(command.substr(2, 2), "06");
        EXPECT_FALSE(wentToApplication());
    }
}

TEST_F(SequenceTest, ProjectMismatchStaysInTheBootLoader) {
    // A good firmware comes first, so the project mismatch is the only reason left for staying in
    // the boot loader.
    const SequenceResult good = run({"FW", "NO", "NO", "NO"});
    ASSERT_TRUE(good.allOk);
    device.forgetProgramWrites = true;
    device.commands.clear();
    const SequenceResult result = run({"NO", "NO", "PW", "PR"});
    EXPECT_EQ(host.shown.back(), "OK | Not Used | Error After Read");
    EXPECT_FALSE(result.allOk);
    EXPECT_FALSE(wentToApplication());
}

}  // namespace
}  // namespace weaver::can
