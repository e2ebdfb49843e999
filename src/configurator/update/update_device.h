#pragma once

#include <QWidget>

#include "common/ui/prompter.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/shell/configurator_state.h"

namespace weaver {

// What "Update Device" says when a variant's image would carry a network address but the project
// has no communication settings.
inline constexpr const char* kSetCommunicationFirstText =
    "This project has no communication settings yet. Use \"Set Communication\" first: the image "
    "carries the device's network address, and without it the device could not be reached "
    "after the update.";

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
    // The PROFIBUS slave's module check (true for the other variants); false after its box.
    bool modulesFitTheInterface();
    // False, after an error box, when the variant's image would carry a network address but the
    // project has no communication settings: an image with the address 0.0.0.0 and port 0 (or
    // the compiler's fallback address) could leave an updated device unreachable.
    bool communicationSettingsSaved();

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
