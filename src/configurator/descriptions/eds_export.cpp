/*
 * Builds the EDS text from the project's documents and passes it to the shared save step, which
 * runs only if building succeeded.
 */
#include "configurator/descriptions/eds_export.h"

#include <QString>
#include <string>

#include "configurator/compiler/compile_error.h"
#include "configurator/descriptions/description_file_save.h"
#include "configurator/descriptions/eds_file.h"
#include "configurator/shell/maker_web.h"

namespace weaver {

void Create_EDS(const ConfiguratorState& state, Prompter& prompter, FileChooser& chooser,
                QWidget& parent) {
    std::string text;
    try {
        text = edsText(readEdsProject(state.projectDir()), makerEmailAddress(state.workspace));
    } catch (const CompileError& error) {
        // Reading reports a bad project by throwing; returning here means no partly built text is
        // ever offered for saving.
        prompter.error(&parent, QString::fromUtf8(error.what()));
        return;
    }
    saveDescriptionFile(state, prompter, chooser, parent, "Electronic Data Sheet (*.eds)", ".eds",
                        text);
}

}  // namespace weaver
