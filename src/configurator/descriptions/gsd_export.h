#pragma once

#include <filesystem>

#include "common/ui/prompter.h"
#include "configurator/app/file_chooser.h"
#include "configurator/shell/configurator_state.h"

class QWidget;

namespace weaver {

// The name the GSD file is saved under: the chosen one, with ".gsd" appended unless it already
// ends in ".gsd" in any letter case.
std::filesystem::path gsdFileName(const std::filesystem::path& chosen);

// Check_Create_GSD, the "GSD File" button of the J1939 / PROFIBUS slave converter. A project that
// the module check refuses, that has no communication settings yet, or whose modules the file
// cannot express gets its error box before any dialog. Otherwise the user chooses the file in the
// project folder; an existing file is replaced only after a Yes to the overwrite question.
class GsdExport {
public:
    GsdExport(ConfiguratorState& state, Prompter& prompter, FileChooser& chooser, QWidget& parent)
        : state_(state), prompter_(prompter), chooser_(chooser), parent_(parent) {}

    void Check_Create_GSD();

private:
    ConfiguratorState& state_;
    Prompter& prompter_;
    FileChooser& chooser_;
    QWidget& parent_;
};

}  // namespace weaver
