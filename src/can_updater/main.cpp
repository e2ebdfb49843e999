#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/app_dir.h"
#include "common/build_settings.h"
#include "common/clock.h"
#include "can_updater/port_list.h"
#include "common/posix_serial_link.h"
#include "common/read_back_leftovers.h"
#include "common/ui/prompter.h"
#include "can_updater/read_back_files.h"
#include "can_updater/tfmain.h"

// The composition root: the real port, clock and message boxes behind the window.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);

    weaver::PosixSerialLink link;
    weaver::SystemClock clock;
    weaver::MessageBoxPrompter prompter;
    weaver::can::TFMainSetup setup{
        .link = link,
        .protocolClock = clock,
        .windowClock = clock,
        .prompter = prompter,
        .enumPorts = weaver::can::EnumPorts,
        .applicationFolder = weaver::applicationDir(),
        .readBackStamp = [] { return weaver::can::readBackTimeStamp(weaver::can::localTimeNow()); },
        .expectedProtectionCode = weaver::build::kExpectedProtectionCode,
        .protectionDefaultText = QString::fromLatin1(weaver::build::kExpectedProtectionCodeText),
    };
    weaver::can::TFMain window(arguments, setup);
    std::vector<std::filesystem::path> readBacks{weaver::can::manualFirmwareReadBack(
        weaver::can::masterFolder(setup.applicationFolder), weaver::can::kManualFirmwareName, "")};
    if (!window.request().Firm_File.empty()) {
        readBacks.push_back(weaver::can::automaticFirmwareReadBack(window.request().Firm_File, ""));
    }
    if (!window.request().Proj_File.empty()) {
        readBacks.push_back(weaver::can::automaticProjectReadBack(window.request().Proj_File, ""));
    }
    weaver::removeLeftoverReadBacks(readBacks);

    const char* exitWhenDone = std::getenv("WEAVER_UPDATER_EXIT_WHEN_DONE");
    if (exitWhenDone && std::string(exitWhenDone) == "1") {
        if (!window.request().manual() && !window.request().automatic()) {
            std::fputs("CAN_40510_Update: neither FW nor PW requested; nothing to do\n", stderr);
            return 1;
        }
        QObject::connect(&window, &weaver::can::TFMain::automaticSequenceFinished, &application,
                         [](bool allOk) { QApplication::exit(allOk ? 0 : 1); });
    }
    window.show();
    return application.exec();
}
