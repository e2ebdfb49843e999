#include "configurator/shell/workspace.h"

namespace weaver {

Workspace Workspace::at(const std::filesystem::path& appDir) {
    return {appDir, appDir / "MASTER", appDir / "PROJECTS", appDir / "LANGUAGE"};
}

void Workspace::createMissingFolders() const {
    for (const auto& folder : {masterDir, projectsDir, languageDir}) {
        std::error_code ignored;
        if (!std::filesystem::exists(folder, ignored)) std::filesystem::create_directory(folder, ignored);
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
