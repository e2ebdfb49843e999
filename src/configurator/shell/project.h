#pragma once

#include <filesystem>
#include <string>

#include "configurator/documents/document_schema.h"

namespace weaver {

// Set_Files: the project folder, its "bin" folder and image; each document by its id.
struct ProjectFiles {
    std::filesystem::path projectDir;
    std::filesystem::path binDir;
    std::filesystem::path bankBin;

    // The path of the document `id` in this project.
    std::filesystem::path document(DocumentId id) const { return documentPath(projectDir, id); }
};

ProjectFiles Set_Files(const std::filesystem::path& projectDir);

// Answers of the new-project check, each the LangStrings row of its message.
enum class NewProjectVerdict { Created = 0, Invalid = 29, Exists = 30, Empty = 31 };

// True when `name` can name a project folder on every platform: not empty, no path separator,
// not "." or "..", no character a Windows folder name cannot hold, no trailing blank or dot.
bool isPortableProjectName(const std::string& name);

// True for the names Windows keeps for its devices (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to
// LPT9), in any letter case, also with an extension ("con.txt") or blanks before it ("NUL .x").
bool isWindowsDeviceName(const std::string& name);

// Checks `name` exactly as typed and, when it passes, creates `projectsDir`/name/bin. A name that
// equals an existing folder but for letter case counts as existing, so projects stay portable;
// so does a Windows device name, which always "exists" there.
NewProjectVerdict createProjectFolder(const std::filesystem::path& projectsDir,
                                      const std::string& name);

}  // namespace weaver
