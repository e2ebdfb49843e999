#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "common/ui/prompter.h"
#include "configurator/app/file_chooser.h"
#include "configurator/shell/configurator_state.h"

class QWidget;

namespace weaver {

// How the device description writers save their text once it is built: the user chooses the file
// in the project folder (`fileType`, e.g. "Electronic Data Sheet (*.eds)"); the name gets
// `suffix` unless it ends in it already; an existing file is replaced only after a Yes to the
// overwrite question; the file is replaced atomically, and a failure gets an error box.
void saveDescriptionFile(const ConfiguratorState& state, Prompter& prompter, FileChooser& chooser,
                         QWidget& parent, const QString& fileType, const std::string& suffix,
                         std::string_view text);

}  // namespace weaver
