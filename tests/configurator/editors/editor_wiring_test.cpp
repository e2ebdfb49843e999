#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "configurator/app/configurator_app.h"
#include "tests/support/fake_services.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::FakeServices;
using testing::RecordingPrompter;
using testing::TempDir;

class EditorWiringTest : public ::testing::Test {
protected:
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{0, appDir.path(), services.services(prompter)};

    // Presses a step button of the main window; the editor it opens modally reports whether it
    // was showing and is then cancelled.
    bool opens(const char* button, QDialog& editor) {
        bool shown = false;
        QTimer::singleShot(0, &editor, [&] {
            shown = editor.isVisible() && editor.isModal();
            editor.findChild<QPushButton*>("Btn_Cancel")->click();
        });
        app.mainWindow().findChild<QPushButton*>(button)->click();
        return shown;
    }
};

TEST_F(EditorWiringTest, StepButtonsShowTheirEditorsModallyWhileAProjectIsOpen) {
    ASSERT_EQ(createProjectFolder(app.state().workspace.projectsDir, "P"),
              NewProjectVerdict::Created);
    app.state().setProject("P");
    EXPECT_TRUE(opens("Btn_Receive_J1939", app.receiveJ1939()));
    EXPECT_TRUE(opens("Btn_Transmit_J1939", app.transmitJ1939()));
    EXPECT_TRUE(opens("Btn_Define_Receive_J1939", app.defineRecJ1939()));
    EXPECT_TRUE(opens("Btn_Define_Transmit_J1939", app.defineTransJ1939()));
    EXPECT_EQ(prompter.shown(), 0);
}

TEST_F(EditorWiringTest, LanguageChangeReachesTheEditors) {
    for (std::size_t row : {72, 93, 114, 137}) app.state().lang.set(row, "T" + std::to_string(row));
    app.mainWindow().Change_Language();
    EXPECT_EQ(app.receiveJ1939().windowTitle(), "T72");
    EXPECT_EQ(app.transmitJ1939().windowTitle(), "T93");
    EXPECT_EQ(app.defineRecJ1939().windowTitle(), "T114");
    EXPECT_EQ(app.defineTransJ1939().windowTitle(), "T137");
}

}  // namespace
}  // namespace weaver
