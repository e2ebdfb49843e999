#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <set>

#include "configurator/app/configurator_app.h"
#include "configurator/update/update_command_line.h"
#include "configurator/update/update_device.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/modal_click.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

std::string nameOf(const ::testing::TestParamInfo<const VariantRecord*>& info) {
    return "Variant" + std::to_string(info.param->variant);
}

class VariantWiring : public ::testing::TestWithParam<const VariantRecord*> {
protected:
    VariantWiring() {
        std::filesystem::create_directories(app.state().workspace.projectsDir / "Plant" / "bin");
        app.state().setProject("Plant");
        // The Modbus TCP master's DM1 steps act only while its settings send DM1 messages.
        if (record.variant == 2) {
            writeFile(app.state().projectDir() / "ParGen.xml",
                      "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>");
        }
        app.mainWindow().show();
    }

    const VariantRecord& record = *GetParam();
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{record, appDir.path(), services.services(prompter)};
};

// Every button the main window shows for a variant opens a window its record names or a save
// dialog, or says that the window or the image is not part of this build: none silently does
// nothing.
TEST_P(VariantWiring, EveryVisibleButtonOpensItsWindowOrSaysItIsNotAvailable) {
    std::set<QString> windows{"TFParGen"};
    for (const StepRecord& step : record.steps)
        windows.insert(qt(std::string(windowName(step.window))));
    for (Launcher launcher : {record.update.updateDevice, record.update.updateDeviceUsb}) {
        windows.insert(launcherWindowName(launcher));
    }
    std::set<QString> answers{
        qt("The image of this product variant is not available in this build.")};
    for (const QString& window : windows) {
        answers.insert(qt(windowNotAvailableText(record, fromQt(window))));
    }
    // The GSD file of a project without communication settings asks for them first.
    if (offersGsdFile(record)) answers.insert(qt(app.state().text(714)));
    // The project has no communication settings.
    if (imageCarriesNetworkAddress(record)) answers.insert(kSetCommunicationFirstText);

    std::vector<QPushButton*> buttons;
    for (QPushButton* button : app.mainWindow().findChildren<QPushButton*>()) {
        const QString name = button->objectName();
        if (button->isVisibleTo(&app.mainWindow()) && name != "Btn_New" && name != "Btn_Open") {
            buttons.push_back(button);
        }
    }
    // The step buttons, "Set Communication", "Update Device" and "Update Device USB".
    EXPECT_EQ(buttons.size(), record.steps.size() + 2 + (record.updateUsb ? 1 : 0));
    for (QPushButton* button : buttons) {
        prompter.errors.clear();
        services.fileChooser.dialogs.clear();
        const QString shown = clickAndCloseModal(*button);
        const QString said = prompter.errors.join("\n");
        SCOPED_TRACE(button->objectName().toStdString() + ": shown \"" + shown.toStdString() +
                     "\", said \"" + said.toStdString() + "\"");
        // A file export that can describe the project asks for its file (answered with Cancel).
        if (shown.isEmpty() && said.isEmpty() && services.fileChooser.dialogs.size() == 1) continue;
        if (shown.isEmpty()) {
            ASSERT_EQ(prompter.errors.size(), 1);
            EXPECT_TRUE(answers.contains(said));
        } else {
            EXPECT_TRUE(windows.contains(shown));
        }
    }
}

// A record's step binds a window this build makes, for each board type, and that window edits
// the documents the step names: a step bound to nothing would only ever say "not available".
TEST_P(VariantWiring, EveryStepOpensAWindowThisBuildMakes) {
    for (const StepRecord& step : record.steps) {
        for (const int boardType : {0, 1}) {
            const WindowId window = stepWindow(step, boardType);
            EXPECT_TRUE(app.opensStep(step, window))
                << stepButtonName(step.button) << " -> " << window;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Family, VariantWiring, ::testing::ValuesIn(allVariants()), nameOf);

}  // namespace
}  // namespace weaver::testing
