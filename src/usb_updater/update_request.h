#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace weaver::usb {

// What the command line asks for. Positions: 1 port device name, 2 "FW", 3 "FR", 4 "PW",
// 5 "PR" (words compared in upper case; any other word means no), 6 firmware file,
// 7 project file.
struct UpdateRequest {
    int PCount = 0;
    bool PFirm = false;
    bool PRFirm = false;  // only with PFirm
    bool PProj = false;
    bool PRProj = false;  // only with PProj
    bool Par_Gen = true;  // the project read-back name carries "bank.bin"
    std::string Com_Port;
    std::string Firm_File;
    std::string Proj_File;
};

// `arguments` without the program name. A missing argument counts as an empty one.
UpdateRequest parseUpdateArguments(const std::vector<std::string>& arguments);

enum class StartMode {
    Maintenance,  // no arguments: nothing to do
    Automatic,    // "FW" or "PW"
    NothingToDo,  // arguments, but neither: the error box, then the program ends
};
StartMode startModeOf(const UpdateRequest& request);

inline constexpr std::string_view kNothingToDoMessage = "Error!!! No update must do into device.";

// The port argument as a device name to open: the Windows device prefix "\\.\" is dropped, so
// "\\.\ttyUSB0" opens /dev/ttyUSB0; absolute paths stay as they are.
std::string portFromArgument(std::string_view argument);

}  // namespace weaver::usb
