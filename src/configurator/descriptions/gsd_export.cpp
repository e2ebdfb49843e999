/*
 * Builds the GSD lines from the project and saves them as one text. Building can fail in two ways,
 * by a returned refusal or by a thrown CompileError, and both end in an error box without reaching
 * the save step.
 */
#include "configurator/descriptions/gsd_export.h"

#include <QString>
#include <string>
#include <variant>
#include <vector>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/profibus_gsd.h"
#include "configurator/descriptions/description_file_save.h"
#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

// Used by gsdFileName and by the export, so both apply the same ending.
constexpr const char* kGsdSuffix = ".gsd";

}  // namespace

std::filesystem::path gsdFileName(const std::filesystem::path& chosen) {
    return withDefaultSuffix(chosen, kGsdSuffix);
}

void GsdExport::Check_Create_GSD() {
    std::vector<std::string> lines;
    try {
        auto built = gsdLinesOfProject(state_.projectDir(), gsdMakerLinesOfBuild());
        if (const auto* refusal = std::get_if<GsdRefusal>(&built)) {
            // A nonzero langRow selects a row of the language texts; zero means the refusal
            // carries its own message.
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

    saveDescriptionFile(state_, prompter_, chooser_, parent_, "Generic Station Description (*.gsd)",
                        kGsdSuffix, gsdText(lines));
}

}  // namespace weaver
