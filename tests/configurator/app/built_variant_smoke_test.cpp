#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "common/build_settings.h"
#include "configurator/app/configurator_app.h"
#include "configurator/shell/board_type.h"
#include "configurator/shell/project_switches.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/modal_click.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

// The configurator as this build makes it, for the variant the build was configured for
// (scripts/test-variants.sh builds each variant and runs this test in each).

namespace weaver::testing {
namespace {

class BuiltVariant : public ::testing::Test {
protected:
    BuiltVariant() {
        std::filesystem::create_directories(app.state().workspace.projectsDir / "Plant" / "bin");
        app.state().setProject("Plant");
        window.show();
    }

    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(name); }

    // The window a click opened, or the one its "not available in this build" box names, or
    // what the box said.
    std::string clickedWindow(QPushButton& clicked, const std::set<std::string>& candidates) {
        prompter.errors.clear();
        const QString shown = clickAndCloseModal(clicked);
        if (!shown.isEmpty()) return fromQt(shown);
        for (const std::string& name : candidates) {
            if (prompter.errors == QStringList{qt(windowNotAvailableText(record.variant, name))}) {
                return name;
            }
        }
        return "(said: " + fromQt(prompter.errors.join(" | ")) + ")";
    }

    // Set Communication, then OK in its window: the settings of a new project as saved.
    std::string saveSettings() {
        QTimer::singleShot(
            0, [this] { app.parGenWindow()->findChild<QPushButton*>("Btn_OK")->click(); });
        QTest::mouseClick(button("Btn_Prm_Gen"), Qt::LeftButton);
        return readFile(app.state().projectDir() / "ParGen.xml");
    }

    const VariantRecord& record = variantRecord(build::kDeviceVariant);
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{build::kDeviceVariant, appDir.path(), services.services(prompter)};
    TFWeaverFirmWare& window = app.mainWindow();
};

TEST_F(BuiltVariant, TitleAndLayoutAreTheProducts) {
    EXPECT_EQ(window.windowTitle(), qt(record.identity.configuratorTitle));
    std::size_t visibleSteps = 0;
    for (const StepRecord& step : record.steps) {
        QPushButton* shown = button(stepButtonName(step.button));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible()) << step.window;
        EXPECT_EQ(shown->pos(), QPoint(step.at.left, step.at.top)) << step.window;
        ++visibleSteps;
    }
    EXPECT_EQ(button("Btn_CreateBin")->pos(), QPoint(80, record.updateTop));
    EXPECT_EQ(button("Btn_CreateBin_USB")->isVisible(), record.updateUsb.has_value());
    EXPECT_EQ(window.height(), record.updateTop + 152);
    int visibleButtons = 0;
    for (QPushButton* any : window.findChildren<QPushButton*>()) visibleButtons += any->isVisible();
    // New, Open, Set Communication and the update buttons beside the steps.
    EXPECT_EQ(visibleButtons, static_cast<int>(visibleSteps) + 4 + (record.updateUsb ? 1 : 0));
}

TEST_F(BuiltVariant, EveryStepOpensItsWindowOrStops) {
    if (app.parGenWindow()) saveSettings();
    const int boardType = Select_Type_580(record.variant, app.state().projectDir());
    for (const StepRecord& step : record.steps) {
        QPushButton& clicked = *button(stepButtonName(step.button));
        // The DM1 steps act only while the settings send DM1 messages, which a new project's
        // do not.
        const bool dm1 = step.button == StepButton::Modbus_Read_DM1 ||
                         step.button == StepButton::Define_Alarms_DM1;
        EXPECT_EQ(clicked.isEnabled(), !dm1 || sendsDm1(app.state().projectDir())) << step.window;
        if (!clicked.isEnabled()) continue;
        const std::string expected = stepWindow(step, boardType);
        if (expected == "Check_Create_GSD" || expected == "Create_EDS") {
            // A file export, not a window: it asks for the file, or says in a box why it cannot.
            prompter.errors.clear();
            clickAndCloseModal(clicked);
            EXPECT_EQ(services.fileChooser.dialogs.size() + prompter.errors.size(), 1u);
            continue;
        }
        EXPECT_EQ(clickedWindow(clicked, {expected}), expected);
    }
}

TEST_F(BuiltVariant, SettingsSurviveARoundTrip) {
    if (!app.parGenWindow()) {
        EXPECT_EQ(clickedWindow(*button("Btn_Prm_Gen"), {"TFParGen"}), "TFParGen");
        return;
    }
    const std::string saved = saveSettings();
    EXPECT_NE(saved.find("Par_Gen"), std::string::npos) << saved;
    EXPECT_EQ(saveSettings(), saved);
}

TEST_F(BuiltVariant, UpdateDeviceReachesItsLauncherOrStops) {
    if (app.parGenWindow()) saveSettings();
    const int boardType = Select_Type_580(record.variant, app.state().projectDir());
    const std::string launcher = launcherWindowName(launcherFor(record.variant, 0, boardType));
    const std::string reached = clickedWindow(*button("Btn_CreateBin"), {launcher});
    const std::string imageMissing = "(said: The image of product variant " +
                                     std::to_string(record.variant) +
                                     " is not available in this build.)";
    EXPECT_TRUE(reached == launcher || reached == imageMissing) << reached;
}

}  // namespace
}  // namespace weaver::testing
