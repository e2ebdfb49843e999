/*
 * Gives a project's paths and decides whether a typed name may become a new project.
 * createProjectFolder checks the text first, then the existing folders, and writes to the disk
 * only when all checks pass.
 */
#include "configurator/shell/project.h"

#include "configurator/shell/workspace.h"

namespace weaver {

ProjectFiles Set_Files(const std::filesystem::path& dir) {
    ProjectFiles f;
    f.projectDir = dir;
    f.binDir = dir / "bin";
    f.bankBin = dir / "bin" / "bank.bin";
    return f;
}

bool isPortableProjectName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Windows drops trailing blanks and dots, so "a." and "a" would mean the same folder there.
    if (name.back() == ' ' || name.back() == '.') return false;
    // Taken as unsigned, the bytes of non-ASCII letters stay above 127 and are not mistaken for
    // control characters.
    for (unsigned char c : name) {
        if (c < 32) return false;
        if (std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isWindowsDeviceName(const std::string& name) {
    // For "nul .x" the cut at the dot leaves "NUL ", and the loop below removes the blank.
    std::string base = foldAsciiUpper(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

NewProjectVerdict createProjectFolder(const std::filesystem::path& projectsDir,
                                      const std::string& name) {
    if (name.empty()) return NewProjectVerdict::Empty;
    if (!isPortableProjectName(name)) return NewProjectVerdict::Invalid;
    if (isWindowsDeviceName(name)) return NewProjectVerdict::Exists;
    const std::string folded = foldAsciiUpper(name);
    for (const std::string& existing : listProjectFolders(projectsDir)) {
        if (foldAsciiUpper(existing) == folded) return NewProjectVerdict::Exists;
    }
    std::error_code error;
    if (std::filesystem::exists(projectsDir / name, error)) return NewProjectVerdict::Exists;
    // A folder that already exists gives false without an error, so both results are tested.
    if (!std::filesystem::create_directory(projectsDir / name, error) || error) {
        return NewProjectVerdict::Invalid;
    }
    std::filesystem::create_directories(projectsDir / name / "bin", error);
    return NewProjectVerdict::Created;
}

}  // namespace weaver
