/*
 * Starts the USB updater in one of three ways, chosen by the arguments: printing the accepted
 * protection code, opening the service window for one port, or running the update window from a
 * parsed request. Command lines are checked before the application object exists, and both windows
 * are built on the same set of services, which brings together the link, the clocks and the file
 * dialogs. On the update path, leftover read-back files are removed before the request is judged.
 */
#include <QApplication>
#include <QFileDialog>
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
#include "configurator/variants/variant_registry.h"
#include "usb_updater/start_mode.h"
#include "usb_updater/usb_service_window.h"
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
    .otherForms = "--service PORT",
    .options = "  --service PORT\n"
               "            the service mode for the device on PORT: enter its boot loader, read\n"
               "            its protection code, save its firmware or configuration area to a\n"
               "            file, compare a file or a project with it, send it back to its\n"
               "            application\n",
});

// An empty result from the dialog means the user cancelled, which becomes no value rather than an
// empty path. Only the save dialog filters for *.bin; the open dialog lists files of any kind.
std::optional<std::filesystem::path> chooseFile(QWidget* parent, const QString& caption,
                                                bool forSaving) {
    const QString chosen =
        forSaving ? QFileDialog::getSaveFileName(parent, caption, QString(), "Images (*.bin)")
                  : QFileDialog::getOpenFileName(parent, caption);
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

// Cancelling gives no value, as in chooseFile.
std::optional<std::filesystem::path> chooseFolder(QWidget* parent, const QString& caption) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, caption);
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace

// The composition root of the USB updater: the real port, clocks and message boxes.
int main(int argc, char** argv) {
    using namespace weaver;
    using namespace weaver::usb;
    // Taken before Qt removes the options it knows: every argument is ours, by position.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // For scripts that start a simulated device with the code this build accepts.
    if (arguments == std::vector<std::string>{"--print-protection"}) {
        // Answered before QApplication is created, so a script needs no display to ask for the
        // code.
        std::cout << build::kExpectedProtectionCodeText << std::endl;
        return 0;
    }
    // Only the first position selects service mode; a later `--service` goes through the
    // positional check like any other word.
    const bool serviceMode = !arguments.empty() && arguments.front() == "--service";
    if (serviceMode) {
        // Asked before the port check, which would otherwise refuse an option standing in the
        // port's place.
        if (const auto status = answerHelpOrVersion(kHelp, arguments)) return *status;
        // Exactly one word that is not an option may follow: `--service ttyACM0` passes, while no
        // port or two ports are refused.
        const std::vector<std::string> port(arguments.begin() + 1, arguments.end());
        if (port.size() != 1 || firstOption(port)) {
            return refuseCommandLine(kHelp, "--service takes one port");
        }
    } else if (const auto status = screenPositionalArguments(kHelp, arguments, {0, 7})) {
        // Checked before anything opens a port or a window: none, or all seven.
        return *status;
    }
    // Has to exist before any widget, the message box included. Being declared first, it is also
    // destroyed after either window.
    QApplication application(argc, argv);
    QApplication::setApplicationName("USB_40510_Update");
    // The link, the clocks and the services are declared ahead of both windows, so destruction in
    // reverse order keeps them alive until the window is gone.
    PosixSerialLink link;
    SystemClock workerClock;
    SystemClock windowClock;
    UpdaterServices services{link,
                             workerClock,
                             windowClock,
                             &find_Com,
                             &boot::currentTimeStamp,
                             std::cout,
                             build::kExpectedProtectionCode,
                             &EnumPorts,
                             &chooseFile,
                             &chooseFolder,
                             &variantRecord(build::kDeviceVariant).image()};
    // The service window takes the port word as it was given. Returning from here skips the
    // request parsing and the read-back clean-up, which belong to the update path.
    if (serviceMode) {
        ServiceWindow window(services, arguments[1]);
        window.show();
        return application.exec();
    }

    const boot::UpdateRequest request =
        boot::parseUpdaterArguments(boot::UpdaterLink::Usb, arguments);
    // Only a file named in the request adds a path, so the list holds two, one or no entries. The
    // clean-up runs before the update window is built, when this run cannot yet have written a
    // read-back of its own.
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
    // Only the exact text "1" turns this on; an unset variable or a word such as "true" does not.
    const bool exitWhenDone = exitSetting && std::strcmp(exitSetting, "1") == 0;

    // The message goes to the error stream in either case. The box is shown only without the exit
    // setting, because it would hold up an unattended script until somebody closed it.
    if (startModeOf(request) == StartMode::NothingToDo) {
        std::cerr << kNothingToDoMessage << std::endl;
        if (!exitWhenDone) {
            MessageBoxPrompter prompter("DA40510 USB Update");
            // The size is passed along with the data, so the text needs no terminating null.
            prompter.error(nullptr,
                           QString::fromUtf8(kNothingToDoMessage.data(),
                                             static_cast<int>(kNothingToDoMessage.size())));
        }
        return 1;
    }

    TFUpdate window(request, services);
    // The value given to exit() is what exec() returns below, so a script sees 0 after a
    // successful sequence and 1 after a failed one. Without the setting, main does not pass the
    // sequence's result on.
    if (exitWhenDone) {
        QObject::connect(&window, &TFUpdate::sequenceEnded, &application,
                         [](bool succeeded) { QCoreApplication::exit(succeeded ? 0 : 1); });
    }
    window.show();
    return application.exec();
}
