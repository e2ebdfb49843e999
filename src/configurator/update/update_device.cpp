/*
 * Carries out one update command: it checks the project, compiles it, chooses a launcher window
 * and runs that window modally. mayCompile and compileActiveProject show their own error box and
 * answer false, so Update_Device only has to stop. Both read the project through the shared
 * state_, and || keeps the compile from starting after a refusal.
 */
#include "configurator/update/update_device.h"

#include "configurator/compiler/compile_error.h"
#include "configurator/shell/board_type.h"
#include "configurator/shell/lang_text.h"
#include "configurator/update/boot_can_window.h"
#include "configurator/update/boot_ser_window.h"
#include "configurator/update/boot_tcp_window.h"
#include "configurator/update/boot_window.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

void UpdateDevice::Update_Device(int typeBoard) {
    // Nothing is compiled for modules the PROFIBUS interface cannot carry, nor for a device
    // address that was never set.
    if (!mayCompile() || !compileActiveProject()) {
        return;
    }
    const int boardType = Select_Type_580(state_.record, state_.projectDir());
    const Launcher launcher = launcherFor(state_.record, typeBoard, boardType);
    // Stays null for Launcher::None and also when setLaunchers has not been called, because the
    // pointers start as null; both cases end in the error box below.
    QDialog* window = nullptr;
    switch (launcher) {
        case Launcher::Can: window = bootCan_; break;
        case Launcher::Tcp: window = bootTcp_; break;
        case Launcher::Serial: window = bootSer_; break;
        case Launcher::Usb:
        case Launcher::Ethernet:
            // USB and Ethernet share one window object, so its form is set before each exec;
            // otherwise the form of the previous update would still be in force.
            if (boot_) {
                boot_->Form_Type =
                    launcher == Launcher::Usb ? TFBoot::kUsbForm : TFBoot::kEthernetForm;
            }
            window = boot_;
            break;
        case Launcher::None: break;
    }
    if (window) {
        window->exec();
        return;
    }
    prompter_.error(&parent_,
                    qt(windowNotAvailableText(state_.record, launcherWindowName(launcher))));
}

bool UpdateDevice::mayCompile() {
    // refusalBeforeCompile can throw as well as refuse, and a CompileError has to count as a
    // refusal here, or it would leave Update_Device uncaught.
    try {
        const std::optional<UpdateRefusal> refusal =
            refusalBeforeCompile(state_.record, state_.projectDir());
        if (!refusal) return true;
        prompter_.error(&parent_, refusal->langRow != 0
                                      ? qt(state_.text(static_cast<std::size_t>(refusal->langRow)))
                                      : QString::fromUtf8(refusal->message));
    } catch (const CompileError& error) {
        prompter_.error(&parent_, QString::fromUtf8(error.what()));
    }
    return false;
}

bool UpdateDevice::compileActiveProject() {
    try {
        CompileProject(state_.record.image(), state_.projectDir(), files_);
        return true;
    } catch (const CompileError& error) {
        prompter_.error(&parent_, QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace weaver
