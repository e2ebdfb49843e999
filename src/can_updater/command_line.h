#pragma once

#include <string>
#include <vector>

namespace weaver::can {

// What the configurator's launcher asks for: port, bit-rate index, FW FR PW PR, two files.
struct UpdaterRequest {
    int PCount = 0;        // number of arguments
    bool PFirm = false;    // "FW"
    bool PRFirm = false;   // "FR", honoured only with "FW"
    bool PProj = false;    // "PW"
    bool PRProj = false;   // "PR", honoured only with "PW"
    std::string Com_Port;  // short name ("ttyUSB0", "COM3") or absolute path
    int CAN_Baud = -1;     // bit-rate index; -1 when not a number
    std::string Firm_File;
    std::string Proj_File;

    bool manual() const { return PCount == 0; }
    bool automatic() const { return PCount > 0 && (PFirm || PProj); }
};

// The eight positional arguments (program name excluded), each without surrounding blanks. The
// four words are compared in upper case; missing arguments count as empty.
UpdaterRequest parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace weaver::can
