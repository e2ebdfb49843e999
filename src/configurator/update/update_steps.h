#pragma once

#include <memory>

#include "configurator/update/boot_can_window.h"
#include "configurator/update/boot_window.h"
#include "configurator/update/icmp_pinger.h"
#include "configurator/shell/main_window.h"
#include "configurator/update/program_launcher.h"
#include "configurator/update/update_device.h"

namespace weaver {

// The main window's "Update Device" and "Update Device USB": the compile step, the launcher
// windows and the real means they start the updaters with, created once and wired into the
// main window by the constructor.
class UpdateSteps {
public:
    UpdateSteps(ConfiguratorState& state, Prompter& prompter, TFWeaverFirmWare& mainWindow);

    UpdateDevice& updateDevice() { return updateDevice_; }
    TFBootCAN& bootCanWindow() { return bootCan_; }
    TFBoot& bootWindow() { return boot_; }
    BlockingProgramLauncher& programLauncher() { return programLauncher_; }

private:
    BlockingProgramLauncher programLauncher_;
    IcmpPinger pinger_;
    SystemClock clock_;
    TFBootCAN bootCan_;
    TFBoot boot_;
    UpdateDevice updateDevice_;
};

}  // namespace weaver
