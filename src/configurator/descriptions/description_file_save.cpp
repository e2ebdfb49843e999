/*
 * Asks where to save a finished description text, completes the file name and writes it in one
 * atomic step. Cancelling the chooser or declining the overwrite question ends quietly with
 * nothing written; only a failed write shows an error.
 */
#include "configurator/descriptions/description_file_save.h"

#include <optional>

#include "common/atomic_file.h"
#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

// The LangStrings row of the overwrite question.
constexpr int kFileAlreadyExists = 713;

}  // namespace

void saveDescriptionFile(const ConfiguratorState& state, Prompter& prompter, FileChooser& chooser,
                         QWidget& parent, const QString& fileType, const std::string& suffix,
                         std::string_view text) {
    const std::optional<std::filesystem::path> chosen =
        chooser.chooseSaveFile(&parent, state.projectDir(), fileType);
    if (!chosen) return;
    // Completed before the existence test, so the overwrite question is about the file that will
    // really be written.
    const std::filesystem::path file = withDefaultSuffix(*chosen, suffix);
    std::error_code error;
    if (std::filesystem::exists(file, error) &&
        !prompter.confirm(&parent, langText(state, kFileAlreadyExists))) {
        return;
    }
    if (const std::string reason = writeFileAtomically(file, text); !reason.empty()) {
        prompter.error(&parent, QString("Cannot write %1: %2").arg(qtPath(file), qt(reason)));
    }
}

}  // namespace weaver
