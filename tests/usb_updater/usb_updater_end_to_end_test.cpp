// The real USB_40510_Update against the simulated device weaver-devsim on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

#include "common/build_settings.h"
#include "common/firmware_record.h"
#include "common/posix_serial_link.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace weaver::usb {
namespace {

namespace fs = std::filesystem;
using weaver::testing::ChildProcess;
using weaver::testing::firstLineOf;
using weaver::testing::programFolder;
using weaver::testing::readFile;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

constexpr int kStartSeconds = 10;
constexpr int kRunSeconds = 120;

// Byte i is i * seed + i / 251 modulo 256, so neighbouring blocks differ: with seed 7 byte 0 is 0,
// and byte 256 is 1792 + 1, which gives 1. Different seeds keep firmware and project bytes apart.
std::string imageOf(std::size_t size, int seed) {
    std::string image(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<char>((i * seed + i / 251) & 0xFF);
    return image;
}

std::string hexCode(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", code);
    return text;
}

// The outcome of one run. An empty exitStatus equals neither 0 nor 1, so a run that yields no
// status fails the exit check.
struct UpdaterRun {
    std::optional<int> exitStatus;
    std::string output;
    std::string errors;
};

// Gives each test its own folder with both source files, a simulator process and an updater
// process. A test calls startSimulator first, because that sets the port which runUpdater passes
// on. It then judges the run from three sides: the updater's output and exit status, the
// simulator's log, and the memory file the simulator keeps. Bytes that were not written read 0xFF
// there.
struct EndToEnd : ::testing::Test {
    TempDir folder;
    const fs::path memoryFile = folder / "memory.bin";
    const fs::path firmwareFile = folder / "MASTER" / "raz40510.ova";
    const fs::path projectFile = folder / "PROJECTS" / "Line 4" / "bin" / "bank.bin";
    const std::string firmware = imageOf(5000, 7);
    // 2748 bytes end inside a block: 21 full blocks of 128 bytes and 60 bytes more, so 22 blocks.
    const std::string project = imageOf(2048 + 700, 13);
    std::unique_ptr<ChildProcess> simulator;
    std::string port;

    void SetUp() override {
        writeFile(firmwareFile, firmware);
        writeFile(projectFile, project);
    }

    void TearDown() override { simulator.reset(); }

    // The faults are extra simulator options placed after the usual ones. The simulator prints its
    // terminal's path as its first line, so waiting for that line both finds the port and makes
    // sure the simulator is up.
    void startSimulator(std::uint32_t protectionCode, std::vector<std::string> faults = {}) {
        std::vector<std::string> arguments{"usb", "--memory", memoryFile.string(), "--protection",
                                           hexCode(protectionCode)};
        arguments.insert(arguments.end(), faults.begin(), faults.end());
        simulator = std::make_unique<ChildProcess>(programFolder() / "weaver-devsim", arguments,
                                                   std::vector<std::string>{},
                                                   folder / "devsim.out", folder / "devsim.err");
        const auto firstLine = firstLineOf(folder / "devsim.out", kStartSeconds);
        ASSERT_TRUE(firstLine) << readFile(folder / "devsim.err");
        port = *firstLine;
        ASSERT_TRUE(port.starts_with("/dev/")) << port;
    }

    // Takes only the four switch words; the port goes before them and the two file paths after
    // them, which makes the seven positional arguments.
    UpdaterRun runUpdater(const std::vector<std::string>& words) {
        std::vector<std::string> arguments{port};
        arguments.insert(arguments.end(), words.begin(), words.end());
        arguments.push_back(firmwareFile.string());
        arguments.push_back(projectFile.string());
        // The window stays open after a sequence, so WEAVER_UPDATER_EXIT_WHEN_DONE is what lets
        // the run end by itself. The offscreen platform lets Qt run without a display.
        ChildProcess updater(programFolder() / "USB_40510_Update", arguments,
                             {"WEAVER_UPDATER_EXIT_WHEN_DONE=1", "QT_QPA_PLATFORM=offscreen",
                              "WEAVER_DEVSIM_DIR=" + (folder / "links").string()},
                             folder / "updater.out", folder / "updater.err");
        UpdaterRun run;
        run.exitStatus = updater.waitForExit(kRunSeconds);
        // The updater is stopped before its files are read, so that their content is final even if
        // the wait ran out.
        updater.stop();
        run.output = readFile(folder / "updater.out");
        run.errors = readFile(folder / "updater.err");
        return run;
    }

    // Offsets in the memory file are device addresses. A file that ends early yields a shorter
    // string, which fails the comparison; an address beyond its end makes substr throw.
    std::string memory(std::uint32_t address, std::size_t size) const {
        return readFile(memoryFile).substr(address, size);
    }
    std::string simulatorLog() const { return readFile(folder / "devsim.out"); }
    static int count(const std::string& text, const std::string& part) {
        int found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++found;
        return found;
    }
    // Computes the expected record from the file's own bytes, without the zeros that fill up the
    // last block on the device.
    std::string recordOf(const std::string& image) const {
        FirmwareRecord record;
        record.add(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
        const auto bytes = record.bytes();
        return {bytes.begin(), bytes.end()};
    }
    // Only the files the configurator gave remain: every read-back file was deleted.
    bool noReadBackFilesLeft() const {
        // Read-back files are named beside their sources, in MASTER and in bin, so the search has
        // to go through the subfolders.
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (entry.path().extension() == ".b79") return false;
        }
        return true;
    }
};

TEST_F(EndToEnd, WritesTheFirmwareAloneAndResetsTheDevice) {
    startSimulator(build::kExpectedProtectionCode);
    // Only the firmware write is asked for: no Read line appears and the project shows Not Used,
    // yet the reset still follows.
    const UpdaterRun run = runUpdater({"FW", "NO", "NO", "NO"});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output,
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Not Used\nINIT: OK\n"
              "FIRMWARE: Write in Progress...\nFIRMWARE: OK\n");
    // 5000 / 128 + 1 = 40 blocks, or 5120 bytes. The last block carries 8 bytes of firmware and
    // 120 zeros.
    const std::size_t blocks = 5000 / 128 + 1;
    EXPECT_EQ(memory(0x8000, blocks * 128), firmware + std::string(blocks * 128 - 5000, '\0'));
    EXPECT_EQ(memory(0x078100, 12), recordOf(firmware));
    EXPECT_EQ(memory(0x068000, 64), std::string(64, '\xFF'));
    const std::string log = simulatorLog();
    EXPECT_EQ(count(log, "boot loader: write 00:"), static_cast<int>(blocks));
    EXPECT_EQ(count(log, "back to the application"), 1);
    // the reset is the last command
    EXPECT_NE(log.find("back to the application", log.rfind("boot loader:")), std::string::npos);
}

TEST_F(EndToEnd, SkipsTheProjectAndTheResetWhenTheFirmwareFileIsMissing) {
    // SetUp has already written the file, so it is removed here. The failed firmware line then
    // ends the run: neither the project write nor the reset follows.
    fs::remove(firmwareFile);
    startSimulator(build::kExpectedProtectionCode);
    const UpdaterRun run = runUpdater({"FW", "FR", "PW", "PR"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find("FIRMWARE: File Firmware not found\n"), std::string::npos);
    EXPECT_EQ(run.output.find("PROJECT: Write"), std::string::npos);
    EXPECT_EQ(memory(0x068000, 256), std::string(256, '\xFF'));
    EXPECT_EQ(memory(0x078100, 12), std::string(12, '\xFF'));
    const std::string log = simulatorLog();
    EXPECT_EQ(count(log, "boot loader: write"), 0);
    EXPECT_EQ(count(log, "back to the application"), 0);
}

TEST_F(EndToEnd, RefusesADeviceWithProtectionCodeZero) {
    startSimulator(0);
    const UpdaterRun run = runUpdater({"FW", "FR", "PW", "PR"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output,
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Waiting...\n"
              "INIT: PROTECTION\nFIRMWARE: PROTECTION\nPROJECT: PROTECTION\n");
    EXPECT_EQ(memory(0x8000, 256), std::string(256, '\xFF'));
    EXPECT_EQ(memory(0x068000, 256), std::string(256, '\xFF'));
    const std::string log = simulatorLog();
    // The code is read once, at 0x078000, and the refusal is final: no write and no reset follow.
    EXPECT_EQ(count(log, "boot loader: read 00:078000"), 1);
    EXPECT_EQ(count(log, "boot loader: write"), 0);
    EXPECT_EQ(count(log, "back to the application"), 0);
}

TEST_F(EndToEnd, EndsWithAnErrorWhenNeitherFirmwareNorProjectIsAsked) {
    startSimulator(build::kExpectedProtectionCode);
    // FR and PR without FW and PW leave nothing to write, so the run fails with a message on
    // standard error before it touches the port.
    const UpdaterRun run = runUpdater({"NO", "FR", "NO", "PR"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("Error!!! No update must do into device.\n"), std::string::npos);
    EXPECT_EQ(simulatorLog(), port + "\n");  // the port was never opened
}

TEST_F(EndToEnd, ComparesEachReadBackWithTheFileThatWasWritten) {
    startSimulator(build::kExpectedProtectionCode);
    const UpdaterRun run = runUpdater({"fw", "fr", "pw", "pr"});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output,
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Waiting...\nINIT: OK\n"
              "FIRMWARE: Write in Progress...\nFIRMWARE: Read in Progress...\nFIRMWARE: OK\n"
              "PROJECT: Write in Progress...\nPROJECT: Read in Progress...\nPROJECT: OK\n");
    EXPECT_EQ(memory(0x8000, firmware.size()), firmware);
    EXPECT_EQ(memory(0x068000, project.size()), project);
    EXPECT_EQ(memory(0x078100, 12), recordOf(firmware));
    const std::string log = simulatorLog();
    const int projectBlocks = static_cast<int>(project.size() / 128 + 1);
    // 2748 / 128 + 1 = 22 reads, the last at 0x068A80, so the prefix 068 covers them all. A
    // project of more than 4096 bytes would read beyond that prefix.
    EXPECT_EQ(count(log, "boot loader: read 00:068"), projectBlocks);
    EXPECT_EQ(count(log, "back to the application"), 1);
    EXPECT_TRUE(noReadBackFilesLeft());
}

// A file its area cannot take: the line says "Error", the reason goes to standard error beside
// the status lines, not one of its blocks reaches the device, and the device stays in its boot
// loader as after a failed write.
TEST_F(EndToEnd, RefusesAFileItsAreaCannotTakeWithoutSendingABlock) {
    struct Case {
        std::string firmware;
        std::string project;
        std::string ending;  // the last status lines
        std::string cause;   // on standard error
        // A log text that must not occur. The third case narrows it to project addresses, because
        // there the firmware is really written first.
        std::string unwritten;
    };
    // Each size lies just outside the accepted range: 0 bytes, 0x1C000 = 114688 against 114687,
    // and 0x10000 = 65536 against 65535.
    const Case cases[] = {
        {"", project, "FIRMWARE: Error\n",
         "FIRMWARE: firmware file \"" + firmwareFile.string() +
             "\" is empty; the firmware area takes 1 to 114687 bytes\n",
         "boot loader: write"},
        {imageOf(0x1C000, 7), project, "FIRMWARE: Error\n",
         "FIRMWARE: firmware file \"" + firmwareFile.string() +
             "\" is too large: 114688 bytes; the firmware area takes at most 114687 bytes\n",
         "boot loader: write"},
        {firmware, imageOf(0x10000, 13), "FIRMWARE: OK\nPROJECT: Error\n",
         "PROJECT: project file \"" + projectFile.string() +
             "\" is too large: 65536 bytes; the project area takes at most 65535 bytes\n",
         "boot loader: write 00:06"},
    };
    for (const Case& c : cases) {
        writeFile(firmwareFile, c.firmware);
        writeFile(projectFile, c.project);
        startSimulator(build::kExpectedProtectionCode);
        const UpdaterRun run = runUpdater({"FW", "FR", "PW", "PR"});
        // Ends this case's simulator before its log is read and before the next case starts
        // another on the same memory and output files.
        simulator.reset();

        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(run.output.ends_with(c.ending)) << run.output;
        EXPECT_NE(run.errors.find(c.cause), std::string::npos) << run.errors;
        const std::string log = simulatorLog();
        EXPECT_EQ(count(log, c.unwritten), 0) << log;
        EXPECT_EQ(count(log, "back to the application"), 0);
        EXPECT_EQ(memory(0x068000, 256), std::string(256, '\xFF'));
    }
}

// A device that answers nothing is not found; PROTECTION is for a code read and refused.
TEST_F(EndToEnd, ASilentDeviceIsNotFound) {
    // INIT ends the run here, so the firmware and project lines stay at Waiting; the reason goes
    // to standard error only.
    startSimulator(build::kExpectedProtectionCode, {"--silent"});
    const UpdaterRun run = runUpdater({"FW", "FR", "PW", "PR"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output,
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Waiting...\n"
              "INIT: Device Not Found\n");
    EXPECT_NE(run.errors.find("INIT: no answer from the device to the protection code read\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(count(simulatorLog(), "boot loader: write"), 0);
}

// Damaged answers are refused and their blocks sent again; the update still ends well.
TEST_F(EndToEnd, RecoversFromDamagedAnswers) {
    startSimulator(build::kExpectedProtectionCode, {"--corrupt-every", "9"});
    const UpdaterRun run = runUpdater({"FW", "FR", "PW", "PR"});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("PROJECT: OK\n"), std::string::npos);
    // Proves that answers were really damaged, so the good ending comes from the repeats. The 40
    // firmware and 22 project blocks make 62 writes, and one damaged answer in nine of those alone
    // gives 6.
    EXPECT_GT(count(simulatorLog(), "corrupted"), 5);
    EXPECT_EQ(memory(0x8000, firmware.size()), firmware);
    EXPECT_EQ(memory(0x068000, project.size()), project);
}

// Noise before every acknowledgement: each block is tried a bounded number of times, the line
// says "Error", and no firmware record declares the image whole.
TEST_F(EndToEnd, GivesUpWhenNoWriteIsEverAcknowledged) {
    startSimulator(build::kExpectedProtectionCode, {"--noise"});
    const UpdaterRun run = runUpdater({"FW", "FR", "PW", "PR"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find("INIT: OK\n"), std::string::npos);  // noise between digits is skipped
    EXPECT_TRUE(run.output.ends_with("FIRMWARE: Write in Progress...\nFIRMWARE: Error\n"))
        << run.output;
    const std::string log = simulatorLog();
    // The first block is sent five times, then the update gives up, so the project is not started
    // and no reset is sent.
    EXPECT_EQ(count(log, "boot loader: write 00:008000"), 5);
    EXPECT_EQ(count(log, "boot loader: write 00:078100"), 0);
    EXPECT_EQ(memory(0x078100, 12), std::string(12, '\xFF'));
    EXPECT_EQ(count(log, "back to the application"), 0);
}

// The device is unplugged halfway through the image: the update ends as failed, without record.
TEST_F(EndToEnd, EndsAsFailedWhenTheDeviceDisappearsDuringTheWrite) {
    startSimulator(build::kExpectedProtectionCode, {"--vanish-after", "12"});
    const UpdaterRun run = runUpdater({"FW", "FR", "PW", "PR"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.output.ends_with("FIRMWARE: Write in Progress...\nFIRMWARE: Error\n"))
        << run.output;
    // The record is written only after the whole image, so its 12 bytes still read 0xFF and the
    // partial image is not declared complete.
    EXPECT_EQ(memory(0x078100, 12), std::string(12, '\xFF'));
    EXPECT_NE(simulatorLog().find("is gone"), std::string::npos);
}

// The port must be a terminal that no one else holds; flow control that another program left on
// is switched off.
TEST_F(EndToEnd, ClaimsOnlyAFreeTerminalAndSwitchesOffFlowControl) {
    startSimulator(build::kExpectedProtectionCode);
    const std::string simulatorPort = port;
    const std::string notFound =
        "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Not Used\nINIT: Device Not Found\n";

    // A regular file is no terminal; it must be refused with its content unchanged.
    port = firmwareFile.string();
    UpdaterRun run = runUpdater({"FW", "NO", "NO", "NO"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, notFound);
    EXPECT_EQ(readFile(firmwareFile), firmware) << "the firmware file was written as a port";

    port = simulatorPort;
    {
        // Holds the port in this process as another updater would. The block ends its life before
        // the run below, which needs the port free.
        PosixSerialLink otherUpdater;
        ASSERT_TRUE(otherUpdater.open(port, {})) << otherUpdater.lastError();
        run = runUpdater({"FW", "NO", "NO", "NO"});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, notFound);
    }
    EXPECT_EQ(simulatorLog(), port + "\n") << "nothing reached the device";

    // The simulator holds its end open, so what is set here stays until the updater opens it.
    const int previous = ::open(port.c_str(), O_RDWR | O_NOCTTY);
    // This plain descriptor does not claim the port as PosixSerialLink does, so the updater can
    // still open it.
    ASSERT_GE(previous, 0);
    termios settings{};
    ASSERT_EQ(::tcgetattr(previous, &settings), 0);
    settings.c_cflag |= CRTSCTS;
    settings.c_iflag |= IXON | IXOFF | IXANY;
    ASSERT_EQ(::tcsetattr(previous, TCSANOW, &settings), 0);
    run = runUpdater({"FW", "NO", "NO", "NO"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Terminal settings belong to the device and not to one descriptor, so reading them through
    // previous shows what the updater left behind.
    ASSERT_EQ(::tcgetattr(previous, &settings), 0);
    ::close(previous);
    EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | IXANY), 0u);
}

}  // namespace
}  // namespace weaver::usb
