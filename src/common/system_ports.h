#pragma once

#include <string>
#include <vector>

// The serial ports of this computer and the simulator's, as each program lists them; the rules
// are in common/port_listing.h.
namespace weaver {

// EnumPorts: the serial ports present, by device name (ttyUSB0, ttyACM0, ...) in ascending
// order, then the simulator's ports by absolute path. A port this user may not open is still
// listed, as one held by another program is.
std::vector<std::string> EnumPorts();

// SetupEnumAvailableComPorts: the ports present that this user may open, one entry each as
// device path + ": = " + friendly name, then the simulator's ports. Presence is checked without
// opening a port, so listing never toggles a device's lines. Empty when there are none.
std::vector<std::string> SetupEnumAvailableComPorts();

// find_Com: the port is in SetupEnumAvailableComPorts, or it is an absolute path to a usable
// character device (a pseudo-terminal given on the command line).
bool find_Com(const std::string& Com_Name);

}  // namespace weaver
