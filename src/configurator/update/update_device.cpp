#include "configurator/update/update_device.h"

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/profibus_module_check.h"
#include "configurator/shell/lang_text.h"
#include "configurator/update/boot_can_window.h"
#include "configurator/update/boot_window.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

void UpdateDevice::Update_Device(int typeBoard) {
    // Nothing is compiled for modules the PROFIBUS interface cannot carry.
    if (!modulesFitTheInterface() || !compileActiveProject()) return;
    const Launcher launcher = launcherFor(state_.variant, typeBoard);
    if (launcher == Launcher::Can && bootCan_) {
        bootCan_->exec();
    } else if ((launcher == Launcher::Usb || launcher == Launcher::Ethernet) && boot_) {
        boot_->Form_Type = launcher == Launcher::Usb ? TFBoot::kUsbForm : TFBoot::kEthernetForm;
        boot_->exec();
    } else {
        // The serial and TCP launchers of the other variants are not part of this build.
        prompter_.error(&parent_,
                        qt(windowNotAvailableText(state_.variant, launcherWindowName(launcher))));
    }
}

bool UpdateDevice::modulesFitTheInterface() {
    if (!offersGsdFile(state_.variant)) return true;
    try {
        const std::optional<int> failure =
            checkModulesCreation(readProfibusProject(state_.projectDir()));
        if (!failure) return true;
        prompter_.error(&parent_, qt(state_.text(static_cast<std::size_t>(*failure))));
    } catch (const CompileError& error) {
        prompter_.error(&parent_, QString::fromUtf8(error.what()));
    }
    return false;
}

bool UpdateDevice::compileActiveProject() {
    try {
        CompileProject(state_.variant, state_.projectDir(), files_);
        return true;
    } catch (const CompileError& error) {
        prompter_.error(&parent_, QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace weaver
