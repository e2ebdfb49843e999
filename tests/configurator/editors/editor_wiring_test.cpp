/*
 * Builds the whole configurator for one variant per fixture and checks that the step buttons of
 * its main window lead to the right editors. Each application lives in a temporary folder, with
 * fake services and a prompter that counts its messages. The tests open a project or set new
 * language texts, then act through the main window, so they exercise the wiring and not the
 * editors' own logic. New texts reach the window titles through Change_Language.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "configurator/app/configurator_app.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::FakeServices;
using testing::RecordingPrompter;
using testing::TempDir;

// The variant is a template argument because the application is built as a fixture member, before
// the test body runs and could choose one.
template <int Variant>
class EditorWiring : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The application uses the folder's
    // path and the services, which take the prompter, so it must stay last.
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{variantRecord(Variant), appDir.path(), services.services(prompter)};

    // Presses a step button of the main window; the editor it opens modally reports whether it
    // was showing and is then cancelled.
    bool opens(const char* button, QDialog& editor) {
        bool shown = false;
        // The click on the step button does not return while the modal editor runs its event loop,
        // so the check is queued first and fires inside that loop. Cancelling there ends the loop;
        // without it the test would hang.
        QTimer::singleShot(0, &editor, [&] {
            shown = editor.isVisible() && editor.isModal();
            editor.findChild<QPushButton*>("Btn_Cancel")->click();
        });
        app.mainWindow().findChild<QPushButton*>(button)->click();
        return shown;
    }
};
using EditorWiringTest = EditorWiring<0>;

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
    // Each text carries its row number, so a title taken from the wrong row shows in the failure.
    for (std::size_t row : {72, 93, 114, 137}) app.state().lang.set(row, "T" + std::to_string(row));
    app.mainWindow().Change_Language();
    EXPECT_EQ(app.receiveJ1939().windowTitle(), "T72");
    EXPECT_EQ(app.transmitJ1939().windowTitle(), "T93");
    EXPECT_EQ(app.defineRecJ1939().windowTitle(), "T114");
    EXPECT_EQ(app.defineTransJ1939().windowTitle(), "T137");
}

using BoardTypeEditorWiring = EditorWiring<7>;

// Variant 7's windows of board type 0 and its mapping windows edit its own documents.
TEST_F(BoardTypeEditorWiring, Variant7WindowsEditTheBoardDocuments) {
    ASSERT_EQ(createProjectFolder(app.state().workspace.projectsDir, "P"),
              NewProjectVerdict::Created);
    app.state().setProject("P");
    EXPECT_EQ(app.receiveJ1939().description().document, DocumentId::RCobDef);
    EXPECT_TRUE(opens("Btn_Define_Receive_J1939", app.defineRecJ1939()));
    EXPECT_EQ(app.defineRecJ1939().description().mappingDocument, DocumentId::RInfoCob);
    EXPECT_TRUE(opens("Btn_Define_Transmit_J1939", app.defineTransJ1939()));
    EXPECT_EQ(app.defineTransJ1939().description().mappingDocument, DocumentId::TInfoCob);
    EXPECT_EQ(prompter.shown(), 0);

    // Its transmit window of board type 0 exists and follows the language.
    app.state().lang.set(667, "T667");
    app.mainWindow().Change_Language();
    QWidget* transmit = nullptr;
    // Searched by object name among the top-level windows of the process; the pointer stays null
    // when none matches.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "TFTransmit_J1939_Frame_Atmel_580") transmit = window;
    }
    ASSERT_NE(transmit, nullptr);
    EXPECT_EQ(transmit->windowTitle(), "T667");
}

using CanopenEditorWiring = EditorWiring<4>;

// The SDO server windows of the J1939 / CANopen converter open from its main window and follow
// the language.
TEST_F(CanopenEditorWiring, SdoServerWindowsOpenFromTheirStepsAndFollowTheLanguage) {
    ASSERT_EQ(createProjectFolder(app.state().workspace.projectsDir, "P"),
              NewProjectVerdict::Created);
    app.state().setProject("P");
    const std::pair<const char*, const char*> steps[] = {
        {"Btn_Define_Receive_SDO", "TFDefine_Server_SDO_Read"},
        {"Btn_Define_Transmit_SDO", "TFDefine_Server_SDO_Write"}};
    for (const auto& [button, name] : steps) {
        // The cast gives null both for an unknown name and for a window of another type, so one
        // assertion covers the two.
        auto* window = dynamic_cast<MappingEditorWindow*>(app.findWindow(name));
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(opens(button, *window)) << name;
    }
    EXPECT_EQ(prompter.shown(), 0);

    for (std::size_t row : {451, 475}) app.state().lang.set(row, "T" + std::to_string(row));
    app.mainWindow().Change_Language();
    EXPECT_EQ(app.findWindow("TFDefine_Server_SDO_Read")->windowTitle(), "T451");
    EXPECT_EQ(app.findWindow("TFDefine_Server_SDO_Write")->windowTitle(), "T475");
}

}  // namespace
}  // namespace weaver
