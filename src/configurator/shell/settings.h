#pragma once

#include <filesystem>
#include <string>

namespace weaver {

// What "Weaver.xml" remembers between runs.
struct Settings {
    std::string projectName;
    std::string ipaddress = "192.168.2.205";
    std::string language = "English";
    bool enableInternet = false;
    bool enableUpdate = false;
};

// Reads the settings file leniently: a missing file, a missing element or a file that is not
// well-formed XML gives the defaults for what could not be read. Texts are taken as they are.
Settings readSettings(const std::filesystem::path& file);

// Save_Setting: writes the whole file anew. Empty text on success, otherwise the reason.
std::string saveSettings(const Settings& settings, const std::filesystem::path& file);

}  // namespace weaver
