#pragma once

#include <QWidget>

#include "common/ui/prompter.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/shell/configurator_state.h"
#include "configurator/update/update_refusal.h"

namespace weaver {

class TFBoot;
class TFBootCAN;
class TFBootSer;
class TFBootTCP;

// Update_Device of the main window: compiles the active project afresh, every time, and only when
// the image files are written shows the variant's update launcher modally (for the variants with
// two board types, the one of the project's board type). A compilation that stops shows its
// message in one error box and nothing further happens. A variant whose image carries the
// device's network address is not compiled before its communication settings have been saved.
class UpdateDevice {
public:
    UpdateDevice(ConfiguratorState& state, Prompter& prompter, QWidget& parent)
        : state_(state), prompter_(prompter), parent_(parent) {}

    void setLaunchers(TFBootCAN& bootCan, TFBootTCP& bootTcp, TFBootSer& bootSer, TFBoot& boot) {
        bootCan_ = &bootCan;
        bootTcp_ = &bootTcp;
        bootSer_ = &bootSer;
        boot_ = &boot;
    }

    // Type_Board: "Update Device" (0) or "Update Device USB" (1).
    void Update_Device(int typeBoard);
    // BuildImage and WriteImage for the active project; false (after the error box) on failure.
    bool compileActiveProject();
    // False, after an error box, when refusalBeforeCompile refuses the active project.
    bool mayCompile();

private:
    ConfiguratorState& state_;
    Prompter& prompter_;
    QWidget& parent_;
    ImageFiles files_;  // kept for the whole run; every build starts from its defaults
    TFBootCAN* bootCan_ = nullptr;
    TFBootTCP* bootTcp_ = nullptr;
    TFBootSer* bootSer_ = nullptr;
    TFBoot* boot_ = nullptr;
};

}  // namespace weaver
