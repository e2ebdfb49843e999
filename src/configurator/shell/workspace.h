#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace weaver {

// The folders beside the configurator: firmware files, projects, language files.
struct Workspace {
    std::filesystem::path appDir;
    std::filesystem::path masterDir;
    std::filesystem::path projectsDir;
    std::filesystem::path languageDir;

    static Workspace at(const std::filesystem::path& appDir);
    // Creates MASTER, PROJECTS and LANGUAGE when missing (one level); failures are not reported.
    void createMissingFolders() const;
    std::filesystem::path settingsFile() const { return appDir / "Weaver.xml"; }
};

// A folder entry in `folder` whose name equals `name` without regard to letter case, the exact
// spelling first; empty when there is none. Serves "MASTER" beside programs that say "master".
std::filesystem::path findEntryIgnoringCase(const std::filesystem::path& folder,
                                            const std::string& name);

// Names of the visible sub-folders of `folder`, in the order the file system lists them.
std::vector<std::string> listProjectFolders(const std::filesystem::path& folder);

// Letters a to z folded to upper case; other characters unchanged.
std::string foldAsciiUpper(std::string text);

}  // namespace weaver
