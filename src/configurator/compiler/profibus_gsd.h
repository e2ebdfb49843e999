#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "configurator/compiler/profibus_project.h"

namespace weaver {

// The maker's address and contact lines of the file's comment box, in order: street, town,
// telephone, fax, e-mail.
using GsdMakerLines = std::array<std::string, 5>;
// The lines from the build's maker settings.
GsdMakerLines gsdMakerLinesOfBuild();

// Why a GSD file was not produced: the LangStrings row of the message the configurator shows,
// or 0 and a fixed English message.
struct GsdRefusal {
    int langRow = 0;
    std::string message;
};

// The LangStrings row shown when the project has no communication settings yet.
inline constexpr int kGsdNeedsSettings = 714;

// The lines of the J1939 / PROFIBUS slave's GSD file (without line ends), or why no file can be
// written: a module of less than 1 byte, fewer than 0 input bytes, or more than 255 modules, which
// the file's two-digit bytes cannot express. The caller runs the module check before.
std::variant<std::vector<std::string>, GsdRefusal> gsdLines(const ProfibusProject& project,
                                                            const GsdMakerLines& maker);

// The GSD file of the project in `projectDir`, as the "GSD File" button writes it: the module
// check first, then the communication settings must exist, then gsdLines. Throws CompileError
// when a document is malformed.
std::variant<std::vector<std::string>, GsdRefusal> gsdLinesOfProject(
    const std::filesystem::path& projectDir, const GsdMakerLines& maker);

// The file's text: every line, the last one too, ended by CR LF.
std::string gsdText(const std::vector<std::string>& lines);

}  // namespace weaver
