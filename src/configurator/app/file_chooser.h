#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace weaver {

// The save dialogs of the file writers ask for a file name through a FileChooser, so tests can
// answer without a modal dialog.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // A save dialog opened in `folder` offering one file type, e.g. "Electronic Data Sheet
    // (*.eds)"; the chosen path, or none when the user cancels. It never asks about an existing
    // file: a writer that wants to ask does so itself, once its final file name is known.
    virtual std::optional<std::filesystem::path> chooseSaveFile(QWidget* parent,
                                                                const std::filesystem::path& folder,
                                                                const QString& fileType) = 0;
};

// The name a file is saved under: the chosen one, with `suffix` (".eds") appended unless it
// already ends in it in any letter case.
std::filesystem::path withDefaultSuffix(const std::filesystem::path& chosen,
                                        const std::string& suffix);

// The real save dialog (QFileDialog).
class DialogFileChooser final : public FileChooser {
public:
    std::optional<std::filesystem::path> chooseSaveFile(QWidget* parent,
                                                        const std::filesystem::path& folder,
                                                        const QString& fileType) override;
};

}  // namespace weaver
