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

struct RecordingView final : SequenceView {
    std::vector<Status> statuses;
    int progressStarts = 0;
    void showStatus(int init, int firmware, int project) override {
        statuses.emplace_back(init, firmware, project);
    }
    void resetProgress() override {}
    void startProgress() override { ++progressStarts; }
    void processMessages() override {}
};

std::string imageOf(std::size_t size, int seed) {
    std::string image(size, '\0');
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * seed + 1) & 0xFF);
    return image;
}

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
        request = boot::parseUpdaterArguments(
            boot::UpdaterLink::Usb,
            {"/dev/fake-usb", "FW", "FR", "PW", "PR", (folder / "MASTER" / "raz40510.ova").string(),
             (folder / "bin" / "bank.bin").string()});
    }

    SequenceResult run() {
        Tarm_SER worker(link, workerClock);
        AutomaticSequence sequence(
            request, worker, windowClock, view, [](const std::string&) { return true; },
            [] { return std::string("20261215"); }, build::kExpectedProtectionCode);
        return sequence.run();
    }

    std::string memory(std::uint32_t address, std::size_t size) const {
        return {device.programMemory.begin() + address,
                device.programMemory.begin() + address + size};
    }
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

    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(view.statuses, (std::vector<Status>{{0, 1, 1},
                                                  {1, 1, 1},
                                                  {1, 3, 1},
                                                  {1, 4, 1},
                                                  {1, 2, 1},
                                                  {1, 2, 3},
                                                  {1, 2, 4},
                                                  {1, 2, 2}}));
    EXPECT_EQ(memory(0x8000, 384), firmware + std::string(84, '\0'));
    EXPECT_EQ(memory(0x68000, 2176), project + std::string(76, '\0'));
    FirmwareRecord record;
    record.add(std::span(reinterpret_cast<const std::uint8_t*>(firmware.data()), firmware.size()));
    const auto expectedRecord = record.bytes();
    EXPECT_EQ(memory(0x078100, 12), std::string(expectedRecord.begin(), expectedRecord.end()));
    // order on the wire: boot, protection, firmware, record, read-back, project, read-back, reset
    ASSERT_FALSE(device.commands.empty());
    EXPECT_EQ(device.commands.front(), "GO_TO_BOOTO");
    EXPECT_EQ(device.commands[1], "00078000030080");
    EXPECT_EQ(device.commands.back(), "00000000410000");
    EXPECT_EQ(device.commandsWithCode("02").size(), 3u + 17u);
    EXPECT_EQ(device.commandsWithCode("03").size(), 1u + 3u + 17u);
    EXPECT_EQ(device.resets, 1);
    EXPECT_TRUE(onlySourcesLeft());
}

TEST_F(Sequence, ResetsAfterTheFirmwareAloneWithoutReadBack) {
    request = boot::parseUpdaterArguments(
        boot::UpdaterLink::Usb,
        {"/dev/fake-usb", "FW", "NO", "NO", "NO", (folder / "MASTER" / "raz40510.ova").string(),
         (folder / "bin" / "bank.bin").string()});
    const SequenceResult result = run();
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(view.statuses.back(), Status(1, 2, 0));
    EXPECT_EQ(device.commandsWithCode("03").size(), 1u);  // the protection code only
    EXPECT_EQ(memory(0x68000, 16), std::string(16, '\xFF'));
    EXPECT_EQ(device.resets, 1);
}

TEST_F(Sequence, StopsBeforeTheProjectWhenTheFirmwareFileIsMissing) {
    std::filesystem::remove(folder / "MASTER" / "raz40510.ova");
    const SequenceResult result = run();
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(view.statuses.back(), Status(1, 7, 1));
    EXPECT_TRUE(device.commandsWithCode("02").empty());
    EXPECT_TRUE(device.commandsWithCode("0B").empty());
    EXPECT_EQ(device.resets, 0);
}

TEST_F(Sequence, RefusesADeviceWithAnotherProtectionCode) {
    device.setProtectionCode(0);
    const SequenceResult result = run();
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(view.statuses.back(), Status(3, 8, 9));
    EXPECT_EQ(device.commands, (std::vector<std::string>{"GO_TO_BOOTO", "00078000030080"}));
}

TEST_F(Sequence, ReportsADeviceWhosePortDoesNotOpen) {
    link.refuseOpen = true;
    const SequenceResult result = run();
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(view.statuses, (std::vector<Status>{{0, 1, 1}, {2, 1, 1}}));
    EXPECT_TRUE(link.written.empty());
}

// Every write of the image goes unanswered: the line says "Error", and no record declares the
// half-written image whole.
TEST_F(Sequence, WritesNoFirmwareRecordForAnImageThatWasNotWritten) {
    device.dropAnswer = [](const std::string& command) { return command.substr(8, 2) == "02"; };
    const SequenceResult result = run();
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(view.statuses.back(), Status(1, 5, 1));
    EXPECT_EQ(statusLook(StatusLine::Firmware, 5).text, "Error");
    EXPECT_EQ(device.commandsWithCode("02").size(), std::size_t{Tarm_SER::kMaxAttemptsPerCommand});
    EXPECT_TRUE(device.commandsWithCode("0B").empty());
    EXPECT_EQ(device.commandsWithCode("03").size(), 1u);  // no read-back of a failed write
    EXPECT_EQ(device.resets, 0);
}

TEST_F(Sequence, ShowsAMismatchFoundOnReadBackAndLeavesTheDeviceInItsBootLoader) {
    device.stuckAddresses = {0x68000 + 2000};
    const SequenceResult result = run();
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(view.statuses.back(), Status(1, 2, 6));
    EXPECT_EQ(device.resets, 0);
    EXPECT_TRUE(onlySourcesLeft());
}

}  // namespace
}  // namespace weaver::usb
