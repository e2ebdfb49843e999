/*
 * Runs the built programs as child processes and checks what their command lines answer: exit
 * status, standard output and standard error. The refusal tests for the updaters also start a
 * simulated device and count its log lines, to show that a refused command line sends nothing to
 * the port. There the order matters: run the updater, wait, stop the device, then read its lines.
 */
#include <gtest/gtest.h>

#include <thread>

#include "common/build_settings.h"
#include "tests/devsim/devsim_process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using devsim::testing::DevsimProcess;
using testing::ChildProcess;
using testing::programFolder;
using testing::readFile;
using testing::TempDir;

struct Outcome {
    // Stays empty when waitForExit gives no status; an empty optional equals neither 0 nor 2, so
    // the checks then fail.
    std::optional<int> status;
    std::string output;
    std::string errors;
};

// Runs one program to its end with both streams sent to files. The files are read while the return
// value is built, before the temporary folder goes out of scope. Qt's offscreen platform lets a
// program with windows run without a display.
Outcome run(const std::string& program, const std::vector<std::string>& arguments) {
    TempDir folder;
    ChildProcess child(programFolder() / program, arguments, {"QT_QPA_PLATFORM=offscreen"},
                       folder / "out", folder / "err");
    const std::optional<int> status = child.waitForExit(20);
    return {status, readFile(folder / "out"), readFile(folder / "err")};
}

// Every program: --help and --version answer on standard output; an unknown option or a wrong
// number of arguments is refused with the usage on standard error.
TEST(ProgramCommandLines, HelpVersionAndRefusals) {
    struct Program {
        const char* name;
        // An argument list whose length the program refuses. For weaver-devsim that is the empty
        // list; for USB_40510_Update it is six arguments, and for CAN_40510_Update nine.
        std::vector<std::string> wrongCount;
    };
    const Program programs[] = {
        {"Weaver_J1939_ModbusSlave", {"project"}},
        {"USB_40510_Update", {"ttyACM0", "FW", "NO", "PW", "NO", "fw.ova"}},
        {"CAN_40510_Update", {"ttyUSB0", "8", "FW", "NO", "PW", "NO", "fw.ova", "a", "b"}},
        {"weaver-compile", {"one", "two"}},
        {"weaver-devsim", {}},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string usage = std::string("Usage: ") + program.name;
        const Outcome help = run(program.name, {"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.output.starts_with(usage)) << help.output;
        for (const char* section : {"\nExit status:\n", "  2  the command line was refused"}) {
            EXPECT_NE(help.output.find(section), std::string::npos) << section;
        }
        const Outcome version = run(program.name, {"--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.output,
                  std::string(program.name) + " (Weaver) " + build::kProductVersion + "\n");

        // Both kinds of refusal must look alike: status 2, usage on standard error and nothing on
        // standard output, so that a script reading the output never takes a usage text for a
        // result.
        for (const auto& arguments : {std::vector<std::string>{"--bogus"}, program.wrongCount}) {
            const Outcome refused = run(program.name, arguments);
            EXPECT_EQ(refused.status, 2) << refused.errors;
            // Searched for anywhere in the text, because the reason for the refusal may come
            // before the usage.
            EXPECT_NE(refused.errors.find(usage), std::string::npos) << refused.errors;
            EXPECT_EQ(refused.output, "");
        }
    }
}

// The simulator logs every command it receives: an updater refused for its argument count
// must leave it with nothing but its first line.
TEST(ProgramCommandLines, AnUpdaterWithTooFewArgumentsNeverTouchesThePort) {
    for (const auto& [kind, updater] :
         {std::pair{"usb", "USB_40510_Update"}, std::pair{"can", "CAN_40510_Update"}}) {
        SCOPED_TRACE(updater);
        DevsimProcess device({kind, "--protection", "0x00040510"});
        // The terminal's path becomes an argument below, so without one the test stops here.
        ASSERT_FALSE(device.terminalPath().empty());
        // Three arguments, the first a live port: the count alone must cause the refusal.
        const Outcome refused = run(updater, {device.terminalPath(), "FW", "NO"});
        EXPECT_EQ(refused.status, 2);
        // Gives the simulator time to log anything that was sent. Stopping it at once could hide a
        // command still on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        device.stop();
        EXPECT_EQ(device.lines().size(), 1u) << "the device received: " << device.lines().back();
    }
}

TEST(ProgramCommandLines, TheUsbServiceModeTakesExactlyOnePort) {
    DevsimProcess device({"usb", "--protection", "0x00040510"});
    ASSERT_FALSE(device.terminalPath().empty());
    // No port, one argument too many, and an option where the port belongs. The second names the
    // live port, so it is the case that could reach the device.
    for (const auto& arguments :
         {std::vector<std::string>{"--service"},
          std::vector<std::string>{"--service", device.terminalPath(), "FW"},
          std::vector<std::string>{"--service", "--bogus"}}) {
        const Outcome refused = run("USB_40510_Update", arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.errors.starts_with("USB_40510_Update: --service takes one port\n"))
            << refused.errors;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    device.stop();
    // The single line is the simulator's own first line, as in the updater test above.
    EXPECT_EQ(device.lines().size(), 1u) << "the device received: " << device.lines().back();
}

}  // namespace
}  // namespace weaver
