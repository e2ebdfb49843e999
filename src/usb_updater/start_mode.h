#pragma once

#include <string_view>

#include "bootloader/updater_command_line.h"

namespace weaver::usb {

// What the USB updater does with its command line (bootloader/updater_command_line.h).
enum class StartMode {
    Maintenance,  // no arguments: nothing to do
    Automatic,    // "FW" or "PW"
    NothingToDo,  // arguments, but neither: the error box, then the program ends
};

inline StartMode startModeOf(const boot::UpdateRequest& request) {
    if (request.manual()) return StartMode::Maintenance;
    if (request.automatic()) return StartMode::Automatic;
    return StartMode::NothingToDo;
}

inline constexpr std::string_view kNothingToDoMessage = "Error!!! No update must do into device.";

}  // namespace weaver::usb
