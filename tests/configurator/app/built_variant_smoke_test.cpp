#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "common/build_settings.h"
#include "configurator/app/configurator_app.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/shell/board_type.h"
#include "configurator/shell/project_switches.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/update/stub_updater.h"
#include "tests/support/fake_services.h"
#include "tests/support/launcher_input.h"
#include "tests/support/modal_click.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

// The configurator as this build makes it, for the variant the build was configured for
// (scripts/test-variants.sh builds each variant and runs this test in each). Its launchers
// start stub updaters in the program folder, which record the arguments they were given.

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
            if (prompter.errors == QStringList{qt(windowNotAvailableText(record, name))}) {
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
    // Starts real programs: the stub updaters that record their arguments.
    BlockingProgramLauncher updaters;
    ConfiguratorApp app{record, appDir.path(), services.services(prompter, updaters)};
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
    const int boardType = Select_Type_580(record, app.state().projectDir());
    for (const StepRecord& step : record.steps) {
        QPushButton& clicked = *button(stepButtonName(step.button));
        // The DM1 steps act only while the settings send DM1 messages, which a new project's
        // do not.
        const bool dm1 = step.button == StepButton::Modbus_Read_DM1 ||
                         step.button == StepButton::Define_Alarms_DM1;
        EXPECT_EQ(clicked.isEnabled(), !dm1 || sendsDm1(app.state().projectDir())) << step.window;
        if (!clicked.isEnabled()) continue;
        const std::string expected(windowName(stepWindow(step, boardType)));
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

// The updater that the launcher of "Update Device" starts.
std::optional<UpdaterTarget> updaterOf(const UpdateRoutes& routes, Launcher launcher) {
    switch (launcher) {
        case Launcher::Can: return routes.can;
        case Launcher::Serial: return routes.serial;
        case Launcher::Tcp: return routes.tcp;
        case Launcher::Ethernet: return routes.ethernet;
        default: return std::nullopt;
    }
}

constexpr const char* kDeviceAddress = "10.0.0.7";

// Goes through the pages of the launcher as a technician does, up to its Update button: the
// device's address (pinged), or the last port of the list.
void pressThrough(QWidget& shown, Launcher launcher) {
    const auto click = [&shown](const char* name) {
        auto* button = shown.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    if (launcher == Launcher::Tcp) {
        typeDeviceAddress(shown, kDeviceAddress);
        click("Btn_Ping");
    }
    if (launcher == Launcher::Serial) choosePort(shown, 1);
    if (launcher != Launcher::Ethernet) click("Btn_Next");
    click("Btn_Update");
}

TEST_F(BuiltVariant, UpdateDeviceStartsItsUpdaterThroughTheLauncherOrStops) {
    if (app.parGenWindow()) saveSettings();
    const int boardType = Select_Type_580(record, app.state().projectDir());
    const Launcher launcher = launcherFor(record, 0, boardType);
    const std::string launcherName = launcherWindowName(launcher);
    if (!record.image().build) {
        EXPECT_EQ(clickedWindow(*button("Btn_CreateBin"), {launcherName}),
                  "(said: The image of this product variant is not available in this build.)");
        return;
    }

    const std::optional<UpdaterTarget> target = updaterOf(record.update, launcher);
    ASSERT_TRUE(target) << launcherName;
    const std::filesystem::path firmware = app.state().workspace.masterDir / target->firmwareFile;
    writeFile(firmware, "firmware");
    const std::filesystem::path recorded = appDir / "updater arguments";
    writeStubUpdater(app.state().workspace.appDir / target->program, recorded);
    services.ports = {"ttyUSB0", "ttyUSB1"};
    services.pinger.answers = true;

    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        shown = modal->objectName();
        pressThrough(*modal, launcher);
        modal->close();
    });
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);
    ASSERT_EQ(fromQt(shown), launcherName) << fromQt(prompter.errors.join(" | "));
    EXPECT_TRUE(prompter.errors.isEmpty()) << fromQt(prompter.errors.join(" | "));
    ASSERT_TRUE(std::filesystem::exists(recorded)) << target->program << " was not started";

    const std::filesystem::path bin = app.state().projectDir() / "bin";
    if (std::string(target->program) == kEthernetUpdaterProgram) {
        // The Ethernet updater takes its files from the document written beside it.
        EXPECT_TRUE(recordedArguments(recorded).empty());
        const std::string document = readFile(app.state().workspace.appDir / "Ethernet_Update.xml");
        EXPECT_NE(document.find((bin / target->imageFile).string()), std::string::npos) << document;
        return;
    }
    const std::string image = (target->imageIsFolder ? bin / "" : bin / target->imageFile).string();
    const std::vector<std::string> operations{"FW", "FR", "PW", "PR"};
    std::vector<std::string> expected;
    switch (launcher) {
        case Launcher::Can: expected = {"ttyUSB0", "0"}; break;
        case Launcher::Tcp: expected = {kDeviceAddress, "2007"}; break;
        case Launcher::Serial: expected = {"/dev/ttyUSB1"}; break;
        default: FAIL() << launcherName << " has no arguments here";
    }
    expected.insert(expected.end(), operations.begin(), operations.end());
    if (launcher == Launcher::Serial) {
        expected.insert(expected.end(), record.update.serialWords.begin(),
                        record.update.serialWords.end());
    }
    expected.insert(expected.end(), {firmware.string(), image});
    EXPECT_EQ(recordedArguments(recorded), expected);
}

}  // namespace
}  // namespace weaver::testing
