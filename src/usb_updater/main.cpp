#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/clock.h"
#include "usb_updater/port_listing.h"
#include "common/posix_serial_link.h"
#include "common/read_back_leftovers.h"
#include "common/ui/prompter.h"
#include "usb_updater/read_back_files.h"
#include "usb_updater/tf_update.h"
#include "usb_updater/update_request.h"

// The composition root of the USB updater: the real port, clocks and message boxes.
int main(int argc, char** argv) {
    using namespace weaver;
    using namespace weaver::usb;
    // Taken before Qt removes the options it knows: every argument is ours, by position.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    QApplication application(argc, argv);
    QApplication::setApplicationName("USB_40510_Update");

    const UpdateRequest request = parseUpdateArguments(arguments);
    std::vector<std::filesystem::path> readBacks;
    if (!request.Firm_File.empty()) {
        readBacks.emplace_back(firmwareReadBackPath(request.Firm_File, ""));
    }
    if (!request.Proj_File.empty()) {
        readBacks.emplace_back(projectReadBackPath(request.Proj_File, ""));
    }
    removeLeftoverReadBacks(readBacks);
    const char* exitSetting = std::getenv("WEAVER_UPDATER_EXIT_WHEN_DONE");
    const bool exitWhenDone = exitSetting && std::strcmp(exitSetting, "1") == 0;

    if (startModeOf(request) == StartMode::NothingToDo) {
        std::cerr << kNothingToDoMessage << std::endl;
        if (!exitWhenDone) {
            MessageBoxPrompter prompter;
            prompter.error(nullptr,
                           QString::fromUtf8(kNothingToDoMessage.data(),
                                             static_cast<int>(kNothingToDoMessage.size())));
        }
        return 1;
    }

    PosixSerialLink link;
    SystemClock workerClock;
    SystemClock windowClock;
    UpdaterServices services{link,      workerClock,       windowClock,
                             &find_Com, &currentTimeStamp, std::cout};
    TFUpdate window(request, services);
    if (exitWhenDone) {
        QObject::connect(&window, &TFUpdate::sequenceEnded, &application,
                         [](bool succeeded) { QCoreApplication::exit(succeeded ? 0 : 1); });
    }
    window.show();
    return application.exec();
}
