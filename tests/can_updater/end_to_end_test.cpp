// The real CAN updater against the simulated adapter and device (weaver-devsim), through a
// pseudo-terminal, in real time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <numeric>
#include <sstream>

#include "can_updater/can_update_window.h"
#include "common/build_settings.h"
#include "common/clock.h"
#include "common/posix_serial_link.h"
#include "tests/can_updater/simulated_device.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::can {
namespace {

using weaver::testing::ProgramRun;
using weaver::testing::runCanUpdater;
using weaver::testing::SimulatedCanDevice;
using weaver::testing::TempDir;

constexpr std::uint32_t kFirmwareAddress = 0x008000;
constexpr std::uint32_t kProjectAddress = 0x068000;
// The firmware record holds three little-endian words: start address, address just past the end,
// and the sum of the image's bytes. It stays at 0xFFFFFFFF while no firmware has been recorded.
constexpr std::uint32_t kRecordAddress = 0x078100;
const std::string kGoodProtection = build::kExpectedProtectionCodeText;

// With seed 3 the bytes run 3, 34, 65 and so on. As 31 is odd, no value repeats within 256 bytes,
// so a block that is shifted or written to the wrong place shows up in a comparison.
std::string pattern(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return bytes;
}

std::uint32_t byteSum(const std::string& bytes) {
    // The cast matters where char is signed: a byte 0xFF would otherwise lower the sum by 1
    // instead of adding 255.
    return std::accumulate(bytes.begin(), bytes.end(), 0u, [](std::uint32_t sum, char c) {
        return sum + static_cast<std::uint8_t>(c);
    });
}

// Each test gets its own folder with a firmware and a project file in place, and passes that
// folder to the simulator and the updater. Tests that need a missing or oversized file change it
// before the updater starts.
class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() {
        weaver::testing::writeFile(firmwareFile(), firmware);
        weaver::testing::writeFile(projectFile(), project);
    }

    std::filesystem::path firmwareFile() const { return folder / "MASTER" / "raz40510.ova"; }
    std::filesystem::path projectFile() const { return folder / "p" / "bin" / "bank.bin"; }

    // Starts the simulator and runs the updater with its eight arguments.
    ProgramRun update(SimulatedCanDevice& device, const std::string& index,
                      const std::vector<std::string>& words) {
        EXPECT_FALSE(device.port().empty()) << "the simulator did not start";
        // Together with the four words from the caller this makes eight arguments: port, rate
        // index, firmware write and read, project write and read, then the two paths. Both paths
        // are passed even when a word switches their part off.
        std::vector<std::string> arguments = {device.port(), index};
        arguments.insert(arguments.end(), words.begin(), words.end());
        arguments.push_back(firmwareFile().string());
        arguments.push_back(projectFile().string());
        ProgramRun run = runCanUpdater(folder.path(), arguments);
        // Stopping the simulator here means that its memory and log no longer change while the
        // caller examines them. A test that needs the device for a second run has to start the
        // updater itself.
        device.stop();
        // An empty exit code also compares unequal to 0 and 1, so the caller's own check fails
        // along with this one.
        EXPECT_TRUE(run.exitCode.has_value()) << "the updater did not end by itself";
        return run;
    }

    // Counts the direct entries, subfolders included, without going down into them.
    std::size_t entriesIn(const std::filesystem::path& path) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                      std::filesystem::directory_iterator()));
    }

    // The phrase is the simulator's own log text, so a change of wording there would make this
    // report false for every device.
    static bool wentToApplication(const SimulatedCanDevice& device) {
        return device.log().find("back to the application") != std::string::npos;
    }

    TempDir folder;
    const std::string firmware = pattern(200, 3);
    const std::string project = pattern(96, 77);
};

TEST_F(EndToEnd, ProjectAloneIsWrittenVerifiedAndTheDeviceGoesBackToItsApplication) {
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000"});
    const ProgramRun run = update(device, "8", {"NO", "FR", "PW", "PR"});
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
    EXPECT_EQ(run.standardOutput,
              "INIT: Waiting...\nFIRMWARE: Not Used\nPROJECT: Waiting...\nINIT: OK\n"
              "PROJECT: Write in Progress...\nPROJECT: Read in Progress...\nPROJECT: OK\n");
    EXPECT_EQ(device.memory(kProjectAddress, project.size()), project);
    // FR asks to verify a firmware, but without FW there is none to compare with, so the status
    // reads Not Used and the area stays erased.
    EXPECT_EQ(device.memory(kFirmwareAddress, 64), std::string(64, '\xFF'))
        << "FR alone reads nothing";
    EXPECT_EQ(device.memory32LittleEndian(kRecordAddress), 0xFFFFFFFFu);
    EXPECT_TRUE(wentToApplication(device));
    // The one entry left is the project file itself.
    EXPECT_EQ(entriesIn(projectFile().parent_path()), 1u) << "the read-back copy is deleted";
}

TEST_F(EndToEnd, FirmwareAloneGetsItsRecordAndTheDeviceGoesBackToItsApplication) {
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000"});
    const ProgramRun run = update(device, "8", {"FW", "NO", "NO", "NO"});
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
    // With FR off, OK follows the write status directly and no read status comes between them.
    EXPECT_NE(run.standardOutput.find("FIRMWARE: Write in Progress...\nFIRMWARE: OK\n"),
              std::string::npos)
        << run.standardOutput;
    EXPECT_EQ(device.memory(kFirmwareAddress, firmware.size()), firmware);
    EXPECT_EQ(device.memory32LittleEndian(kRecordAddress), kFirmwareAddress);
    // The image is 200 bytes long, so the end address is 0x8000 + 0xC8 = 0x80C8, one past the last
    // byte written.
    EXPECT_EQ(device.memory32LittleEndian(kRecordAddress + 4), kFirmwareAddress + firmware.size());
    EXPECT_EQ(device.memory32LittleEndian(kRecordAddress + 8), byteSum(firmware));
    EXPECT_EQ(device.memory(kProjectAddress, 16), std::string(16, '\xFF'));
    EXPECT_TRUE(wentToApplication(device));
    const std::string log = device.log();
    // Compares the first return to the application with the last write. A missing phrase would
    // give npos, the largest value, and pass here, which is why wentToApplication is checked
    // beforehand.
    EXPECT_GT(log.find("back to the application"), log.rfind("boot loader: write"))
        << "after the record, not before";
}

TEST_F(EndToEnd, MissingFirmwareFileSendsTheDeviceBackToItsApplication) {
    std::filesystem::remove(firmwareFile());
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000"});
    const ProgramRun run = update(device, "8", {"FW", "NO", "NO", "NO"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardOutput.find("FIRMWARE: File Firmware not found\n"), std::string::npos);
    EXPECT_EQ(device.memory32LittleEndian(kRecordAddress), 0xFFFFFFFFu);
    // The search had already moved the device into its boot loader. As nothing was written, its
    // old application is still intact and the updater has to start it again.
    EXPECT_TRUE(wentToApplication(device));
}

TEST_F(EndToEnd, MissingFirmwareFileSkipsTheProject) {
    std::filesystem::remove(firmwareFile());
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000"});
    const ProgramRun run = update(device, "8", {"FW", "FR", "PW", "PR"});
    EXPECT_EQ(run.exitCode, 1);
    // The output stops at the firmware line: the project keeps its Waiting status and gets no
    // result of its own.
    EXPECT_EQ(run.standardOutput,
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Waiting...\nINIT: OK\n"
              "FIRMWARE: File Firmware not found\n");
    EXPECT_EQ(device.memory(kProjectAddress, 16), std::string(16, '\xFF'));
    EXPECT_TRUE(wentToApplication(device));
}

TEST_F(EndToEnd, DeviceNotFoundWritesNothing) {
    // The device's application listens at 125000 bit/s; the request goes out at 250000.
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "125000"});
    const ProgramRun run = update(device, "8", {"FW", "FR", "NO", "NO"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.standardOutput,
        "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Not Used\nINIT: Device Not Found\n");
    EXPECT_EQ(device.memory(kFirmwareAddress, 64), std::string(64, '\xFF'));
    // Not even a boot loader entry appears in the log, so the device never left its application.
    EXPECT_EQ(device.log().find("boot loader:"), std::string::npos) << device.log();
}

TEST_F(EndToEnd, RefusedProtectionWritesNothingAndLeavesTheDeviceAsItIs) {
    // The test depends on this code being different from the build's expected one.
    SimulatedCanDevice device(folder.path(), {"--protection", "0x00040511", "--bitrate", "250000"});
    const ProgramRun run = update(device, "8", {"FW", "FR", "PW", "PR"});
    EXPECT_EQ(run.exitCode, 1);
    // The device is found, yet INIT ends in PROTECTION instead of OK, and the same word goes to
    // the two parts that were still waiting.
    EXPECT_EQ(run.standardOutput,
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Waiting...\n"
              "INIT: PROTECTION\nFIRMWARE: PROTECTION\nPROJECT: PROTECTION\n");
    EXPECT_EQ(device.memory(kFirmwareAddress, 64), std::string(64, '\xFF'));
    EXPECT_EQ(device.memory(kProjectAddress, 64), std::string(64, '\xFF'));
    EXPECT_FALSE(wentToApplication(device));
}

// The reason goes to standard error; not one block of the project reaches the device, and the
// device stays in its boot loader as after a failed write.
TEST_F(EndToEnd, ProjectTooLargeForItsAreaIsRefusedWithoutSendingABlock) {
    // 0x10000 is 65536, one byte above the limit of 65535, so this is the smallest size that must
    // be refused.
    weaver::testing::writeFile(projectFile(), std::string(0x10000, 'P'));
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000"});
    const ProgramRun run = update(device, "8", {"NO", "NO", "PW", "PR"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardOutput,
              "INIT: Waiting...\nFIRMWARE: Not Used\nPROJECT: Waiting...\nINIT: OK\n"
              "PROJECT: Error\n");
    // Standard output carries just the short status, so a caller that wants the sizes has to look
    // at standard error.
    EXPECT_NE(weaver::testing::readFile(folder / "updater.err")
                  .find("PROJECT: project file \"" + projectFile().string() +
                        "\" is too large: 65536 bytes; the project area takes at most 65535 "
                        "bytes\n"),
              std::string::npos);
    EXPECT_EQ(device.log().find("boot loader: write"), std::string::npos) << device.log();
    EXPECT_FALSE(wentToApplication(device));
}

// A firmware whose read-back differs leaves the device in its boot loader, to be written again;
// it never runs an image that was not verified.
TEST_F(EndToEnd, FailedFirmwareVerifyStaysInTheBootLoader) {
    // Address 0x8010 is offset 16 of the image, where the pattern holds (16 * 31 + 3) & 0xFF =
    // 243. The fault lies inside the 200 bytes that are compared; past the end it would go
    // unnoticed.
    SimulatedCanDevice device(folder.path(), {"--protection", kGoodProtection, "--bitrate",
                                              "250000", "--stuck-byte", "0x8010"});
    const ProgramRun run = update(device, "8", {"FW", "FR", "PW", "PR"});
    EXPECT_EQ(run.exitCode, 1);
    // Checking the end of the output also proves that no project status followed the failed
    // firmware.
    EXPECT_TRUE(run.standardOutput.ends_with("FIRMWARE: Error After Read\n")) << run.standardOutput;
    EXPECT_EQ(device.memory(kProjectAddress, 16), std::string(16, '\xFF')) << "no project";
    EXPECT_FALSE(wentToApplication(device));
}

TEST_F(EndToEnd, ASilentDeviceIsNotFound) {
    // The rate is the right one this time, so the missing answer is the sole reason for the
    // failure.
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000", "--silent"});
    const ProgramRun run = update(device, "8", {"FW", "FR", "PW", "PR"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardOutput,
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Waiting...\n"
              "INIT: Device Not Found\n");
    EXPECT_NE(weaver::testing::readFile(folder / "updater.err")
                  .find("INIT: no answer from the device's boot loader after the enter-boot "
                        "request at 250 Kbit/s\n"),
              std::string::npos);
    // Writes alone are ruled out here, unlike in the test with the wrong rate: this device may
    // hear the request and enter its boot loader without answering.
    EXPECT_EQ(device.log().find("boot loader: write"), std::string::npos) << device.log();
}

// Index 0 tries the rates from 20000 bit/s up (each rate without an answer costs about 15 s, so
// this device listens at the first).
TEST_F(EndToEnd, SearchOfAllRatesFindsTheDevice) {
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "20000"});
    // PW without PR writes the project and skips the comparison, so the test looks into the
    // device's memory itself.
    const ProgramRun run = update(device, "0", {"NO", "NO", "PW", "NO"});
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
    EXPECT_EQ(device.memory(kProjectAddress, project.size()), project);
    EXPECT_TRUE(wentToApplication(device));
}

// Garbage before every answer, and every third answer from a wrong identifier: the damaged
// blocks are sent again and the project still ends verified.
TEST_F(EndToEnd, NoisyLinkWithDamagedAnswersStillEndsOK) {
    SimulatedCanDevice device(folder.path(), {"--protection", kGoodProtection, "--bitrate",
                                              "250000", "--noise", "--corrupt-every", "3"});
    const ProgramRun run = update(device, "8", {"NO", "NO", "PW", "PR"});
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
    EXPECT_EQ(device.memory(kProjectAddress, project.size()), project);
    // Without this check the test could pass on a run in which no answer happened to be damaged,
    // and would then say nothing about sending blocks again.
    EXPECT_NE(device.log().find("corrupted"), std::string::npos) << "no answer was damaged";
    EXPECT_TRUE(wentToApplication(device));
}

// Manual mode in this process, over the simulator's pseudo-terminal.
TEST_F(EndToEnd, ReadProjectShowsTheRatesOfTheDevicesRecord) {
    std::string record(16, '\0');
    const std::uint32_t values[3] = {250000, 125000, 0x2A};
    // Each value is stored low byte first: 250000 is 0x0003D090 and becomes 90 D0 03 00. The
    // fourth word of the record stays zero.
    for (int field = 0; field < 3; ++field) {
        for (int i = 0; i < 4; ++i)
            record[4 * field + i] = static_cast<char>(values[field] >> (8 * i));
    }
    // The memory file has to exist before the next line, because constructing the device starts
    // the simulator.
    weaver::testing::writeMemoryFile(folder / "device-memory.bin", kProjectAddress, record);
    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000"});
    ASSERT_FALSE(device.port().empty());

    // The link, clock, prompter and stream are declared ahead of the window, so they are destroyed
    // after it.
    PosixSerialLink link;
    SystemClock clock;
    weaver::testing::RecordingPrompter prompter;
    const std::string& port = device.port();
    std::ostringstream statusOutput;
    // One system clock serves both clock members. The last two members are left to their defaults,
    // under which the search also checks the protection, as the assertion on Protection_OK shows.
    TFMain window({}, TFMainSetup{link, clock, clock, prompter,
                                  [port] { return std::vector<std::string>{port}; }, folder.path(),
                                  [] { return std::string("1"); }, build::kExpectedProtectionCode,
                                  build::kExpectedProtectionCodeText, statusOutput});
    window.show();
    // The box is moved off the rate held by the device, so that finding 250000 there later proves
    // the read.
    window.findChild<QComboBox*>("CB_BR_C0")->setCurrentText("5000");
    window.findChild<QPushButton*>("Btn_Connect")->click();
    ASSERT_EQ(window.findChild<QLabel*>("LStatusCOMPort")->text(), "COM Port Connected");
    window.findChild<QComboBox*>("CB_CAN_Search")->setCurrentIndex(8);
    window.findChild<QPushButton*>("Btn_SearchDevice")->click();
    EXPECT_EQ(window.findChild<QLabel*>("L_SearchResult")->text(), "Device Found (@ 250 Kbit/s)");
    ASSERT_TRUE(window.Protection_OK());
    window.findChild<QPushButton*>("Btn_ReadProject")->click();
    EXPECT_EQ(window.findChild<QLabel*>("L_ProjectResult")->text(), "Project readed correctly");
    EXPECT_EQ(window.findChild<QComboBox*>("CB_BR_C0")->currentText(), "250000");
    EXPECT_EQ(window.findChild<QComboBox*>("CB_BR_C1")->currentText(), "125000");
    EXPECT_EQ(window.findChild<QLineEdit*>("E_ID_Board")->text(), "0x2A");
    window.findChild<QPushButton*>("Btn_Disconnect")->click();
    // Checked at the very end, so it covers every step from connecting to disconnecting.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The adapter's port must be a terminal that no one else holds; flow control that another
// program left on is switched off.
TEST_F(EndToEnd, ClaimsOnlyAFreeTerminalAndSwitchesOffFlowControl) {
    const std::string portError =
        "INIT: Waiting...\nFIRMWARE: Not Used\nPROJECT: Waiting...\nINIT: COM Port Error\n";
    const std::vector<std::string> projectOnly = {
        "NO", "NO", "PW", "NO", firmwareFile().string(), projectFile().string()};
    // Used in place of update(), which would stop the simulator after one run; here the same
    // device has to serve two.
    const auto runOn = [&](const std::string& port) {
        std::vector<std::string> arguments = {port, "8"};
        arguments.insert(arguments.end(), projectOnly.begin(), projectOnly.end());
        return weaver::testing::runCanUpdater(folder.path(), arguments);
    };

    // A regular file is passed as the port. The updater must refuse it before sending anything, or
    // the project file would be overwritten with adapter commands.
    ProgramRun run = runOn(projectFile().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardOutput, portError);
    EXPECT_EQ(weaver::testing::readFile(projectFile()), project)
        << "the project file was written as a port";

    SimulatedCanDevice device(folder.path(),
                              {"--protection", kGoodProtection, "--bitrate", "250000"});
    ASSERT_FALSE(device.port().empty());
    {
        // The block limits how long the port is claimed: otherUpdater is destroyed at its end,
        // which frees the port for the successful run below.
        PosixSerialLink otherUpdater;
        ASSERT_TRUE(otherUpdater.open(device.port(), {})) << otherUpdater.lastError();
        run = runOn(device.port());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardOutput, portError);
        EXPECT_NE(weaver::testing::readFile(folder / "updater.err").find("in use"),
                  std::string::npos);
    }
    // The refused run must fail while opening the port; a single byte sent would disturb the
    // program that holds it.
    EXPECT_EQ(device.log().find("adapter:"), std::string::npos) << "nothing reached the adapter";

    // The simulator holds its end open, so what is set here stays until the updater opens it.
    const int previous = ::open(device.port().c_str(), O_RDWR | O_NOCTTY);
    // This descriptor comes from a plain open() and makes no exclusive claim, so it can stay open
    // while the updater uses the port. O_NOCTTY keeps the terminal from becoming this process's
    // controlling terminal.
    ASSERT_GE(previous, 0);
    termios settings{};
    ASSERT_EQ(::tcgetattr(previous, &settings), 0);
    // CRTSCTS is hardware flow control, and the three input flags are the software kind. With the
    // software kind on, the terminal would swallow data bytes equal to the stop and start
    // characters.
    settings.c_cflag |= CRTSCTS;
    settings.c_iflag |= IXON | IXOFF | IXANY;
    ASSERT_EQ(::tcsetattr(previous, TCSANOW, &settings), 0);
    run = runOn(device.port());
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
    // Terminal settings belong to the terminal and not to a descriptor, so the old descriptor sees
    // what the updater has set.
    ASSERT_EQ(::tcgetattr(previous, &settings), 0);
    ::close(previous);
    EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | IXANY), 0u);
    EXPECT_EQ(device.memory(kProjectAddress, project.size()), project);
}

}  // namespace
}  // namespace weaver::can
