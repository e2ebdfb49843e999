#pragma once

#include <string>
#include <vector>

namespace weaver {

// EnumPorts: the serial ports present, by device name in ascending order, then the device
// simulator's ports as absolute paths (see port_list.h).
std::vector<std::string> EnumPorts();

}  // namespace weaver
