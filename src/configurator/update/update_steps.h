#pragma once

#include <memory>

#include "boot_can_window.h"
#include "boot_window.h"
#include "icmp_pinger.h"
#include "main_window.h"
#include "program_launcher.h"
#include "update_device.h"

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
