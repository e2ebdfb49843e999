#include "configurator/descriptions/eds_export.h"

#include <QString>
#include <string>

#include "configurator/compiler/compile_error.h"
#include "configurator/descriptions/description_file_save.h"
#include "configurator/descriptions/eds_file.h"
#include "configurator/shell/maker_web.h"

namespace weaver {

void EdsExport::Create_EDS() {
    std::string text;
    try {
        text = edsText(readEdsProject(state_.projectDir()), makerEmailAddress(state_.workspace));
    } catch (const CompileError& error) {
        prompter_.error(&parent_, QString::fromUtf8(error.what()));
        return;
    }
    saveDescriptionFile(state_, prompter_, chooser_, parent_, "Electronic Data Sheet (*.eds)",
                        ".eds", text);
}

}  // namespace weaver
