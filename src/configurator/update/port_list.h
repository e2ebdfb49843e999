#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace weaver {

// The folder in which the device simulator puts links to its pseudo-terminals:
// $WEAVER_DEVSIM_DIR, or /tmp/weaver-devsim.
std::filesystem::path simulatorPortDir();

// The simulator's ports in `folder`: the absolute path of each link (or node) that leads to a
// character device, in ascending order. A missing folder gives none.
std::vector<std::string> simulatorPorts(const std::filesystem::path& folder);

// Ascending order of port names as a person reads them: runs of digits compare by value, so
// ttyUSB2 comes before ttyUSB10.
bool portNameLess(const std::string& left, const std::string& right);

// The port list of the launchers: the device names in ascending order, then the simulator's
// ports.
std::vector<std::string> combinePortLists(std::vector<std::string> deviceNames,
                                          const std::vector<std::string>& simulator);

}  // namespace weaver
