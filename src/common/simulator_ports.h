#pragma once

#include <filesystem>
#include <vector>

namespace weaver {

// The folder where the simulated device leaves links to its pseudo-terminals:
// $WEAVER_DEVSIM_DIR, or /tmp/weaver-devsim when that is unset.
std::filesystem::path simulatorPortFolder();

// The links in simulatorPortFolder() that lead to a character device (a live pseudo-terminal),
// as absolute paths in name order. Port lists offer them beside the real serial ports, so the
// simulator can be reached wherever a port is picked. A missing folder gives an empty list.
std::vector<std::filesystem::path> simulatorPortLinks();

// True when `path` names a character device this process may read and write.
bool isUsableCharacterDevice(const std::filesystem::path& path);

}  // namespace weaver
