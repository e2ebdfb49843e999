#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The rules by which every program lists serial ports: the configurator's launchers, the CAN
// updater's port list and the USB updater's port lookup (their Qt-backed entry points are in
// common/system_ports.h).
namespace weaver {

// The folder in which the device simulator puts links to its pseudo-terminals:
// $WEAVER_DEVSIM_DIR, or /tmp/weaver-devsim.
std::filesystem::path simulatorPortFolder();

// The simulator's ports in `folder`: every entry (a link, or a node) that leads to a character
// device this process may read and write, by absolute path in ascending order (portNameLess).
// A link whose pseudo-terminal has gone is left out; a missing folder gives none.
std::vector<std::string> simulatorPorts(const std::filesystem::path& folder);

// True when `path` names a character device this process may read and write.
bool isUsableCharacterDevice(const std::filesystem::path& path);

// Ascending order of port names as a person reads them: runs of digits compare by value, so
// ttyUSB2 comes before ttyUSB10.
bool portNameLess(const std::string& left, const std::string& right);

// A port list: the device names in ascending order, then the simulator's ports.
std::vector<std::string> combinePortLists(std::vector<std::string> deviceNames,
                                          const std::vector<std::string>& simulator);

// The USB updater's list entries read "device path: = friendly name".
std::string portListEntry(const std::string& path, const std::string& friendlyName);
// True when an entry of `ports` names `Com_Name` before its ": = " (compared in upper case).
// A bare name stands for its /dev path.
bool listHasPort(const std::vector<std::string>& ports, const std::string& Com_Name);

}  // namespace weaver
