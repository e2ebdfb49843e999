/*
 * Locates the program's folder and builds the paths of programs in a folder; an override that is
 * set but empty counts as unset.
 */
#include "common/app_dir.h"

#include <cstdlib>
#include <string>

namespace weaver {

std::filesystem::path applicationDir() {
    if (const char* overridden = std::getenv("WEAVER_APP_DIR"); overridden && *overridden) {
        return std::filesystem::path(overridden);
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Reached where /proc/self/exe cannot be read, for example on Windows.
    if (error) return std::filesystem::current_path();
    return self.parent_path();
}

std::filesystem::path programPath(const std::filesystem::path& folder, const char* name) {
#ifdef _WIN32
    return folder / (std::string(name) + ".exe");
#else
    return folder / name;
#endif
}

}  // namespace weaver
