#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bootloader/read_back_files.h"
#include "bootloader/updater_command_line.h"
#include "common/build_settings.h"
#include "common/clock.h"
#include "common/posix_serial_link.h"
#include "common/program_help.h"
#include "common/read_back_leftovers.h"
#include "common/system_ports.h"
#include "common/ui/prompter.h"
#include "common/updater_help.h"
#include "usb_updater/start_mode.h"
#include "usb_updater/usb_update_window.h"

namespace {

const weaver::ProgramHelp kHelp = weaver::updaterHelp({
    .name = "USB_40510_Update",
    .leadingSynopsis = "PORT",
    .leadingArguments = "  PORT      a port name in /dev (ttyACM0) or an absolute path\n",
    .purpose = "Writes firmware and image into the converter through its USB serial port, reads\n"
               "them back and compares, as the configurator's \"Update Device USB\" asks.\n"
               "Without arguments it shows its window and starts nothing.",
    .environment = "",
    .failedMeaning = "an operation failed (with WEAVER_UPDATER_EXIT_WHEN_DONE=1), or neither\n"
                     "     FW nor PW was asked for\n",
});

}  // namespace

// The composition root of the USB updater: the real port, clocks and message boxes.
int main(int argc, char** argv) {
    using namespace weaver;
    using namespace weaver::usb;
    // Taken before Qt removes the options it knows: every argument is ours, by position.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // For scripts that start a simulated device with the code this build accepts.
    if (arguments == std::vector<std::string>{"--print-protection"}) {
        std::cout << build::kExpectedProtectionCodeText << std::endl;
        return 0;
    }
    // Checked before anything opens a port or a window: none, or all seven.
    if (const auto status = screenPositionalArguments(kHelp, arguments, {0, 7})) return *status;
    QApplication application(argc, argv);
    QApplication::setApplicationName("USB_40510_Update");

    const boot::UpdateRequest request =
        boot::parseUpdaterArguments(boot::UpdaterLink::Usb, arguments);
    std::vector<std::filesystem::path> readBacks;
    if (!request.Firm_File.empty()) {
        readBacks.push_back(boot::automaticFirmwareReadBack(request.Firm_File, ""));
    }
    if (!request.Proj_File.empty()) {
        readBacks.push_back(boot::automaticProjectReadBack(
            request.Proj_File, "", boot::ProjectReadBackName::BankBinParGen));
    }
    removeLeftoverReadBacks(readBacks);
    const char* exitSetting = std::getenv("WEAVER_UPDATER_EXIT_WHEN_DONE");
    const bool exitWhenDone = exitSetting && std::strcmp(exitSetting, "1") == 0;

    if (startModeOf(request) == StartMode::NothingToDo) {
        std::cerr << kNothingToDoMessage << std::endl;
        if (!exitWhenDone) {
            MessageBoxPrompter prompter("DA40510 USB Update");
            prompter.error(nullptr,
                           QString::fromUtf8(kNothingToDoMessage.data(),
                                             static_cast<int>(kNothingToDoMessage.size())));
        }
        return 1;
    }

    PosixSerialLink link;
    SystemClock workerClock;
    SystemClock windowClock;
    UpdaterServices services{link,
                             workerClock,
                             windowClock,
                             &find_Com,
                             &boot::currentTimeStamp,
                             std::cout,
                             build::kExpectedProtectionCode};
    TFUpdate window(request, services);
    if (exitWhenDone) {
        QObject::connect(&window, &TFUpdate::sequenceEnded, &application,
                         [](bool succeeded) { QCoreApplication::exit(succeeded ? 0 : 1); });
    }
    window.show();
    return application.exec();
}
