/*
 * Exercises the settings window of variant 0 from loading to saving, with its questions, its error
 * reports and its collapsible boxes. The fixture prepares a temporary project; a test may write a
 * settings file, then shows the window, which loads the file or the defaults, works the widgets by
 * object name and looks at the file and the recorded messages. Answers to questions are queued in
 * the prompter before the button that asks is pressed. The last test goes through the application
 * instead, to prove that the main window's button opens this window modally.
 */
#include "configurator/editors/par_gen_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "configurator/app/configurator_app.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"
#include "tests/support/fake_services.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::FakeServices;
using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

// Gives each test a fresh folder, project and window, so no file or recorded message carries over
// to the next test.
class ParGenWindow : public ::testing::Test {
protected:
    // Only folder, state, prompter and window are built before this body runs; the project is
    // chosen afterwards, in time for the first show, which does the loading.
    ParGenWindow() : state(variantRecord(0), folder.path()) {
        state.startUp();
        EXPECT_EQ(createProjectFolder(state.workspace.projectsDir, "Plant"),
                  NewProjectVerdict::Created);
        state.setProject("Plant");
    }

    template <typename T>
    T* find(const char* name) {
        T* widget = window.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QComboBox* list(const char* name) { return find<QComboBox>(name); }
    QCheckBox* check(const char* name) { return find<QCheckBox>(name); }
    // Calls click() directly instead of sending mouse events, so it does not depend on where the
    // button lies. As in Qt generally, a disabled button ignores it.
    void press(const char* button) { find<QPushButton>(button)->click(); }
    std::string file() { return readFile(state.files().document(DocumentId::ParGen)); }
    bool fileExists() {
        return std::filesystem::exists(state.files().document(DocumentId::ParGen));
    }

    // The order is needed: state uses the folder's path, and the window keeps working with state
    // and prompter, so it must be built last and destroyed first.
    TempDir folder;
    ConfiguratorState state;
    RecordingPrompter prompter;
    TFParGen window{state, prompter, *parGenForm(variantRecord(0))};
};

// The exact bytes saved for untouched defaults. Lists are stored by index, not by text: 5 stands
// for the shown 250K and 7 for the shown 115200.
const char* const kDefaultDocument =
    "<Par_Gen><J1939_BAUDRATE>5</J1939_BAUDRATE><J1939_TIMEOUT>0</J1939_TIMEOUT>"
    "<J1939_ModReg_TO>0</J1939_ModReg_TO><J1939_PEER_TO_PEER>0</J1939_PEER_TO_PEER>"
    "<J1939_Remote_Request>0</J1939_Remote_Request><J1939_RTR_Pri_Dest>0</J1939_RTR_Pri_Dest>"
    "<J1939_RTR_PGN1>0</J1939_RTR_PGN1><J1939_RTR_PGN2>0</J1939_RTR_PGN2>"
    "<J1939_RTR_SA>0</J1939_RTR_SA><MODBUS_SLAVE_BAUDRATE>7</MODBUS_SLAVE_BAUDRATE>"
    "<MODBUS_SLAVE_PARITY>0</MODBUS_SLAVE_PARITY>"
    "<MODBUS_SLAVE_IDDEVICE>10</MODBUS_SLAVE_IDDEVICE></Par_Gen><!--SW_VERSION = 1.101-->";

TEST_F(ParGenWindow, NewProjectShowsTheDefaultsAndOkWritesThem) {
    window.show();
    EXPECT_EQ(list("CB_Baud_J1939")->currentText(), "250K");
    EXPECT_EQ(edit("E_TO_J1939")->text(), "0");
    EXPECT_EQ(edit("E_J1939_ModReg_TO")->text(), "0");
    EXPECT_FALSE(check("CB_En_Peer_J1939")->isChecked());
    EXPECT_FALSE(check("CB_En_Remote_Req_J1939")->isChecked());
    for (const char* name :
         {"E_J1939_RTR_Pri_Dest", "E_J1939_RTR_PGN1", "E_J1939_RTR_PGN2", "E_J1939_RTR_SA"}) {
        EXPECT_EQ(edit(name)->text(), "0") << name;
    }
    EXPECT_EQ(list("CB_Baud_Modbus_Slave")->currentText(), "115200");
    EXPECT_EQ(list("CB_Par_Modbus_Slave")->currentText(), "NONE");
    EXPECT_EQ(edit("E_ID_Modbus_Slave")->text(), "10");
    EXPECT_EQ(window.windowTitle(), "Set Communication");
    EXPECT_EQ(find<QGroupBox>("GB_J1939")->title(), " J1939 ");

    press("Btn_OK");
    EXPECT_EQ(file(), kDefaultDocument);
    EXPECT_FALSE(window.isVisible());
    // Accepted is expected only on the saving path; a cancelled window reports Rejected.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.shown(), 0);
}

// Missing elements fall back to defaults, and check boxes ignore text that is not exactly the
// stored form. The second half shows that edits are saved as typed, without being normalised.
TEST_F(ParGenWindow, ShowingReloadsLenientlyAndOkWritesTheEntriesAsTyped) {
    writeFile(state.files().document(DocumentId::ParGen),
              "<Par_Gen><MODBUS_SLAVE_IDDEVICE>33</MODBUS_SLAVE_IDDEVICE>"
              "<J1939_PEER_TO_PEER>true</J1939_PEER_TO_PEER>"
              "<J1939_Remote_Request> 1</J1939_Remote_Request></Par_Gen>");
    window.show();
    EXPECT_EQ(edit("E_ID_Modbus_Slave")->text(), "33");
    EXPECT_EQ(list("CB_Baud_J1939")->currentText(), "250K");
    // Neither the word true nor a 1 with a leading space ticks a box; saving later turns the
    // former into 0.
    EXPECT_FALSE(check("CB_En_Peer_J1939")->isChecked());
    EXPECT_FALSE(check("CB_En_Remote_Req_J1939")->isChecked());
    // Filling the widgets from the file must not count as a user's change, or Cancel would ask a
    // needless question.
    EXPECT_FALSE(window.Is_Change());

    // Pins down what index 5 means before using it, because the file will hold only the index.
    ASSERT_EQ(list("CB_Baud_Modbus_Slave")->itemText(5), "38400");
    list("CB_Baud_Modbus_Slave")->setCurrentIndex(5);
    check("CB_En_Remote_Req_J1939")->click();
    edit("E_J1939_ModReg_TO")->setText("100");
    edit("E_J1939_RTR_Pri_Dest")->setText("1");
    // Hexadecimal 0x64 is 100, the same number as entered in E_J1939_ModReg_TO. It is refused with
    // message 64, while 0x65, which is 101, is accepted with all other entries unchanged.
    edit("E_J1939_RTR_PGN1")->setText("0x64");
    edit("E_J1939_RTR_PGN2")->setText("3");
    edit("E_J1939_RTR_SA")->setText("4");
    press("Btn_OK");
    ASSERT_EQ(prompter.errors, QStringList{qt(state.text(64))});
    EXPECT_TRUE(window.isVisible());
    // After a refusal the window stays open with the entry untouched, so the user can correct it.
    EXPECT_EQ(edit("E_J1939_RTR_PGN1")->text(), "0x64");

    // The leading space is deliberate: it must pass the check and still be found in the saved
    // element.
    edit("E_J1939_RTR_PGN1")->setText(" 0x65");
    press("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    const std::string written = file();
    for (const char* element :
         {"<J1939_PEER_TO_PEER>0</J1939_PEER_TO_PEER>", "<J1939_Remote_Request>1<",
          "<J1939_RTR_PGN1> 0x65</J1939_RTR_PGN1>", "<MODBUS_SLAVE_BAUDRATE>5<",
          "<MODBUS_SLAVE_IDDEVICE>33<"}) {
        EXPECT_NE(written.find(element), std::string::npos) << element << " in " << written;
    }
}

// Indexes 12 and 9 lie beyond their lists, so both show no item, index -1. Saving would lose the
// stored numbers, which is why OK has to ask first, naming both lists in one question.
TEST_F(ParGenWindow, AListIndexOutsideTheListShowsNoItemAndOkAsksBeforeSavingMinusOne) {
    const std::string stored =
        "<Par_Gen><J1939_BAUDRATE>12</J1939_BAUDRATE>"
        "<MODBUS_SLAVE_BAUDRATE>9</MODBUS_SLAVE_BAUDRATE></Par_Gen>";
    writeFile(state.files().document(DocumentId::ParGen), stored);
    window.show();
    EXPECT_EQ(list("CB_Baud_J1939")->currentIndex(), -1);
    // Queues a single refusal. It is used up by the first OK; with nothing queued, the second OK
    // goes through, so the prompter then counts as agreeing.
    prompter.answers = {false};
    QTest::mouseClick(find<QPushButton>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.questions,
              QStringList{"These lists show no choice and would be saved as -1: J1939 Baudrate, "
                          "Modbus Slave Baudrate. Save anyway?"});
    EXPECT_TRUE(window.isVisible());
    // Refusing the question must leave the stored file exactly as it was.
    EXPECT_EQ(file(), stored);
    QTest::mouseClick(find<QPushButton>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_NE(file().find("<J1939_BAUDRATE>-1</J1939_BAUDRATE>"), std::string::npos);
}

TEST_F(ParGenWindow, CancelAsksOnlyAfterAChangeAndNeverWrites) {
    window.show();
    press("Btn_Cancel");
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_FALSE(window.isVisible());

    window.show();
    // Typing 5 and then 0 brings back the loaded value, yet Cancel still asks: the window
    // remembers that something was edited and does not compare values.
    edit("E_TO_J1939")->setText("5");
    edit("E_TO_J1939")->setText("0");
    // Two answers for two presses of Cancel: the first keeps the window open, the second lets it
    // close.
    prompter.answers = {false, true};
    press("Btn_Cancel");
    EXPECT_EQ(prompter.questions, QStringList{"Do you want to exit without saving changes?"});
    EXPECT_TRUE(window.isVisible());
    press("Btn_Cancel");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);

    window.show();
    // Showing the window again reloads it and clears the changed mark left from the discarded
    // edit.
    EXPECT_FALSE(window.Is_Change());
    check("CB_En_Peer_J1939")->click();
    // Return in an edit must not save by accident; the missing file at the end of the test
    // confirms it.
    QTest::keyClick(edit("E_TO_J1939"), Qt::Key_Return);
    EXPECT_TRUE(window.isVisible()) << "Enter does not press OK";
    prompter.answers = {false};
    QTest::keyClick(edit("E_TO_J1939"), Qt::Key_Escape);
    // The count runs over the whole test: two questions came from the Cancel button, this is the
    // third, and the title bar adds the fourth and fifth.
    EXPECT_EQ(prompter.questions.size(), 3) << "Escape is Cancel, with its question";
    EXPECT_TRUE(window.isVisible());
    prompter.answers = {false};
    window.close();  // the title bar's close button is Cancel too
    EXPECT_EQ(prompter.questions.size(), 4);
    EXPECT_TRUE(window.isVisible());
    // No answer is queued any more, so the question is agreed to and the window closes.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompter.questions.size(), 5);
    EXPECT_FALSE(fileExists());
}

TEST_F(ParGenWindow, CollapsingABoxMovesTheBoxesBelowUpAndShrinksTheWindow) {
    window.show();
    QGroupBox* j1939 = find<QGroupBox>("GB_J1939");
    QGroupBox* slave = find<QGroupBox>("GB_Modbus_Slave");
    QPushButton* ok = find<QPushButton>("Btn_OK");
    // A copy, not a reference, because the box is resized below and must later return to exactly
    // this rectangle.
    const QRect expanded = j1939->geometry();
    EXPECT_EQ(expanded.topLeft(), QPoint(8, 70));
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1 here and below. The box ends 15 under its last edit.
    EXPECT_EQ(expanded.bottom() + 1, 70 + edit("E_J1939_RTR_SA")->geometry().bottom() + 1 + 15);
    EXPECT_EQ(slave->y(), expanded.bottom() + 1 + 6);
    EXPECT_EQ(slave->height(), 125);
    EXPECT_EQ(ok->y(), slave->geometry().bottom() + 1 + 13);
    // The width of 312 is a box of 296 with 8 on either side; the height leaves 54 under the last
    // box for the buttons.
    EXPECT_EQ(window.size(), QSize(312, slave->geometry().bottom() + 1 + 54));
    const QSize before = window.size();

    // Searched from the box and not from the window, so that the button found belongs to this box.
    QToolButton* collapse = j1939->findChild<QToolButton*>("Btn_GB_Collapse");
    QToolButton* expand = j1939->findChild<QToolButton*>("Btn_GB_Expande");
    EXPECT_EQ(collapse->geometry(), QRect(280, 10, 11, 11));
    EXPECT_EQ(collapse->toolTip(), "Collapse");
    QTest::mouseClick(collapse, Qt::LeftButton);
    // A collapsed box keeps 26 of its height. What it loses is the distance by which the box below
    // moves up and the window shrinks.
    const int shift = expanded.height() - 26;
    EXPECT_EQ(j1939->height(), 26);
    EXPECT_FALSE(list("CB_Baud_J1939")->isVisible());
    EXPECT_FALSE(collapse->isVisible());
    EXPECT_TRUE(expand->isVisible());
    // The two buttons take turns in the same place, so the pointer is already over the opposite
    // action after a click.
    EXPECT_EQ(expand->geometry(), QRect(280, 10, 11, 11));
    EXPECT_EQ(slave->y(), expanded.bottom() + 1 + 6 - shift);
    EXPECT_EQ(window.height(), before.height() - shift);

    QTest::mouseClick(expand, Qt::LeftButton);
    EXPECT_EQ(j1939->geometry(), expanded);
    EXPECT_TRUE(list("CB_Baud_J1939")->isVisible());
    EXPECT_EQ(window.size(), before);
    // Collapsing and expanding is only display; it must not lead to a question on Cancel.
    EXPECT_FALSE(window.Is_Change());
}

TEST_F(ParGenWindow, ActivationBringsATopEdgeAboveTheScreenBackToZero) {
    window.show();
    // Puts the top edge 30 above the screen, where the title bar could not be reached. Only the
    // vertical position may be corrected; 40 must survive.
    window.move(40, -30);
    QApplication::setActiveWindow(&window);
    // Activation arrives through the event loop, so the position can be compared only after
    // waiting for it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.pos(), QPoint(40, 0));
}

TEST_F(ParGenWindow, AMalformedDocumentShowsTheDefaultsNeverAnotherProjectsValues) {
    // Loads 42 from a first project so that the widgets hold a value which would show up later if
    // a failed load left them alone.
    writeFile(state.files().document(DocumentId::ParGen),
              "<Par_Gen><J1939_TIMEOUT>42</J1939_TIMEOUT></Par_Gen>");
    window.show();
    window.close();
    ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "Other"),
              NewProjectVerdict::Created);
    state.setProject("Other");
    // The root's end tag is missing. The 7 before that point is well formed, so the test also
    // shows that a half-read file is not used.
    const std::string malformed = "<Par_Gen><J1939_TIMEOUT>7</J1939_TIMEOUT>";
    writeFile(state.files().document(DocumentId::ParGen), malformed);

    window.show();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains(qtPath(state.files().document(DocumentId::ParGen))))
        << prompter.errors[0];
    EXPECT_TRUE(prompter.errors[0].contains("Premature end of data in tag Par_Gen"))
        << prompter.errors[0];
    EXPECT_TRUE(prompter.errors[0].contains("(line 1, column ")) << prompter.errors[0];
    // Neither 42 from the other project nor 7 from the broken file, but the default.
    EXPECT_EQ(edit("E_TO_J1939")->text(), "0");
    EXPECT_FALSE(window.Is_Change());
    window.close();
    // Showing and closing alone must not repair or overwrite a file that could not be read.
    EXPECT_EQ(file(), malformed);

    // OK replaces the unreadable file only when the user agrees.
    window.show();
    prompter.answers = {false};
    QTest::mouseClick(find<QPushButton>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.questions,
              QStringList{"ParGen.xml could not be read. Saving replaces it with the settings "
                          "shown. Save anyway?"});
    EXPECT_EQ(file(), malformed);
    // With the queued refusal used up the question is agreed to, and the defaults on display
    // replace the broken file completely.
    QTest::mouseClick(find<QPushButton>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(file(), kDefaultDocument);
}

TEST_F(ParGenWindow, AFailedSaveIsReportedAndKeepsThePreviousDocumentAndTheEntries) {
    const std::string previous = "<Par_Gen><J1939_TIMEOUT>42</J1939_TIMEOUT></Par_Gen>";
    writeFile(state.files().document(DocumentId::ParGen), previous);
    window.show();
    edit("E_TO_J1939")->setText("43");
    {
        // Lives only in this block: the save inside it fails, and the same button works again once
        // the block has ended.
        testing::FileSizeLimitZero noRoom;
        press("Btn_OK");
    }
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains(qtPath(state.files().document(DocumentId::ParGen))))
        << prompter.errors[0];
    EXPECT_TRUE(prompter.errors[0].contains("File too large")) << prompter.errors[0];
    // The old content is intact after the failure, so a save must not empty or partly overwrite
    // the existing file.
    EXPECT_EQ(file(), previous);
    // The empty braces make the end iterator, so the distance is the number of entries in the
    // project folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(state.projectDir()), {}), 2)
        << "only bin and ParGen.xml, no temporary file left behind";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(edit("E_TO_J1939")->text(), "43");

    // The entry kept in the window is enough to save again without retyping.
    press("Btn_OK");
    EXPECT_NE(file().find("<J1939_TIMEOUT>43</J1939_TIMEOUT>"), std::string::npos);
}

TEST(ParGenWiring, SetCommunicationShowsTheWindowModallyForTheActiveProject) {
    TempDir folder;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app(variantRecord(0), folder.path(), services.services(prompter));
    ASSERT_EQ(createProjectFolder(app.state().workspace.projectsDir, "Plant"),
              NewProjectVerdict::Created);
    app.state().setProject("Plant");
    TFParGen* window = app.parGenWindow();
    ASSERT_NE(window, nullptr);

    bool wasModal = false;
    // Has to be queued before the click below. A modal window runs its own event loop inside that
    // click, so only a timer can look at it and press OK; without it the click would not return.
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == window;
        window->findChild<QPushButton*>("Btn_OK")->click();
    });
    app.mainWindow().findChild<QPushButton*>("Btn_Prm_Gen")->click();
    // Checked after the click has returned, when the timer's result has been stored and the window
    // is closed.
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(std::filesystem::exists(app.state().files().document(DocumentId::ParGen)));
}

}  // namespace
}  // namespace weaver
