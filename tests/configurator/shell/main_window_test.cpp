/*
 * Runs the whole configurator in a temporary folder and checks its main window, its project
 * dialogs and what it saves in Weaver.xml. Tests place settings, projects or language files in the
 * folder first where the start has to find them, then call start() to build the application. Modal
 * dialogs are operated through zero-delay timers armed before the call that opens them. Error
 * messages are collected by the recording prompter, and results are read back from labels, the
 * application state and the files on disk.
 */
#include "configurator/shell/main_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <utility>

#include "configurator/app/configurator_app.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::FakeServices;
using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

// A missing widget is reported by name here, so that the message comes before any use of the null
// result.
template <typename T = QWidget>
T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QString labelText(QWidget& window, const char* name) {
    return child<QLabel>(window, name)->text();
}

// Closes the next modal dialog once it is up, pressing the named button.
void pressInNextDialog(
    QDialog& dialog, const char* button, std::function<void()> before = [] {}) {
    // The call that opens a modal dialog returns only when it closes, so the press is queued
    // beforehand and runs once the dialog's event loop turns. With the dialog as context, the
    // timer is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, button, before = std::move(before)] {
        before();
        dialog.findChild<QPushButton*>(button)->click();
    });
}

// `app` is declared last and so destroyed first, while the services, prompter and folder it was
// built with still exist.
class MainWindowTest : public ::testing::Test {
protected:
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    std::unique_ptr<ConfiguratorApp> app;

    // The application is built here and not in SetUp, so that a test can first write the files
    // that are read at startup.
    TFWeaverFirmWare& start(int variant = 0) {
        app = std::make_unique<ConfiguratorApp>(variantRecord(variant), appDir.path(),
                                                services.services(prompter));
        return app->mainWindow();
    }
};

TEST_F(MainWindowTest, FirstRunCreatesFoldersRefusesStepsAndSavesDefaultsOnClose) {
    TFWeaverFirmWare& window = start();
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        EXPECT_TRUE(std::filesystem::is_directory(appDir / folder)) << folder;
    }
    // Starting creates the folders but no settings file; that is written when the window closes.
    EXPECT_FALSE(std::filesystem::exists(appDir / "Weaver.xml"));
    EXPECT_EQ(labelText(window, "L_Name_Conf"), "None Configuration Opened ");
    EXPECT_EQ(labelText(window, "L_Name_Conf_L2"), "Use Step1 to open or create new configuration");
    // The update timer stays off because both internet settings default to 0; the test with a
    // deleted project folder covers the opposite case.
    EXPECT_FALSE(window.Timer_Update()->isActive());

    const char* steps[] = {
        "Btn_Prm_Gen",        "Btn_Receive_J1939",         "Btn_Define_Receive_J1939",
        "Btn_Transmit_J1939", "Btn_Define_Transmit_J1939", "Btn_CreateBin",
        "Btn_CreateBin_USB"};
    bool ran = false;
    // An action is attached to one of the steps to show that, without a project, the button
    // reports the error and does not run it.
    window.setProjectAction(ProjectAction::CreateBin, [&] { ran = true; });
    for (const char* step : steps) child<QPushButton>(window, step)->click();
    // Seven buttons were pressed, and each must give exactly one message.
    EXPECT_EQ(prompter.errors, QStringList(QVector<QString>(7, "Project not valid")));
    EXPECT_FALSE(ran);

    window.show();
    window.close();
    // The whole text is compared, so adding, renaming or reordering an element changes the
    // expected string. The project name is empty because none was opened.
    EXPECT_EQ(readFile(appDir / "Weaver.xml"),
              "<Conf_Settings><lastproj><projectname></projectname></lastproj>"
              "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
              "<lastlang><language>English</language></lastlang>"
              "<lastinternet><enable_internet>0</enable_internet>"
              "<enable_update>0</enable_update></lastinternet></Conf_Settings>");
}

TEST_F(MainWindowTest, Variant0LayoutStandsWhereItShould) {
    TFWeaverFirmWare& window = start();
    EXPECT_EQ(window.size(), QSize(694, 440));
    EXPECT_EQ(window.windowTitle(), "Velnor - Configurator DA40510 - J1939 / Modbus Slave ");
    EXPECT_EQ(labelText(window, "L_SW_Code"), "DA40510");
    EXPECT_EQ(labelText(window, "L_SW_Desc"), "J1939 / Modbus Slave - Converter");
    const std::pair<const char*, QPoint> positions[] = {
        {"Btn_New", {80, 112}},
        {"Btn_Open", {258, 112}},
        {"Btn_Prm_Gen", {80, 156}},
        {"Btn_Receive_J1939", {80, 200}},
        {"Btn_Define_Receive_J1939", {258, 200}},
        {"Btn_Transmit_J1939", {80, 244}},
        {"Btn_Define_Transmit_J1939", {258, 244}},
        {"Btn_CreateBin", {80, 288}},
        {"Btn_CreateBin_USB", {258, 288}},
        {"L_Velnor", {565, 304}},
        {"Btn_Info", {516, 8}},
        {"Btn_Opz", {574, 8}},
        {"Btn_Close", {632, 8}},
        {"L_Step_5", {16, 304}},
        {"Shape1", {10, 339}},
        {"Shape2", {80, 70}},
    };
    // Children of a hidden window count as not visible, so the window must be shown before the
    // visibility checks.
    window.show();
    for (const auto& [name, position] : positions) {
        QWidget* widget = child(window, name);
        EXPECT_EQ(widget->pos(), position) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    // These widgets exist in the window but are not used by this variant's layout, so they must be
    // found and be hidden.
    for (const char* hidden : {"L_Step_6", "L_Step_7", "L_Step_8", "Btn_Modbus_Write_Request",
                               "Btn_Receive_CAN", "Btn_GSD_File", "LL_Update"}) {
        EXPECT_FALSE(child(window, hidden)->isVisible()) << hidden;
    }
    EXPECT_EQ(child(window, "Btn_CreateBin")->size(), QSize(170, 36));
    EXPECT_EQ(child<QToolButton>(window, "Btn_Close")->toolTip(), "Close Configurator");
    EXPECT_EQ(child<QPushButton>(window, "Btn_CreateBin_USB")->text(), "Update Device USB");
    EXPECT_TRUE(labelText(window, "L_Velnor").contains("/HOME/default.asp?frompg=DA40510"));
}

TEST_F(MainWindowTest, OtherVariantsFollowTheirLayoutRow) {
    TFWeaverFirmWare& window = start(4);
    window.show();
    // The window is 132 pixels taller than variant 0's (572 against 440), which is three button
    // rows of 44. Btn_CreateBin_USB moves down by the same amount, from 288 to 420, and so does
    // L_Velnor, from 304 to 436.
    EXPECT_EQ(window.size(), QSize(694, 572));
    EXPECT_EQ(child(window, "Btn_CANopen_EDSFile")->pos(), QPoint(80, 376));
    EXPECT_EQ(child(window, "Btn_CreateBin_USB")->pos(), QPoint(258, 420));
    EXPECT_TRUE(child(window, "L_Step_8")->isVisible());
    EXPECT_EQ(child(window, "L_Velnor")->pos(), QPoint(565, 436));
    EXPECT_FALSE(child(window, "Btn_Define_Receive_J1939")->isVisible());
}

TEST_F(MainWindowTest, NewProjectBecomesActiveAndIsRememberedOnClose) {
    TFWeaverFirmWare& window = start();
    TFNew_Project& dialog = app->newProjectDialog();
    // The name is typed in the callback, which runs just before OK is pressed, while the dialog is
    // open.
    pressInNextDialog(dialog, "Btn_OK",
                      [&] { dialog.findChild<QLineEdit*>("E_New_Proj")->setText("Plant"); });
    window.Create_New_Project();
    EXPECT_TRUE(std::filesystem::is_directory(appDir / "PROJECTS" / "Plant" / "bin"));
    EXPECT_EQ(labelText(window, "L_Name_Conf"), "Opened Configuration of the Converter : ");
    EXPECT_EQ(labelText(window, "L_Name_Conf_L2"), "Plant");

    bool ran = false;
    // The same button was refused in the first-run test; with a project active it must run its
    // action and report nothing.
    window.setProjectAction(ProjectAction::Prm_Gen, [&] { ran = true; });
    child<QPushButton>(window, "Btn_Prm_Gen")->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(prompter.errors.isEmpty());
    window.close();
    EXPECT_NE(readFile(appDir / "Weaver.xml").find("<projectname>Plant</projectname>"),
              std::string::npos);
}

TEST_F(MainWindowTest, NewProjectDialogRefusesBadNamesAndStaysOpen) {
    start();
    TFNew_Project& dialog = app->newProjectDialog();
    std::filesystem::create_directories(appDir / "PROJECTS" / "Plant");
    // Shown directly and not through Create_New_Project, so control stays with the test and one
    // open dialog can take all four names in turn.
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>("E_New_Proj");
    // "plant" differs from the existing folder "Plant" only in case and must still be refused as a
    // duplicate.
    for (const char* typed : {"", "plant", "a?b", "../x"}) {
        name->setText(typed);
        dialog.findChild<QPushButton*>("Btn_OK")->click();
        EXPECT_TRUE(dialog.isVisible()) << typed;
        // The refused text stays in the field, where the user can correct it.
        EXPECT_EQ(name->text(), typed);
    }
    EXPECT_EQ(
        prompter.errors,
        QStringList({"Error! Name Project is not valid",
                     "Error! Name project is not valid because directory already exists",
                     "Error! Name project is not valid", "Error! Name project is not valid"}));
    // From inside PROJECTS, "../x" would name this folder, so its absence shows that nothing was
    // created outside.
    EXPECT_FALSE(std::filesystem::exists(appDir / "x"));
    EXPECT_FALSE(app->state().hasProject());
}

TEST_F(MainWindowTest, OpenSelectsTheActiveProjectIgnoringCase) {
    for (const char* name : {"alpha", "TEST", "beta"}) {
        std::filesystem::create_directories(appDir / "PROJECTS" / name);
    }
    // Written before start(), because the last project is restored from this file at startup.
    writeFile(
        appDir / "Weaver.xml",
        "<Conf_Settings><lastproj><projectname>TEST</projectname></lastproj></Conf_Settings>");
    TFWeaverFirmWare& window = start();
    app->state().settings.projectName = "Test";  // as if typed in another case
    TFOpenConf& dialog = app->openProjectDialog();
    QString selected;
    // The selection is read before OK is pressed, so it is the dialog's own preselection and not
    // the result of the press.
    pressInNextDialog(dialog, "Btn_OK", [&] {
        selected = dialog.findChild<QListWidget*>("ListBox1")->currentItem()->text();
    });
    window.Open_Project();
    EXPECT_EQ(selected, "TEST");
    EXPECT_EQ(labelText(window, "L_Name_Conf_L2"), "TEST");
    // The path takes the spelling of the folder on disk, "TEST", not the "Test" held in the
    // settings. On a case-sensitive file system the latter would name no folder.
    EXPECT_EQ(app->state().projectDir(), appDir / "PROJECTS" / "TEST");
}

TEST_F(MainWindowTest, OpenWithNoProjectsLeavesNoneActive) {
    TFWeaverFirmWare& window = start();
    // The list is empty here, so OK has nothing to open and must still close the dialog.
    pressInNextDialog(app->openProjectDialog(), "Btn_OK");
    window.Open_Project();
    EXPECT_FALSE(app->state().hasProject());
    EXPECT_EQ(labelText(window, "L_Name_Conf"), "None Configuration Opened ");
}

// Types into the name field of the new-project dialog and presses Enter, as a person does.
void typeNameAndEnter(QDialog& dialog, const char* typed) {
    auto* name = dialog.findChild<QLineEdit*>("E_New_Proj");
    // The dialog object is used again between openings, so whatever text is in the field is
    // selected and deleted before typing.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, typed);
    // Return goes to the field, not the button, so that the dialog's own handling of Enter is what
    // gets tested.
    QTest::keyClick(name, Qt::Key_Return);
}

TEST_F(MainWindowTest, OkOnAnEmptyOpenListKeepsTheActiveProject) {
    std::filesystem::create_directories(appDir / "PROJECTS" / "alpha");
    TFWeaverFirmWare& window = start();
    TFOpenConf& open = app->openProjectDialog();
    const auto openAndClickOk = [&] {
        // A single-shot timer fires once, so it is armed anew for every opening.
        QTimer::singleShot(0, &open, [&open] {
            QTest::mouseClick(open.findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
        });
        window.Open_Project();
    };
    openAndClickOk();
    // "alpha" is the only folder, so OK opens it without a choice being made.
    ASSERT_EQ(app->state().projectDir(), appDir / "PROJECTS" / "alpha");
    TFNew_Project& create = app->newProjectDialog();
    QTimer::singleShot(0, &create, [&create] { typeNameAndEnter(create, "gamma"); });
    window.Create_New_Project();
    ASSERT_EQ(app->state().projectDir(), appDir / "PROJECTS" / "gamma");

    // With both folders removed the list is empty, while "gamma" is still the active project in
    // memory.
    for (const char* name : {"alpha", "gamma"}) {
        std::filesystem::remove_all(appDir / "PROJECTS" / name);
    }
    openAndClickOk();
    EXPECT_EQ(app->state().projectDir(), appDir / "PROJECTS" / "gamma");
    EXPECT_EQ(labelText(window, "L_Name_Conf_L2"), "gamma");
    // Confirms that the second OK really was pressed on an empty list; otherwise the checks above
    // would prove little.
    EXPECT_EQ(open.findChild<QListWidget*>("ListBox1")->count(), 0);
}

TEST_F(MainWindowTest, EnterInTheNewProjectNameShowsEachRefusalOnce) {
    start();
    std::filesystem::create_directories(appDir / "PROJECTS" / "Plant");
    TFNew_Project& dialog = app->newProjectDialog();
    dialog.show();
    typeNameAndEnter(dialog, "");
    typeNameAndEnter(dialog, "Plant");
    // One message for each Enter: if both the field and the default button acted on the key, each
    // refusal would appear twice.
    EXPECT_EQ(prompter.errors,
              QStringList({"Error! Name Project is not valid",
                           "Error! Name project is not valid because directory already exists"}));
    EXPECT_TRUE(dialog.isVisible());
    typeNameAndEnter(dialog, "Fresh");
    // Still the two earlier messages, so accepting "Fresh" added none.
    EXPECT_EQ(prompter.errors.size(), 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(app->state().projectDir(), appDir / "PROJECTS" / "Fresh");
}

TEST_F(MainWindowTest, OpensCentredAndElidesALongProjectNameWithATooltip) {
    TFWeaverFirmWare& window = start();
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    // Within a few pixels: the window frame may shift it a little.
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 10)
        << "window at " << window.geometry().x() << "," << window.geometry().y();

    // Eighty of the widest letters cannot fit the label, which forces the text to be shortened.
    const std::string name(80, 'W');
    TFNew_Project& create = app->newProjectDialog();
    QTimer::singleShot(0, &create, [&] { typeNameAndEnter(create, name.c_str()); });
    window.Create_New_Project();
    auto* label = child<QLabel>(window, "L_Name_Conf_L2");
    // U+2026 is the single ellipsis character that marks shortened text.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // The shortened text is measured in the label's own font, so the check holds whatever font is
    // installed.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_EQ(label->toolTip(), QString::fromStdString(name));

    // A name that fits needs no tooltip.
    QTimer::singleShot(0, &create, [&] { typeNameAndEnter(create, "Plant"); });
    window.Create_New_Project();
    EXPECT_EQ(label->text(), "Plant");
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST_F(MainWindowTest, RestoreWithDeletedFolderKeepsTheNameForNextTime) {
    // The settings name a project that has no folder and switch on both internet options.
    writeFile(appDir / "Weaver.xml",
              "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj>"
              "<lastinternet><enable_internet>1</enable_internet>"
              "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    TFWeaverFirmWare& window = start();
    EXPECT_FALSE(app->state().hasProject());
    EXPECT_EQ(labelText(window, "L_Name_Conf"), "None Configuration Opened ");
    // The update timer depends on the settings and not on a project being open.
    EXPECT_TRUE(window.Timer_Update()->isActive());
    window.close();
    // The name is saved again although no project is active, so a later start can still find the
    // project if its folder returns.
    EXPECT_NE(readFile(appDir / "Weaver.xml").find("<projectname>Gone</projectname>"),
              std::string::npos);
}

TEST_F(MainWindowTest, LanguageFileSwitchesEveryTextOfTheWindowAndDialogs) {
    // Must be in place before start(), which loads the language named in the settings. The 0xB6
    // marks around STR8 keep the blank at its end, as the label check below expects.
    writeFile(appDir / "LANGUAGE" / "Pirate.lng",
              "STR0 = Ahoy\nSTR8 = \xB6No ship \xB6\nSTR11 = New Ship\nSTR19 = Intel\n"
              "STR24 = Build Ship\nSTR26 = Ship name\nSTR32 = Pick Ship\nSTR34 = Ships\n"
              "STR22 = No ship here\n");
    writeFile(appDir / "Weaver.xml",
              "<Conf_Settings><lastlang><language>Pirate</language></lastlang></Conf_Settings>");
    TFWeaverFirmWare& window = start();
    EXPECT_EQ(labelText(window, "L_Begin"), "Ahoy");
    EXPECT_EQ(labelText(window, "L_Name_Conf"), "No ship ");
    EXPECT_EQ(child<QPushButton>(window, "Btn_New")->text(), "New Ship");
    EXPECT_EQ(child<QToolButton>(window, "Btn_Info")->toolTip(), "Intel");
    EXPECT_EQ(app->newProjectDialog().windowTitle(), "Build Ship");
    EXPECT_EQ(app->newProjectDialog().findChild<QLabel*>("Label1")->text(), "Ship name");
    EXPECT_EQ(app->openProjectDialog().windowTitle(), "Pick Ship");
    EXPECT_EQ(app->openProjectDialog().findChild<QLabel*>("Label1")->text(), "Ships");
    // Messages come from the same table of texts, so the refusal has to be in the loaded language
    // too.
    child<QPushButton>(window, "Btn_Prm_Gen")->click();
    EXPECT_EQ(prompter.errors, QStringList({"No ship here"}));

    app->state().loadLanguage("English");
    // Called after the new texts are loaded, because it puts the current texts into the window and
    // both dialogs.
    window.Change_Language();
    EXPECT_EQ(labelText(window, "L_Begin"), "Begin");
    EXPECT_EQ(app->newProjectDialog().windowTitle(), "Create New Configuration");
    EXPECT_EQ(app->openProjectDialog().windowTitle(), "Open Configuration");
}

TEST_F(MainWindowTest, MalformedSettingsFileStillStarts) {
    // The elements are never closed, so the file cannot be parsed and the defaults must be used.
    writeFile(appDir / "Weaver.xml", "<Conf_Settings><lastproj>");
    TFWeaverFirmWare& window = start();
    EXPECT_EQ(app->state().settings.language, "English");
    EXPECT_EQ(labelText(window, "L_Name_Conf"), "None Configuration Opened ");
}

}  // namespace
}  // namespace weaver
