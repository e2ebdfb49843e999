#include "configurator/app/file_chooser.h"

#include <QFileDialog>

namespace weaver {

std::optional<std::filesystem::path> DialogFileChooser::chooseSaveFile(
    QWidget* parent, const std::filesystem::path& folder, const QString& fileType) {
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(folder.string()),
                                     fileType, nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace weaver
