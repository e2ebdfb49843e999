/*
 * Finds the simulator's ports by scanning one folder for symbolic links that lead to a character
 * device the process can read and write.
 */
#include "common/simulator_ports.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace weaver {

std::filesystem::path simulatorPortFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* folder = std::getenv("WEAVER_DEVSIM_DIR"); folder && *folder) return folder;
    return "/tmp/weaver-devsim";
}

std::vector<std::filesystem::path> simulatorPortLinks() {
    std::vector<std::filesystem::path> links;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(simulatorPortFolder(), error);
    if (error) return links;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // is_symlink looks at the link itself, while stat and access follow it, so a link whose
        // pseudo-terminal is gone drops out here.
        if (entry.is_symlink(error) && isUsableCharacterDevice(entry.path())) {
            links.push_back(entry.path());
        }
    }
    std::sort(links.begin(), links.end());
    return links;
}

bool isUsableCharacterDevice(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
           ::access(path.c_str(), R_OK | W_OK) == 0;
}

}  // namespace weaver
