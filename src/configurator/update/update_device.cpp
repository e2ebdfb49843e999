#include "update_device.h"

#include "compile_error.h"
#include "lang_text.h"

namespace weaver {

void UpdateDevice::Update_Device(int typeBoard) {
    if (!compileActiveProject()) return;
    if (showLauncher_) showLauncher_(typeBoard);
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
