#pragma once

#include <filesystem>

namespace weaver {

// AppDir: the folder of the running executable, or the folder named by WEAVER_APP_DIR when that
// is set (tests and read-only installations use it).
std::filesystem::path applicationDir();

// A program of the product in `folder` (with ".exe" on Windows).
std::filesystem::path programPath(const std::filesystem::path& folder, const char* name);

}  // namespace weaver
