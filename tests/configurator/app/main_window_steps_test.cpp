/*
 * Drives the configurator's real main window by clicking its step buttons and checks what each
 * variant does in response. A harness builds the application on a temporary folder with fake
 * services and reduces the outcome of a click to one string, which a table of variant, button and
 * board type is compared against. Settings reach the application through a ParGen.xml written into
 * the project folder, so a test must write that file before the click or refresh that is meant to
 * read it. Further tests fix the order in which windows are created and translated, and when the
 * DM1 steps are enabled.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "configurator/app/configurator_app.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/modal_click.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// A variant's configurator with the project "Plant" active and its main window up.
class MainWindowSteps {
public:
    // Only `app` is initialised here, yet it uses `appDir`, `services` and `prompter`, which are
    // default-constructed first because they are declared first.
    explicit MainWindowSteps(int variant)
        : app(variantRecord(variant), appDir.path(), services.services(prompter)) {
        // The folder is made before the project becomes active, and the project is active before
        // the window is shown, since showing the window evaluates the project's settings.
        std::filesystem::create_directories(app.state().workspace.projectsDir / "Plant" / "bin");
        app.state().setProject("Plant");
        app.mainWindow().show();
    }

    // `children` goes in unescaped between the root tags, so the caller supplies well-formed
    // elements. Writing the file notifies nobody: a main window already on screen keeps its DM1
    // state until it checks the settings again.
    void writeParGen(const std::string& children) {
        writeFile(app.state().projectDir() / "ParGen.xml", "<Par_Gen>" + children + "</Par_Gen>");
    }

    // Finds hidden buttons too, which lets a test assert that a step is hidden. A missing button
    // records a failure and still yields null, as the ASSERT_ macros work only in functions
    // returning void; callers dereference the result, so the name must exist in the main window.
    QPushButton* button(const char* name) {
        auto* found = app.mainWindow().findChild<QPushButton*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Clicks the button as a user would; the name of the window it opened: the modal window it
    // showed (closed again at once), or the one its "not available in this build" box names; a
    // file export gives the file type of the save dialog it asked for (answered with Cancel).
    std::string click(const char* name) {
        // Both records outlive a click, so they are emptied first; otherwise the counts below
        // would include messages and dialogs from an earlier click in the same test.
        prompter.errors.clear();
        services.fileChooser.dialogs.clear();
        const QString shown = clickAndCloseModal(*button(name));
        if (!shown.isEmpty()) return fromQt(shown);
        // Counts as a file export only if exactly one dialog was asked for and no message
        // appeared. A message takes precedence and is examined below.
        if (prompter.errors.isEmpty() && services.fileChooser.dialogs.size() == 1)
            return "(save dialog: " + fromQt(services.fileChooser.dialogs.front().fileType) + ")";
        // Zero messages or several cannot name one window, so the texts are joined with "|" to
        // show up in the failed comparison. Two messages "a" and "b" give "(nothing: a|b)".
        if (prompter.errors.size() != 1)
            return "(nothing: " + fromQt(prompter.errors.join("|")) + ")";
        // The box text is not parsed. Instead the text is rebuilt for each known window name and
        // compared whole, so any difference in wording falls through to the "(said: ...)" result.
        for (const std::string& window : allWindowNames()) {
            if (prompter.errors.front() == qt(windowNotAvailableText(app.state().record, window))) {
                return window;
            }
        }
        return "(said: " + fromQt(prompter.errors.front()) + ")";
    }

    // Collects names across all variants, not just the one under test, so a step that opens
    // another variant's window is reported by that window's name. TFParGen is put in by hand
    // rather than relying on the step records. Names shared by several variants repeat, which is
    // harmless because the search stops at the first match.
    static std::vector<std::string> allWindowNames() {
        std::vector<std::string> names{"TFParGen"};
        for (const VariantRecord* record : allVariants()) {
            for (const StepRecord& step : record->steps) {
                names.emplace_back(windowName(step.window));
                if (step.windowForBoardType1)
                    names.emplace_back(windowName(*step.windowForBoardType1));
            }
        }
        return names;
    }

    // Declaration order matters: members are destroyed in reverse, so `app` goes first, while the
    // folder, prompter and services it was given still exist.
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app;
};

// One row of the dispatch table: the variant to start, the button to click, the board type to save
// beforehand and the result expected.
struct Dispatch {
    int variant;
    const char* button;
    // "Device_Type" of the project's settings; no settings file at all when null.
    const char* deviceType;
    // Compared with the whole string `click` returns, so it is either a window name or one of the
    // parenthesised texts.
    const char* window;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Dispatch`. The null device type is replaced by a text because streaming a null `const char*` is
// undefined behaviour.
void PrintTo(const Dispatch& row, std::ostream* out) {
    *out << "variant " << row.variant << ", " << row.button << ", Device_Type "
         << (row.deviceType ? row.deviceType : "(no ParGen)");
}

// Holds no state: the harness needs the row's variant, so each test body builds its own.
class StepDispatch : public ::testing::TestWithParam<Dispatch> {};

// Which window each step opens. A window this build does not have yet answers with the "not
// available in this build" box that names it.
TEST_P(StepDispatch, ClickOpensTheWindowOfTheVariantAndBoardType) {
    const Dispatch& row = GetParam();
    MainWindowSteps steps(row.variant);
    if (row.deviceType) {
        // The DM1 steps of the Modbus TCP master act only while DM1 messages are sent.
        steps.writeParGen(std::string("<Device_Type>") + row.deviceType +
                          "</Device_Type><J1939_Send_DM1>1</J1939_Send_DM1>");
        // The file was written after the constructor showed the window, so the DM1 buttons have to
        // be evaluated again before one can be clicked.
        steps.app.mainWindow().Check_DM1_Enable();
    }
    // A widget counts as visible only when its ancestors are shown too, which the constructor's
    // `show()` provides. The assertion ends the test before a step the variant hides gets clicked.
    ASSERT_TRUE(steps.button(row.button)->isVisible());
    EXPECT_EQ(steps.click(row.button), row.window);
}

// Stands for "write no ParGen.xml", which is a different case from a file holding "0" or an
// unexpected value such as "x".
constexpr const char* kNone = nullptr;

// Variants 7 and 9 are the ones whose rows change window with the board type. Only "1" selects the
// alternative: for variant 7's transmit step it gives TFTransmit_J1939_Frame_550, while no file,
// "0" and "x" all give TFTransmit_J1939_Frame_Atmel_580. The DM1 rows of variant 2 pass "0"
// because a non-null value is what makes the test write the file that also switches DM1 sending
// on.
INSTANTIATE_TEST_SUITE_P(
    Family, StepDispatch,
    ::testing::Values(Dispatch{0, "Btn_Prm_Gen", kNone, "TFParGen"},
                      Dispatch{0, "Btn_Receive_J1939", kNone, "TFReceiveJ1939"},
                      Dispatch{0, "Btn_Transmit_J1939", kNone, "TFTransmitJ1939"},
                      Dispatch{0, "Btn_Define_Receive_J1939", kNone, "TFDefineRecJ1939"},
                      Dispatch{0, "Btn_Define_Transmit_J1939", kNone, "TFDefineTransJ1939"},
                      Dispatch{1, "Btn_Receive_J1939", kNone, "TFReceive_J1939_Frame_550"},
                      Dispatch{1, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_Frame_550"},
                      Dispatch{1, "Btn_Define_Receive_J1939", kNone, "TFDefineRecJ1939"},
                      Dispatch{1, "Btn_Define_Transmit_J1939", kNone, "TFDefineTransJ1939"},
                      Dispatch{2, "Btn_Prm_Gen", "0", "TFParGen"},
                      Dispatch{2, "Btn_Receive_J1939", kNone, "TFReceive_J1939_530"},
                      Dispatch{2, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_530"},
                      Dispatch{2, "Btn_Modbus_Write_Request", kNone, "TFModbusWriteRequest"},
                      Dispatch{2, "Btn_Modbus_Read_Request", kNone, "TFModbusReadRequest"},
                      Dispatch{2, "Btn_Modbus_Read_DM1", "0", "TFModbusReadRequest_DM1_J1939"},
                      Dispatch{2, "Btn_Define_Alarms_DM1", "0", "TFDefineDM1_J1939"},
                      Dispatch{3, "Btn_Receive_J1939", kNone, "TFReceive_J1939_Frame_550"},
                      Dispatch{4, "Btn_Receive_J1939", kNone, "TFReceive_J1939_Frame_550"},
                      Dispatch{4, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_Frame_550"},
                      Dispatch{4, "Btn_Define_Receive_SDO", kNone, "TFDefine_Server_SDO_Read"},
                      Dispatch{4, "Btn_Define_Transmit_SDO", kNone, "TFDefine_Server_SDO_Write"},
                      Dispatch{4, "Btn_Define_Receive_TPDO", kNone, "TFDefine_TPDO"},
                      Dispatch{4, "Btn_Define_Transmit_RPDO", kNone, "TFDefine_RPDO"},
                      Dispatch{4, "Btn_Set_SDO_Client", kNone, "TFDefine_Client_SDO"},
                      Dispatch{4, "Btn_Set_NodeGuard", kNone, "TFDefine_NodeGuard"},
                      Dispatch{4, "Btn_CANopen_EDSFile", kNone,
                               "(save dialog: Electronic Data Sheet (*.eds))"},
                      Dispatch{5, "Btn_Receive_J1939", kNone, "TFReceive_J1939_530"},
                      Dispatch{5, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_530"},
                      Dispatch{5, "Btn_Modbus_Write_Request", kNone, "TFModbusWriteReq_560"},
                      Dispatch{5, "Btn_Modbus_Read_Request", kNone, "TFModbusReadReq_560"},
                      Dispatch{6, "Btn_Receive_J1939", kNone, "TFReceive_J1939_Frame_550"},
                      Dispatch{6, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_Frame_550"},
                      Dispatch{6, "Btn_Receive_CAN", kNone, "TFReceive_CAN_Frames"},
                      Dispatch{6, "Btn_Transmit_CAN", kNone, "TFTransmit_CAN_Frames"},
                      Dispatch{7, "Btn_Receive_J1939", kNone, "TFReceiveJ1939"},
                      Dispatch{7, "Btn_Receive_J1939", "1", "TFReceive_J1939_Frame_550"},
                      Dispatch{7, "Btn_Receive_J1939", "0", "TFReceiveJ1939"},
                      Dispatch{7, "Btn_Receive_J1939", "x", "TFReceiveJ1939"},
                      Dispatch{7, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_Frame_Atmel_580"},
                      Dispatch{7, "Btn_Transmit_J1939", "1", "TFTransmit_J1939_Frame_550"},
                      Dispatch{7, "Btn_Transmit_J1939", "0", "TFTransmit_J1939_Frame_Atmel_580"},
                      Dispatch{7, "Btn_Transmit_J1939", "x", "TFTransmit_J1939_Frame_Atmel_580"},
                      Dispatch{7, "Btn_Define_Receive_J1939", "1", "TFDefineRecJ1939"},
                      Dispatch{7, "Btn_Define_Transmit_J1939", "1", "TFDefineTransJ1939"},
                      Dispatch{8, "Btn_Receive_J1939", kNone, "TFReceive_J1939_Frame_550"},
                      Dispatch{8, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_Frame_550"},
                      // The export asks for the communication settings before any dialog.
                      Dispatch{8, "Btn_GSD_File", kNone,
                               "(said: Error! Please set the Set Communication Parameter before "
                               "to create the GSD file)"},
                      Dispatch{9, "Btn_Receive_J1939", kNone, "TFReceiveJ1939"},
                      Dispatch{9, "Btn_Receive_J1939", "1", "TFReceive_J1939_Frame_550"},
                      Dispatch{9, "Btn_Receive_J1939", "0", "TFReceiveJ1939"},
                      Dispatch{9, "Btn_Receive_J1939", "x", "TFReceiveJ1939"},
                      Dispatch{10, "Btn_Receive_J1939", kNone, "TFReceive_J1939_Frame_550"},
                      Dispatch{10, "Btn_Transmit_J1939", kNone, "TFTransmit_J1939_Frame_550"},
                      Dispatch{10, "Btn_Receive_CAN", kNone, "TFReceive_CAN_Frames"},
                      Dispatch{10, "Btn_Transmit_CAN", kNone, "TFTransmit_CAN_Frames"},
                      Dispatch{1006, "Btn_Prm_Gen", kNone, "TFParGen"}));

// The board type is read when the step is clicked, so a step follows the settings just saved.
TEST(StepDispatchTime, BoardTypeIsReadAtEachClick) {
    MainWindowSteps steps(7);
    // One application instance serves all three clicks, going from no file to "1" and back to "0",
    // so a board type cached at start-up or at the first click would fail here.
    EXPECT_EQ(steps.click("Btn_Transmit_J1939"), "TFTransmit_J1939_Frame_Atmel_580");
    steps.writeParGen("<Device_Type>1</Device_Type>");
    EXPECT_EQ(steps.click("Btn_Transmit_J1939"), "TFTransmit_J1939_Frame_550");
    steps.writeParGen("<Device_Type>0</Device_Type>");
    EXPECT_EQ(steps.click("Btn_Transmit_J1939"), "TFTransmit_J1939_Frame_Atmel_580");
}

// The steps that a variant does not offer stay hidden, so no click reaches their rows.
TEST(StepDispatchTime, VariantsWithoutTransmitStepHideIt) {
    for (int variant : {3, 9, 1006}) {
        MainWindowSteps steps(variant);
        EXPECT_FALSE(steps.button("Btn_Transmit_J1939")->isVisible()) << variant;
    }
}

// `LanguageAware` is cast across to `QWidget` to reach the object name, so each listed window must
// also be a widget; the pointer cast would otherwise give null. The order of the input is kept, as
// the tests compare it.
std::vector<std::string> objectNames(const std::vector<LanguageAware*>& windows) {
    std::vector<std::string> names;
    names.reserve(windows.size());
    for (LanguageAware* window : windows) {
        names.push_back(fromQt(dynamic_cast<QWidget*>(window)->objectName()));
    }
    return names;
}

// The J1939 / CAN converter: the CAN frame tables are created after the J1939 frame tables and
// follow them in a language change.
TEST(WindowOrder, CanConverterCreatesAndTranslatesItsFrameTablesInTheProgramsOrder) {
    MainWindowSteps steps(6);
    // The whole list is compared, so an added, missing or moved window fails. TFBootSer is created
    // between the two CAN frame tables.
    EXPECT_EQ(steps.app.windowNames(),
              (std::vector<std::string>{"TFWeaverFirmWare", "TFNew_Project", "TFOpenConf",
                                        "TFAbout", "TFSoftOptions", "TFParGen", "TFBootCAN",
                                        "TFBootTCP", "TFReceive_J1939_Frame_550",
                                        "TFTransmit_J1939_Frame_550", "TFReceive_CAN_Frames",
                                        "TFBootSer", "TFTransmit_CAN_Frames", "TFBoot"}));
    // The translation order is a separate list: TFSoftOptions comes after TFBootTCP here, although
    // it is created before TFParGen, and the main window, TFAbout, TFBootSer and TFBoot do not
    // appear.
    EXPECT_EQ(objectNames(steps.app.mainWindow().languageWindows()),
              (std::vector<std::string>{"TFNew_Project", "TFOpenConf", "TFParGen", "TFBootCAN",
                                        "TFBootTCP", "TFSoftOptions", "TFReceive_J1939_Frame_550",
                                        "TFTransmit_J1939_Frame_550", "TFReceive_CAN_Frames",
                                        "TFTransmit_CAN_Frames"}));
}

// Variant 0: its four editors after the settings window, in the program's order.
TEST(WindowOrder, ModbusSlaveCreatesItsEditorsInTheProgramsOrder) {
    MainWindowSteps steps(0);
    EXPECT_EQ(steps.app.windowNames(),
              (std::vector<std::string>{"TFWeaverFirmWare", "TFNew_Project", "TFOpenConf",
                                        "TFAbout", "TFSoftOptions", "TFParGen", "TFReceiveJ1939",
                                        "TFTransmitJ1939", "TFDefineRecJ1939", "TFDefineTransJ1939",
                                        "TFBootCAN", "TFBootTCP", "TFBootSer", "TFBoot"}));
    // The editors are created before the boot windows but translated after them and after
    // TFSoftOptions, so neither list can be derived from the other.
    EXPECT_EQ(
        objectNames(steps.app.mainWindow().languageWindows()),
        (std::vector<std::string>{"TFNew_Project", "TFOpenConf", "TFParGen", "TFBootCAN",
                                  "TFBootTCP", "TFSoftOptions", "TFReceiveJ1939", "TFTransmitJ1939",
                                  "TFDefineRecJ1939", "TFDefineTransJ1939"}));
}

// The Modbus TCP master's DM1 steps act exactly while its saved settings send DM1 messages.
class Dm1Steps : public ::testing::Test {
protected:
    // Also checks that both DM1 buttons agree, so the single result speaks for the pair.
    bool dm1StepsEnabled() {
        const bool read = steps.button("Btn_Modbus_Read_DM1")->isEnabled();
        EXPECT_EQ(steps.button("Btn_Define_Alarms_DM1")->isEnabled(), read);
        return read;
    }
    // "Set Communication", whose window saves `sendDm1` as the DM1 switch.
    void saveSettings(const char* sendDm1) {
        // Replaces what the settings button does, so the click writes the file without opening a
        // window. The helper does not call `Check_DM1_Enable` itself: the state seen afterwards
        // comes from the main window's own handling of the click.
        steps.app.mainWindow().setProjectAction(ProjectAction::Prm_Gen, [this, sendDm1] {
            steps.writeParGen(std::string("<J1939_Send_DM1>") + sendDm1 + "</J1939_Send_DM1>");
        });
        QTest::mouseClick(steps.button("Btn_Prm_Gen"), Qt::LeftButton);
    }

    // GoogleTest creates a new fixture for each test, so each starts with its own folder and no
    // settings file.
    MainWindowSteps steps{2};
};

TEST_F(Dm1Steps, DisabledWithoutSettingsEnabledOnlyByExactlyOne) {
    EXPECT_FALSE(dm1StepsEnabled());
    saveSettings("1");
    EXPECT_TRUE(dm1StepsEnabled());
    // The comparison is with the exact text "1": a leading blank is not trimmed and "true" is not
    // accepted. The first value also shows the steps going from enabled back to disabled.
    for (const char* notOne : {" 1", "true", "0", ""}) {
        saveSettings(notOne);
        EXPECT_FALSE(dm1StepsEnabled()) << '"' << notOne << '"';
    }
}

// The real settings window: ticking "Enable Send DM1" and saving turns the DM1 steps on.
TEST_F(Dm1Steps, TickingEnableSendDm1InTheSettingsWindowEnablesThem) {
    TFParGen* settings = steps.app.parGenWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(dm1StepsEnabled());
    // Queued before the click because the click does not return while the modal window is open;
    // the timer fires inside that window's event loop, ticks the box and closes it with OK.
    QTimer::singleShot(0, [settings] {
        settings->findChild<QCheckBox*>("CB_J1939_Send_DM1")->setChecked(true);
        settings->findChild<QPushButton*>("Btn_OK")->click();
    });
    QTest::mouseClick(steps.button("Btn_Prm_Gen"), Qt::LeftButton);
    // Stops with the message texts if saving prompted for anything, so a refused save is not
    // mistaken for a fault in enabling the steps.
    ASSERT_EQ(steps.prompter.shown(), 0) << steps.prompter.errors.join("\n").toStdString();
    EXPECT_TRUE(dm1StepsEnabled());
}

TEST_F(Dm1Steps, ShowingAndOpeningAProjectFollowItsSettings) {
    steps.writeParGen("<J1939_Send_DM1>1</J1939_Send_DM1>");
    // Calling `show()` on a visible window does nothing, so it is hidden first to make the file
    // written above take effect.
    steps.app.mainWindow().hide();
    steps.app.mainWindow().show();
    EXPECT_TRUE(dm1StepsEnabled());

    // Another project, without settings: its DM1 steps do not act.
    std::filesystem::create_directories(steps.app.state().workspace.projectsDir / "Bare");
    // As with the settings window, the answer is queued before the click that opens the dialog.
    // Capturing by reference is fine because the timer fires while this test body is still waiting
    // in that click.
    QTimer::singleShot(0, [&] {
        TFOpenConf& open = steps.app.openProjectDialog();
        auto* list = open.findChild<QListWidget*>();
        // `value(0)` gives null when no entry matches, where indexing an empty list would be out
        // of range.
        list->setCurrentItem(list->findItems("Bare", Qt::MatchExactly).value(0));
        open.findChild<QPushButton*>("Btn_OK")->click();
    });
    QTest::mouseClick(steps.button("Btn_Open"), Qt::LeftButton);
    // Confirms the switch took place before the DM1 state is checked. The steps were enabled for
    // "Plant", so the disabled state below must come from opening "Bare".
    ASSERT_EQ(steps.app.state().settings.projectName, "Bare");
    EXPECT_FALSE(dm1StepsEnabled());
}

}  // namespace
}  // namespace weaver::testing
