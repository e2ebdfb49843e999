#pragma once

#include <string>
#include <vector>

namespace weaver::usb {

// The serial ports present right now that this user may open, one entry each in the form
// device path + ": = " + friendly name ("/dev/ttyACM0: = USB Serial Device (ttyACM0)"),
// followed by the simulator's port links. Empty when there are none.
// Presence is checked without opening the port, so listing never toggles a device's lines.
std::vector<std::string> SetupEnumAvailableComPorts();

// True when an entry of `ports` names `Com_Name` before its ": = " (compared in upper case).
// A bare name stands for its /dev path.
bool listHasPort(const std::vector<std::string>& ports, const std::string& Com_Name);

// The lookup that Go_To_Boot polls: the port is listed, or it is an absolute path to a usable
// character device (a pseudo-terminal given on the command line).
bool find_Com(const std::string& Com_Name);

}  // namespace weaver::usb
