/*
 * Starts the updater: it checks the argument count, builds the window on the real port and clock,
 * clears read-back copies left from earlier runs, and then runs the event loop. The window parses
 * the arguments itself, and the later steps ask it for the resulting request. With the exit
 * variable set to 1, the result of the automatic sequence becomes the process's exit code.
 */
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bootloader/read_back_files.h"
#include "can_updater/can_update_window.h"
#include "common/app_dir.h"
#include "common/build_settings.h"
#include "common/clock.h"
#include "common/posix_serial_link.h"
#include "common/program_help.h"
#include "common/read_back_leftovers.h"
#include "common/system_ports.h"
#include "common/ui/prompter.h"
#include "common/updater_help.h"

namespace {

const weaver::ProgramHelp kHelp = weaver::updaterHelp({
    .name = "CAN_40510_Update",
    .leadingSynopsis = "PORT BITRATE",
    .leadingArguments =
        "  PORT      the adapter's port: a name in /dev (ttyUSB0) or an absolute path\n"
        "  BITRATE   0 to search every bit rate; 1 to 11 for 5000 to 1000000 bit/s\n",
    .purpose = "Writes firmware and image into the converter over CAN through a USB-to-CAN\n"
               "adapter, reads them back and compares, as the configurator's \"Update Device\"\n"
               "asks. Without arguments it is a manual tool with a button for each step.",
    .environment =
        "  WEAVER_APP_DIR                    the folder holding \"master\" (manual firmware),\n"
        "                                    in place of this program's own\n",
    .failedMeaning = "an operation failed, or neither FW nor PW was asked for (both with\n"
                     "     WEAVER_UPDATER_EXIT_WHEN_DONE=1)\n",
});

}  // namespace

// The composition root: the real port, clock and message boxes behind the window.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Checked before anything opens a port or a window: none, or all eight.
    if (const auto status = weaver::screenPositionalArguments(kHelp, arguments, {0, 8})) {
        // A value here is the exit code; an empty optional means the start goes on.
        return *status;
    }
    // Qt needs the application object before any widget. Declared ahead of the window, it is also
    // destroyed after it.
    QApplication application(argc, argv);

    weaver::PosixSerialLink link;
    weaver::SystemClock clock;
    weaver::MessageBoxPrompter prompter("DA40510 CAN Update");
    // The setup keeps references to link, clock, prompter and std::cout, so these locals must stay
    // declared before the window to outlive it.
    weaver::can::TFMainSetup setup{
        .link = link,
        .protocolClock = clock,
        .windowClock = clock,
        .prompter = prompter,
        .enumPorts = weaver::EnumPorts,
        .applicationFolder = weaver::applicationDir(),
        .readBackStamp = weaver::boot::currentTimeStamp,
        .expectedProtectionCode = weaver::build::kExpectedProtectionCode,
        .protectionDefaultText = QString::fromLatin1(weaver::build::kExpectedProtectionCodeText),
        .statusOutput = std::cout,
    };
    weaver::can::TFMain window(arguments, setup);
    std::vector<std::filesystem::path> readBacks{weaver::boot::manualFirmwareReadBack(
        weaver::boot::masterFolder(setup.applicationFolder), weaver::can::kManualFirmwareName, "")};
    // Either file argument may be blank even when all eight are given; a blank one adds no path to
    // clean up.
    if (!window.request().Firm_File.empty()) {
        readBacks.push_back(
            weaver::boot::automaticFirmwareReadBack(window.request().Firm_File, ""));
    }
    if (!window.request().Proj_File.empty()) {
        readBacks.push_back(weaver::boot::automaticProjectReadBack(
            window.request().Proj_File, "", weaver::boot::ProjectReadBackName::ParGen));
    }
    // Done before exec() delivers timer events, so the timed automatic sequence cannot yet have
    // written copies of its own.
    weaver::removeLeftoverReadBacks(readBacks);

    const char* exitWhenDone = std::getenv("WEAVER_UPDATER_EXIT_WHEN_DONE");
    // The null test comes first because building a std::string from a null pointer is undefined.
    if (exitWhenDone && std::string(exitWhenDone) == "1") {
        // Eight arguments with neither word, such as "XX" in third and fifth place, make both
        // tests false. No arguments at all count as manual and continue.
        if (!window.request().manual() && !window.request().automatic()) {
            std::fputs("CAN_40510_Update: neither FW nor PW requested; nothing to do\n", stderr);
            return 1;
        }
        // Connected before the event loop runs, since QApplication::exit has no effect until
        // exec() has started. The code passed here is what exec() returns below.
        QObject::connect(&window, &weaver::can::TFMain::automaticSequenceFinished, &application,
                         [](bool allOk) { QApplication::exit(allOk ? 0 : 1); });
    }
    window.show();
    return application.exec();
}
