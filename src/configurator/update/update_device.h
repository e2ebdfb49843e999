#pragma once

#include <QWidget>

#include "common/ui/prompter.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/shell/configurator_state.h"

namespace weaver {

class TFBoot;
class TFBootCAN;

// Update_Device of the main window: compiles the active project afresh, every time, and only when
// the image files are written shows the variant's update launcher modally. A compilation that
// stops shows its message in one error box and nothing further happens.
class UpdateDevice {
public:
    UpdateDevice(ConfiguratorState& state, Prompter& prompter, QWidget& parent)
        : state_(state), prompter_(prompter), parent_(parent) {}

    void setLaunchers(TFBootCAN& bootCan, TFBoot& boot) {
        bootCan_ = &bootCan;
        boot_ = &boot;
    }

    // Type_Board: "Update Device" (0) or "Update Device USB" (1).
    void Update_Device(int typeBoard);
    // BuildImage and WriteImage for the active project; false (after the error box) on failure.
    bool compileActiveProject();
    // The PROFIBUS slave's module check (true for the other variants); false after its box.
    bool modulesFitTheInterface();

private:
    ConfiguratorState& state_;
    Prompter& prompter_;
    QWidget& parent_;
    ImageFiles files_;  // kept for the whole run; every build starts from its defaults
    TFBootCAN* bootCan_ = nullptr;
    TFBoot* boot_ = nullptr;
};

}  // namespace weaver
