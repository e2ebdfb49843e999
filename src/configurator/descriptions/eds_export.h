#pragma once

#include "common/ui/prompter.h"
#include "configurator/app/file_chooser.h"
#include "configurator/shell/configurator_state.h"

class QWidget;

namespace weaver {

// Create_EDS, the "EDS File" button of the J1939 / CANopen converter. A project the file cannot
// describe gets its error box before any dialog; otherwise the file is saved as the device
// description writers save theirs, with the maker's address of the workspace.
void Create_EDS(const ConfiguratorState& state, Prompter& prompter, FileChooser& chooser,
                QWidget& parent);

}  // namespace weaver
