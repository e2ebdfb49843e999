#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace weaver {

// Where the configurator finds its programs (`appDir`, AppDir) and where it keeps its work
// (`home`): firmware files, projects, language files and the settings file.
struct Workspace {
    std::filesystem::path appDir;
    std::filesystem::path home;
    std::filesystem::path masterDir;
    std::filesystem::path projectsDir;
    std::filesystem::path languageDir;

    // Programs and work in one folder: a portable copy, or the folder scripts/run.sh fills.
    static Workspace at(const std::filesystem::path& appDir);
    static Workspace at(const std::filesystem::path& appDir, const std::filesystem::path& home);
    // The running configurator's: AppDir, and the home that `workspaceHome` picks from the
    // environment (WEAVER_HOME, HOME).
    static Workspace ofThisProgram();

    // Creates MASTER, PROJECTS and LANGUAGE when missing (one level); failures are not reported.
    void createMissingFolders() const;
    std::filesystem::path settingsFile() const { return home / "Weaver.xml"; }
};

// The workspace folder, first that applies: `weaverHome` (WEAVER_HOME) when not empty;
// `userHome`/Weaver when `userHome` (HOME) is not empty and that folder exists or can be created
// (one level); otherwise `appDir`, as in a portable copy (when it is not writable, start-up still
// completes and saving the settings reports the failure).
std::filesystem::path workspaceHome(const char* weaverHome, const char* userHome,
                                    const std::filesystem::path& appDir);

// A folder entry in `folder` whose name equals `name` without regard to letter case, the exact
// spelling first; empty when there is none. Serves "MASTER" beside programs that say "master".
std::filesystem::path findEntryIgnoringCase(const std::filesystem::path& folder,
                                            const std::string& name);

// Names of the visible sub-folders of `folder`, in the order the file system lists them.
std::vector<std::string> listProjectFolders(const std::filesystem::path& folder);

// Letters a to z folded to upper case; other characters unchanged.
std::string foldAsciiUpper(std::string text);

}  // namespace weaver
