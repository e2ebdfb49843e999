#pragma once

#include <string>
#include <string_view>
#include <vector>

// The updaters' command lines, built by the configurator's launchers and read by the updaters:
// the port, on the CAN line the bit-rate index, the four operation words FW FR PW PR (each "NO"
// when not chosen), the firmware file and the image file.
namespace weaver::boot {

enum class UpdaterLink {
    Usb,  // seven arguments
    Can,  // eight: the bit-rate index follows the port
};

struct UpdateOperations {
    bool writeFirmware = false;
    bool readFirmware = false;
    bool writeProject = false;
    bool readProject = false;
};

// What a command line asks for.
struct UpdateRequest {
    int PCount = 0;        // number of arguments
    bool PFirm = false;    // "FW"
    bool PRFirm = false;   // "FR", honoured only with "FW"
    bool PProj = false;    // "PW"
    bool PRProj = false;   // "PR", honoured only with "PW"
    std::string Com_Port;  // device name ("ttyUSB0", "COM3") or absolute path
    int CAN_Baud = -1;     // CAN line only: bit-rate index, -1 when not a number
    std::string Firm_File;
    std::string Proj_File;

    bool manual() const { return PCount == 0; }
    bool automatic() const { return PCount > 0 && (PFirm || PProj); }
};

// "FW"/"NO", "FR"/"NO", "PW"/"NO", "PR"/"NO", each word independent of the others.
std::vector<std::string> operationWords(const UpdateOperations& operations);

// `bitRateIndex` is left out of a USB line.
std::vector<std::string> updaterArguments(UpdaterLink link, const std::string& port,
                                          int bitRateIndex, const UpdateOperations& operations,
                                          const std::string& firmware, const std::string& image);

// `arguments` without the program name; a missing argument counts as empty. Each argument is
// taken without surrounding blanks (the launcher writes a blank after each word), the words are
// compared in upper case, and a port given with the Windows device prefix "\\.\" loses it.
UpdateRequest parseUpdaterArguments(UpdaterLink link, const std::vector<std::string>& arguments);

// The port argument as a device name to open: "\\.\ttyUSB0" opens /dev/ttyUSB0; absolute paths
// stay as they are.
std::string portFromArgument(std::string_view argument);

}  // namespace weaver::boot
