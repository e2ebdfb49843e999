#pragma once

#include <QWidget>
#include <functional>

#include "configurator_state.h"
#include "image_compiler.h"
#include "prompter.h"

namespace weaver {

// Update_Device of the main window: compiles the active project afresh, every time, and only when
// the image files are written shows the update launcher of the variant. A compilation that
// stops shows its message in one error box and nothing further happens.
class UpdateDevice {
public:
    // Type_Board: "Update Device" (0) or "Update Device USB" (1).
    using ShowLauncher = std::function<void(int typeBoard)>;

    UpdateDevice(ConfiguratorState& state, Prompter& prompter, QWidget& parent)
        : state_(state), prompter_(prompter), parent_(parent) {}

    void setShowLauncher(ShowLauncher show) { showLauncher_ = std::move(show); }

    void Update_Device(int typeBoard);
    // BuildImage and WriteImage for the active project; false (after the error box) on failure.
    bool compileActiveProject();

private:
    ConfiguratorState& state_;
    Prompter& prompter_;
    QWidget& parent_;
    ImageBuffers buffers_;  // kept for the whole run, as the device's image layout is fixed
    ShowLauncher showLauncher_;
};

}  // namespace weaver
