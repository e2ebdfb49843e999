#pragma once

#include "common/ui/prompter.h"
#include "configurator/shell/lang_text.h"

namespace weaver {

// Cancel, Escape and the title bar's close button leave an editor alike: after a change only
// once the user agrees to lose it ("Do you want to exit without saving changes?").
inline bool mayDiscardChanges(bool changed, const ConfiguratorState& state, Prompter& prompter,
                              QWidget* parent) {
    return !changed || prompter.confirm(parent, langText(state, 57));
}

}  // namespace weaver
