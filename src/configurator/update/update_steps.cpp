/*
 * Connects both update commands of the main window to one UpdateDevice; they differ only in the
 * number they pass.
 */
#include "configurator/update/update_steps.h"

#include "common/system_ports.h"

namespace weaver {

UpdateSteps::UpdateSteps(ConfiguratorState& state, Prompter& prompter, TFWeaverFirmWare& mainWindow)
    : bootCan_(state, prompter, programLauncher_, EnumPorts),
      boot_(state, prompter, programLauncher_, EnumPorts, pinger_, clock_),
      updateDevice_(state, prompter, mainWindow) {
    updateDevice_.setLaunchers(bootCan_, boot_);
    // The actions capture this, so the object must not be destroyed while the main window can
    // still run them.
    mainWindow.setProjectAction(ProjectAction::CreateBin,
                                [this] { updateDevice_.Update_Device(0); });
    mainWindow.setProjectAction(ProjectAction::CreateBin_USB,
                                [this] { updateDevice_.Update_Device(1); });
}

}  // namespace weaver
