#include "configurator/shell/workspace.h"

#include <cstdlib>

#include "common/app_dir.h"

namespace weaver {

Workspace Workspace::at(const std::filesystem::path& appDir) {
    return at(appDir, appDir);
}

Workspace Workspace::at(const std::filesystem::path& appDir, const std::filesystem::path& home) {
    return {appDir, home, home / "MASTER", home / "PROJECTS", home / "LANGUAGE"};
}

Workspace Workspace::ofThisProgram() {
    const std::filesystem::path appDir = applicationDir();
    return at(appDir, workspaceHome(std::getenv("WEAVER_HOME"), std::getenv("HOME"), appDir));
}

std::filesystem::path workspaceHome(const char* weaverHome, const char* userHome,
                                    const std::filesystem::path& appDir) {
    if (weaverHome && *weaverHome) return weaverHome;
    if (userHome && *userHome) {
        std::filesystem::path folder = std::filesystem::path(userHome) / "Weaver";
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        if (std::filesystem::is_directory(folder, error)) return folder;
    }
    return appDir;
}

void Workspace::createMissingFolders() const {
    for (const auto& folder : {masterDir, projectsDir, languageDir}) {
        std::error_code ignored;
        if (!std::filesystem::exists(folder, ignored))
            std::filesystem::create_directory(folder, ignored);
    }
}

std::string foldAsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::filesystem::path findEntryIgnoringCase(const std::filesystem::path& folder,
                                            const std::string& name) {
    std::error_code error;
    if (std::filesystem::exists(folder / name, error)) return folder / name;
    const std::string wanted = foldAsciiUpper(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (foldAsciiUpper(entry.path().filename().string()) == wanted) return entry.path();
    }
    return {};
}

std::vector<std::string> listProjectFolders(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (name.starts_with(".") || !entry.is_directory(typeError)) continue;
        names.push_back(name);
    }
    return names;
}

}  // namespace weaver
