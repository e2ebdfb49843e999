/*
 * Asks for a save path with Qt's dialog and completes file names with a default suffix; an empty
 * answer from the dialog becomes nullopt.
 */
#include "configurator/app/file_chooser.h"

#include <QFileDialog>
#include <algorithm>
#include <cctype>

namespace weaver {

std::filesystem::path withDefaultSuffix(const std::filesystem::path& chosen,
                                        const std::string& suffix) {
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    // With ".eds", "node.EDS" is returned unchanged, while "node.v2" becomes "node.v2.eds",
    // because += appends to the name where replace_extension would drop ".v2".
    if (lower(chosen.extension().string()) == lower(suffix)) return chosen;
    std::filesystem::path named = chosen;
    named += suffix;
    return named;
}

std::optional<std::filesystem::path> DialogFileChooser::chooseSaveFile(
    QWidget* parent, const std::filesystem::path& folder, const QString& fileType) {
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(folder.string()),
                                     fileType, nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace weaver
