#include "configurator/descriptions/gsd_export.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/atomic_file.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/profibus_gsd.h"
#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

// The LangStrings row of the overwrite question.
constexpr int kFileAlreadyExists = 713;

}  // namespace

std::filesystem::path gsdFileName(const std::filesystem::path& chosen) {
    std::string extension = chosen.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".gsd") return chosen;
    std::filesystem::path named = chosen;
    named += ".gsd";
    return named;
}

void GsdExport::Check_Create_GSD() {
    std::vector<std::string> lines;
    try {
        auto built = gsdLinesOfProject(state_.projectDir(), gsdMakerLinesOfBuild());
        if (const auto* refusal = std::get_if<GsdRefusal>(&built)) {
            prompter_.error(&parent_,
                            refusal->langRow != 0
                                ? qt(state_.text(static_cast<std::size_t>(refusal->langRow)))
                                : qt(refusal->message));
            return;
        }
        lines = std::move(std::get<std::vector<std::string>>(built));
    } catch (const CompileError& error) {
        prompter_.error(&parent_, QString::fromUtf8(error.what()));
        return;
    }

    const std::optional<std::filesystem::path> chosen = chooser_.chooseSaveFile(
        &parent_, state_.projectDir(), "Generic Station Description (*.gsd)");
    if (!chosen) return;
    const std::filesystem::path file = gsdFileName(*chosen);
    std::error_code error;
    if (std::filesystem::exists(file, error) &&
        !prompter_.confirm(&parent_, langText(state_, kFileAlreadyExists))) {
        return;
    }
    if (const std::string reason = writeFileAtomically(file, gsdText(lines)); !reason.empty()) {
        prompter_.error(&parent_, QString("Cannot write %1: %2").arg(qtPath(file), qt(reason)));
    }
}

}  // namespace weaver
