/*
 * Checks that the main window of variant 4 is wired to its four sub-windows. A table of steps
 * pairs each button with the window it must open and the language row that holds that window's
 * caption; the first loop clicks the buttons and replaces the captions, the second runs after a
 * language change and compares the titles. The project is created and set before the first click.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "configurator/app/configurator_app.h"
#include "configurator/shell/project.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/modal_click.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// The J1939 / CANopen converter's main window opens its PDO, SDO client and node guarding
// windows, and a language change reaches them.
TEST(CanopenEditorWiring, StepsOpenTheWindowsWhichFollowTheLanguage) {
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{variantRecord(4), appDir.path(), services.services(prompter)};
    ASSERT_EQ(createProjectFolder(app.state().workspace.projectsDir, "P"),
              NewProjectVerdict::Created);
    app.state().setProject("P");
    const struct {
        const char* button;
        const char* window;
        std::size_t captionRow;
    } steps[] = {
        {"Btn_Define_Receive_TPDO", "TFDefine_TPDO", 500},
        {"Btn_Define_Transmit_RPDO", "TFDefine_RPDO", 433},
        {"Btn_Set_SDO_Client", "TFDefine_Client_SDO", 379},
        {"Btn_Set_NodeGuard", "TFDefine_NodeGuard", 403},
    };
    for (const auto& step : steps) {
        auto* button = app.mainWindow().findChild<QPushButton*>(step.button);
        ASSERT_NE(button, nullptr) << step.button;
        EXPECT_EQ(clickAndCloseModal(*button), step.window);
        // Set after the window has been opened and closed, so the title below has to come from a
        // refresh and not from the opening; row 500 becomes "T500".
        app.state().lang.set(step.captionRow, "T" + std::to_string(step.captionRow));
    }
    EXPECT_EQ(prompter.shown(), 0) << prompter.errors.join("|").toStdString();

    app.mainWindow().Change_Language();
    for (const auto& step : steps) {
        EXPECT_EQ(app.findWindow(step.window)->windowTitle(),
                  "T" + QString::number(step.captionRow));
    }
}

}  // namespace
}  // namespace weaver::testing
