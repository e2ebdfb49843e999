#pragma once

#include <QString>

#include "common/ui/prompter.h"
#include "configurator/shell/configurator_state.h"

namespace weaver {

// The title of the configurator's message boxes: the product's title, as on the main window.
QString messageBoxTitle(const ProductIdentity& identity);

// The configurator's box buttons in the language in use: OK and Cancel take the rows of the
// dialogs' own buttons (27, 28); Yes and No have no rows and keep Qt's texts.
ButtonTexts messageBoxButtons(const ConfiguratorState& state);

}  // namespace weaver
