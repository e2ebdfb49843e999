#include "update_device.h"

#include "boot_can_window.h"
#include "boot_window.h"
#include "compile_error.h"
#include "lang_text.h"
#include "update_command_line.h"

namespace weaver {

void UpdateDevice::Update_Device(int typeBoard) {
    if (!compileActiveProject()) return;
    switch (launcherFor(state_.variant, typeBoard)) {
        case Launcher::Can:
            if (bootCan_) bootCan_->exec();
            break;
        case Launcher::Usb:
        case Launcher::Ethernet:
            if (!boot_) break;
            boot_->Form_Type = launcherFor(state_.variant, typeBoard) == Launcher::Usb
                                   ? TFBoot::kUsbForm
                                   : TFBoot::kEthernetForm;
            boot_->exec();
            break;
        case Launcher::Serial:
        case Launcher::Tcp:
        case Launcher::None:
            break;  // the serial and TCP launchers belong to other builds
    }
}

bool UpdateDevice::compileActiveProject() {
    try {
        CompileProject(state_.variant, state_.projectDir(), buffers_);
        return true;
    } catch (const CompileError& error) {
        prompter_.error(&parent_, QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace weaver
