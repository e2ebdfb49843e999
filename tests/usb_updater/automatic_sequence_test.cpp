/*
 * Runs the updater's automatic sequence from end to end against a modelled device and checks the
 * statuses shown, the commands sent and the bytes left in device memory. A test changes the
 * request, the files or the device's hooks after SetUp, then calls run(), which builds a new
 * worker and sequence around the shared link. What the worker writes reaches the fake boot loader
 * through the link's write hook, and the answers are delivered back into that link. Results are
 * then read from the recording view and the device, which keep their contents between runs within
 * one test.
 */
#include "usb_updater/automatic_sequence.h"

#include <gtest/gtest.h>

#include <tuple>

#include "common/build_settings.h"
#include "common/firmware_record.h"
#include "common/status_lines.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/temp_dir.h"
#include "tests/usb_updater/fake_boot_loader.h"

namespace weaver::usb {
namespace {

using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;
using weaver::testing::readFile;
using weaver::testing::TempDir;
using weaver::testing::writeFile;
using Status = std::tuple<int, int, int>;

// Keeps the status triples in call order, so a test can compare the whole path through the
// sequence or just where it ended.
struct RecordingView final : SequenceView {
    std::vector<Status> statuses;
    std::vector<std::string> causes;  // as "FIRMWARE: ..."
    int progressStarts = 0;
    void showStatus(int init, int firmware, int project) override {
        statuses.emplace_back(init, firmware, project);
    }
    void showCause(StatusLine line, const std::string& text) override {
        causes.push_back(std::string(statusLineName(line)) + ": " + text);
    }
    void resetProgress() override {}
    void startProgress() override { ++progressStarts; }
    void processMessages() override {}
};

// An odd seed runs through all 256 byte values before repeating, so a shifted or swapped
// neighbouring block shows up. Seed 7 gives 1, 8, 15 and so on; different seeds keep the two
// images apart.
std::string imageOf(std::size_t size, int seed) {
    std::string image(size, '\0');
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * seed + 1) & 0xFF);
    return image;
}

// The device is declared after the link because its constructor installs itself as the link's
// write hook.
struct Sequence : ::testing::Test {
    FakeSerialLink link;
    testing::FakeBootLoader device{link};
    FakeClock workerClock;
    FakeClock windowClock;
    RecordingView view;
    TempDir folder;
    const std::string firmware = imageOf(300, 7);
    const std::string project = imageOf(2100, 13);
    boot::UpdateRequest request;

    void SetUp() override {
        device.setProtectionCode(build::kExpectedProtectionCode);
        writeFile(folder / "MASTER" / "raz40510.ova", firmware);
        writeFile(folder / "bin" / "bank.bin", project);
        // The four flags ask for the firmware's write and read-back, then the project's; a test
        // puts "NO" in place of a step it wants left out.
        request = boot::parseUpdaterArguments(
            boot::UpdaterLink::Usb,
            {"/dev/fake-usb", "FW", "FR", "PW", "PR", (folder / "MASTER" / "raz40510.ova").string(),
             (folder / "bin" / "bank.bin").string()});
    }

    // The worker is declared before the sequence that refers to it, so it is destroyed after it.
    // The fixed day string makes the name of the read-back file predictable, which the test that
    // blocks that name with a folder depends on.
    SequenceResult run() {
        Tarm_SER worker(link, workerClock);
        AutomaticSequence sequence(
            request, worker, windowClock, view, [](const std::string&) { return true; },
            [] { return std::string("20261215"); }, build::kExpectedProtectionCode);
        return sequence.run();
    }

    // Copies a range of the device's program memory; address + size must stay within its 512 KiB.
    std::string memory(std::uint32_t address, std::size_t size) const {
        return {device.programMemory.begin() + address,
                device.programMemory.begin() + address + size};
    }
    // Counts regular files in all subfolders, adding 1 for each. The two written by SetUp make 2,
    // so a read-back file left behind makes 3 and fails the check.
    bool onlySourcesLeft() const {
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            files += entry.is_regular_file();
        }
        return files == 2;
    }
};

TEST_F(Sequence, WritesReadsBackAndResetsWhenAllGoesWell) {
    const SequenceResult result = run();

    EXPECT_TRUE(result.allOk);
    EXPECT_EQ(view.statuses, (std::vector<Status>{{0, 1, 1},
                                                  {1, 1, 1},
                                                  {1, 3, 1},
                                                  {1, 4, 1},
                                                  {1, 2, 1},
                                                  {1, 2, 3},
                                                  {1, 2, 4},
                                                  {1, 2, 2}}));
    // Blocks carry 128 bytes and the last one is filled up with zeros: 300 bytes take 3 blocks,
    // 384 bytes, so 84 zeros follow; 2100 bytes take 17 blocks, 2176 bytes, so 76 follow.
    EXPECT_EQ(memory(0x8000, 384), firmware + std::string(84, '\0'));
    EXPECT_EQ(memory(0x68000, 2176), project + std::string(76, '\0'));
    FirmwareRecord record;
    // The expected record covers the 300 bytes of the file, without the zeros that fill its last
    // block.
    record.add(std::span(reinterpret_cast<const std::uint8_t*>(firmware.data()), firmware.size()));
    const auto expectedRecord = record.bytes();
    EXPECT_EQ(memory(0x078100, 12), std::string(expectedRecord.begin(), expectedRecord.end()));
    // order on the wire: boot, protection, firmware, record, read-back, project, read-back, reset
    ASSERT_FALSE(device.commands.empty());
    EXPECT_EQ(device.commands.front(), "GO_TO_BOOTO");
    // The fields are type 00, address 078000, code 03 and count 0080: a read of the 128 bytes that
    // begin with the protection code.
    EXPECT_EQ(device.commands[1], "00078000030080");
    EXPECT_EQ(device.commands.back(), "00000000410000");
    // The firmware record is not among these writes: it goes out under code 0B.
    EXPECT_EQ(device.commandsWithCode("02").size(), 3u + 17u);
    // One protection read, then as many reads as there were blocks written, 3 and 17.
    EXPECT_EQ(device.commandsWithCode("03").size(), 1u + 3u + 17u);
    EXPECT_EQ(device.resets, 1);
    EXPECT_TRUE(onlySourcesLeft());
}

TEST_F(Sequence, ResetsAfterTheFirmwareAloneWithoutReadBack) {
    // Replaces the request made by SetUp; run() takes whatever the fixture holds when it is
    // called.
    request = boot::parseUpdaterArguments(
        boot::UpdaterLink::Usb,
        {"/dev/fake-usb", "FW", "NO", "NO", "NO", (folder / "MASTER" / "raz40510.ova").string(),
         (folder / "bin" / "bank.bin").string()});
    const SequenceResult result = run();
    EXPECT_TRUE(result.allOk);
    EXPECT_EQ(view.statuses.back(), Status(1, 2, 0));
    EXPECT_EQ(device.commandsWithCode("03").size(), 1u);  // the protection code only
    // 0xFF is what the fake's memory starts with, so these bytes show that the project area was
    // never written.
    EXPECT_EQ(memory(0x68000, 16), std::string(16, '\xFF'));
    EXPECT_EQ(device.resets, 1);
}

TEST_F(Sequence, StopsBeforeTheProjectWhenTheFirmwareFileIsMissing) {
    // The file goes after the request was parsed, so its absence is met while the sequence runs,
    // not while the arguments are read.
    std::filesystem::remove(folder / "MASTER" / "raz40510.ova");
    const SequenceResult result = run();
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(view.statuses.back(), Status(1, 7, 1));
    EXPECT_TRUE(device.commandsWithCode("02").empty());
    EXPECT_TRUE(device.commandsWithCode("0B").empty());
    EXPECT_EQ(device.resets, 0);
}

// An image truncated in place while its blocks are sent: the device gets the image as it was read
// before the first block, and that is what its read-back is compared with.
TEST_F(Sequence, AProjectFileChangedDuringTheWriteIsSentAndComparedAsItWasRead) {
    const auto file = folder / "bin" / "bank.bin";
    const std::string large = imageOf(20000, 11);  // more than a stream reads ahead at once
    writeFile(file, large);
    bool truncated = false;
    device.dropAnswer = [&](const std::string& command) {
        // Matches type 00, address 068000, code 02: the project's first block. The fake stores a
        // block before it asks this hook, so the file shrinks to 10 bytes with that block in
        // memory and the other 156 still to come. The flag limits this to one time, and returning
        // false lets the answer go out.
        if (!truncated && command.rfind("0006800002", 0) == 0) {
            std::filesystem::resize_file(file, 10);
            truncated = true;
        }
        return false;
    };
    const SequenceResult result = run();
    // Without this check the test would also pass if the hook had never matched and the file had
    // stayed whole.
    ASSERT_TRUE(truncated);
    EXPECT_TRUE(result.allOk);
    // Compared whole, not printed: a difference would fill the log with 20000 bytes.
    EXPECT_TRUE(memory(0x68000, large.size()) == large) << "the device holds another image";
}

TEST_F(Sequence, RefusesADeviceWithAnotherProtectionCode) {
    device.setProtectionCode(0);
    const SequenceResult result = run();
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(view.statuses.back(), Status(3, 8, 9));
    // Nothing follows the protection read: a refused device is neither written nor reset.
    EXPECT_EQ(device.commands, (std::vector<std::string>{"GO_TO_BOOTO", "00078000030080"}));
}

TEST_F(Sequence, ReportsADeviceWhosePortDoesNotOpen) {
    link.refuseOpen = true;
    const SequenceResult result = run();
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(view.statuses, (std::vector<Status>{{0, 1, 1}, {2, 1, 1}}));
    EXPECT_EQ(view.causes,
              (std::vector<std::string>{
                  "INIT: port \"/dev/fake-usb\" cannot be opened: refused by the test"}));
    // Not even the boot command goes out, as there is no open port to write it to.
    EXPECT_TRUE(link.written.empty());
}

// A device that never answers is not found; "PROTECTION" is for a code that was read and refused.
TEST_F(Sequence, ASilentDeviceIsNotFound) {
    device.dropAnswer = [](const std::string&) { return true; };
    const SequenceResult result = run();
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(view.statuses.back(), Status(2, 1, 1));
    EXPECT_EQ(
        view.causes,
        (std::vector<std::string>{"INIT: no answer from the device to the protection code read"}));
    // The protection read is sent once and not repeated, unlike a block write, which is tried 5
    // times before it fails.
    EXPECT_EQ(device.commands, (std::vector<std::string>{"GO_TO_BOOTO", "00078000030080"}));
}

// A file its area cannot take ends as a failed write of it: "Error" and its reason, not one of its
// blocks sent, and the sequence goes on as after a failed write.
TEST_F(Sequence, RefusesAFileItsAreaCannotTakeBeforeSendingABlock) {
    const std::string firmwareFile = (folder / "MASTER" / "raz40510.ova").string();
    const std::string projectFile = (folder / "bin" / "bank.bin").string();
    struct Case {
        std::string firmware;  // the firmware file's contents
        std::string project;
        Status ending;
        std::size_t blockWrites;  // all of them the firmware's 3 blocks when it was written
        std::string cause;
    };
    // The two oversized files are each one byte over the limit: 0x1C000 is 114688 against 114687,
    // and 0x10000 is 65536 against 65535. The third case has a good firmware, so its 3 blocks are
    // written before the project is refused.
    const Case cases[] = {
        {"",
         project,
         {1, 5, 1},
         0,
         "FIRMWARE: firmware file \"" + firmwareFile +
             "\" is empty; the firmware area takes 1 to 114687 bytes"},
        {std::string(0x1C000, 'F'),
         project,
         {1, 5, 1},
         0,
         "FIRMWARE: firmware file \"" + firmwareFile +
             "\" is too large: 114688 bytes; the firmware area takes at most 114687 bytes"},
        {firmware,
         std::string(0x10000, 'P'),
         {1, 2, 5},
         3,
         "PROJECT: project file \"" + projectFile +
             "\" is too large: 65536 bytes; the project area takes at most 65535 bytes"},
    };
    for (const Case& c : cases) {
        writeFile(firmwareFile, c.firmware);
        writeFile(projectFile, c.project);
        // The cases share one device and one view, so what is counted or compared whole is emptied
        // first. The statuses may pile up, because only the last one is looked at.
        device.commands.clear();
        view.causes.clear();
        device.resets = 0;
        const SequenceResult result = run();
        EXPECT_FALSE(result.allOk);
        EXPECT_EQ(view.statuses.back(), c.ending) << c.cause;
        EXPECT_EQ(view.causes, std::vector<std::string>{c.cause});
        const auto writes = device.commandsWithCode("02");
        EXPECT_EQ(writes.size(), c.blockWrites) << c.cause;
        // Type 00 and an address starting with 008 place the block in the firmware area; a project
        // block would start with 00068.
        for (const std::string& command : writes) EXPECT_EQ(command.substr(0, 5), "00008");
        EXPECT_EQ(device.resets, 0) << "the device stays in its boot loader, to be written again";
    }
    EXPECT_EQ(memory(0x68000, 16), std::string(16, '\xFF'));
}

// Every write of the image goes unanswered: the line says "Error", and no record declares the
// half-written image whole.
TEST_F(Sequence, WritesNoFirmwareRecordForAnImageThatWasNotWritten) {
    // The fake asks this hook only about lines of 14 characters or more, so position 8 always
    // exists. It has stored the block by then; just the acknowledgement is lost.
    device.dropAnswer = [](const std::string& command) { return command.substr(8, 2) == "02"; };
    const SequenceResult result = run();
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(view.statuses.back(), Status(1, 5, 1));
    EXPECT_EQ(statusLook(StatusLine::Firmware, 5).text, "Error");
    // All attempts go to the first block: once they are used up, the second and third are not
    // tried.
    EXPECT_EQ(device.commandsWithCode("02").size(), std::size_t{Tarm_SER::kMaxAttemptsPerCommand});
    EXPECT_TRUE(device.commandsWithCode("0B").empty());
    EXPECT_EQ(device.commandsWithCode("03").size(), 1u);  // no read-back of a failed write
    EXPECT_EQ(device.resets, 0);
    EXPECT_EQ(
        view.causes,
        (std::vector<std::string>{
            "FIRMWARE: no valid answer to the write of the block at 0x008000 after 5 attempts"}));
}

TEST_F(Sequence, SaysWhenTheReadBackFileCannotBeCreated) {
    const auto readBack = folder / "MASTER" / "USB20261215.b79";
    // A folder that already has the read-back file's name makes creating that file fail.
    std::filesystem::create_directory(readBack);
    const SequenceResult result = run();
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(view.statuses.back(), Status(1, 5, 1));
    EXPECT_EQ(view.causes, (std::vector<std::string>{"FIRMWARE: read-back file \"" +
                                                     readBack.string() + "\" cannot be created"}));
    // The single read is that of the protection code.
    EXPECT_EQ(device.commandsWithCode("03").size(), 1u) << "nothing is read";
    EXPECT_EQ(device.resets, 0);
}

TEST_F(Sequence, ShowsAMismatchFoundOnReadBackAndLeavesTheDeviceInItsBootLoader) {
    // Byte 2000 of the project should be (2000 * 13 + 1) & 0xFF = 0x91, but this cell stays at
    // 0xFF. The fake still acknowledges the block, so the fault appears only on read-back.
    device.stuckAddresses = {0x68000 + 2000};
    const SequenceResult result = run();
    EXPECT_FALSE(result.allOk);
    EXPECT_EQ(view.statuses.back(), Status(1, 2, 6));
    EXPECT_EQ(device.resets, 0);
    // The read-back files are removed after a mismatch too.
    EXPECT_TRUE(onlySourcesLeft());
}

}  // namespace
}  // namespace weaver::usb
