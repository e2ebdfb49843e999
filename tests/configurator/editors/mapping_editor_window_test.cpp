/*
 * Exercises the windows that map bytes of J1939 frames to Modbus registers, from stored documents
 * through the controls to the text that OK writes. A test writes the frame and mapping documents
 * first and shows the window afterwards, because each showing loads them anew. Selecting a frame
 * fills the register and byte lists; the green fields are input only, and change the mapping
 * through Create or Modify. Questions go to a recording prompter, which gives the answers queued
 * in it and otherwise agrees.
 */
#include "configurator/editors/mapping_editor_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "configurator/editors/frame_table_windows.h"
#include "configurator/editors/mapping_windows.h"
#include "configurator/editors/table_grid.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/list_items.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::items;
using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

// The byte count matters only with transport "Y": "Y" and "20" make a frame of 20 bytes, while the
// default "N" makes one of 8.
std::string receiveFrame(const std::string& pgn, const std::string& transport = "N",
                         const std::string& numBytes = "") {
    return "<row DataPage=\"0\" PGN=\"" + pgn + "\" SourceAddress=\"0\" TransportProtocol=\"" +
           transport + "\" StartByte=\"1\" NumBytes=\"" + numBytes +
           "\" CancelData=\"N\" Mnemonic=\"\"/>";
}

// Transmit frames carry no size here; the window offers 8 bytes for them.
std::string transmitFrame(const std::string& pgn) {
    return "<row Priority=\"6\" DataPage=\"0\" PGN=\"" + pgn +
           "\" SourceAddress=\"0\" TransmitionType=\"On Data Change\" SendTimer=\"\" "
           "Mnemonic=\"\"/>";
}

// One mapping window on a fresh project, driven through its controls.
class MappingWindowTest : public ::testing::Test {
protected:
    // The declaration order matters: `state` is initialised from appDir.path(), so the directory
    // has to be constructed before it and is destroyed after it.
    TempDir appDir;
    ConfiguratorState state{variantRecord(0), appDir.path()};
    RecordingPrompter prompter;

    // The project must exist and be set before a test asks state.files() for a document path, as
    // the write helpers do. A failed creation stops the test here, before its body runs.
    void SetUp() override {
        state.startUp();
        ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "P"),
                  NewProjectVerdict::Created);
        state.setProject("P");
    }
    void writeReceiveFrames(const std::string& rows) {
        writeFile(state.files().document(DocumentId::J1939Receive),
                  "<ReceiveJ1939>" + rows + "</ReceiveJ1939>");
    }
    void writeTransmitFrames(const std::string& rows) {
        writeFile(state.files().document(DocumentId::J1939Transmit),
                  "<TransmitJ1939>" + rows + "</TransmitJ1939>");
    }
};

// The controls of one window, found by name.
struct Controls {
    // findChild returns null for a name that the window does not have. `send` is therefore null
    // for the receive window, and its users must check it first.
    explicit Controls(MappingEditorWindow& window)
        : window(window),
          frames(window.findChild<QListWidget*>("LB_J1939_Frames")),
          registers(window.findChild<QListWidget*>("LB_Modbus_Regs")),
          index(window.findChild<QLineEdit*>("E_Index_Modbus")),
          high(window.findChild<QComboBox*>("CB_Byte_High_Part")),
          low(window.findChild<QComboBox*>("CB_Byte_Low_Part")),
          send(window.findChild<QComboBox*>("CB_SendJ1939_OnModWrite")) {}

    // Clicks through the button's own click(), which needs neither an active window nor the focus.
    // Tests about focus and real input use clickButton instead.
    void press(const char* name) { window.findChild<QPushButton*>(name)->click(); }
    void reopen() {
        window.hide();
        window.show();
    }
    // Shown and active, for the mouse and keyboard as a person uses them.
    void showActive() {
        reopen();
        QApplication::setActiveWindow(&window);
        // ASSERT_TRUE leaves just this helper when it fails; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void clickItem(QListWidget* list, int row) {
        // A row outside the visible part has a rectangle outside the viewport, so the list is
        // scrolled before the click position is computed.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    void clickButton(const char* name) {
        QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    void typeIndex(const char* text) {
        // The double click gives the field the focus, and selecting its text makes the typed keys
        // replace the old index instead of adding to it.
        QTest::mouseDClick(index, Qt::LeftButton);
        index->selectAll();
        QTest::keyClicks(index, text);
    }
    // The key goes to whichever widget has the focus. With no active window there is none, so
    // showActive() has to come first.
    void key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Selects a frame and creates a register from the given green fields.
    void create(int frame, const char* text, int highByte = 0, int lowByte = 0, int write = 0) {
        // The frame is selected first because that rebuilds the byte lists, which hold just "None"
        // before. In both lists index 0 is "None" and index n is "Byte n", so the defaults
        // describe a register without bytes.
        frames->setCurrentRow(frame);
        index->setText(text);
        high->setCurrentIndex(highByte);
        low->setCurrentIndex(lowByte);
        if (send) send->setCurrentIndex(write);
        press("Btn_Create");
    }

    MappingEditorWindow& window;
    QListWidget* frames;
    QListWidget* registers;
    QLineEdit* index;
    QComboBox* high;
    QComboBox* low;
    QComboBox* send;
};

TEST_F(MappingWindowTest, ReceiveWindowShowsFramesAndSizesByteListsByTheFrame) {
    writeReceiveFrames(receiveFrame("65262") + receiveFrame("61444", "Y", "20"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Define Receive J1939");
    EXPECT_EQ(window.findChild<QPushButton*>("Btn_Paste")->text(), "Paste");
    EXPECT_EQ(ui.send, nullptr);
    EXPECT_EQ(window.size(), QSize(629, 496));
    EXPECT_EQ(items(ui.frames), (QStringList{"0\t65262\t0", "0\t61444\t0"}));
    // No frame is preselected, and until one is chosen the byte lists offer nothing but "None".
    EXPECT_EQ(ui.frames->currentRow(), -1);
    EXPECT_EQ(items(ui.high), QStringList{"None"});

    ui.frames->setCurrentRow(0);
    EXPECT_EQ(items(ui.high), (QStringList{"None", "Byte 1", "Byte 2", "Byte 3", "Byte 4", "Byte 5",
                                           "Byte 6", "Byte 7", "Byte 8"}));
    EXPECT_EQ(ui.high->currentText(), "None");
    ui.frames->setCurrentRow(1);
    // The second frame declares 20 bytes, and with "None" in front the list has 21 entries.
    EXPECT_EQ(ui.low->count(), 21);
    EXPECT_EQ(ui.low->itemText(20), "Byte 20");
}

TEST_F(MappingWindowTest, CreateModifyAndTheirMessages) {
    writeReceiveFrames(receiveFrame("1") + receiveFrame("2"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    window.show();

    ui.create(0, "100", 1, 2);
    EXPECT_EQ(items(ui.registers), QStringList{"100; Byte 1; Byte 2;"});
    EXPECT_EQ(ui.registers->currentRow(), -1);
    EXPECT_EQ(ui.index->text(), "100");  // the green fields keep their contents

    // 0x64 is 100, already used by the first frame. Indexes are compared as numbers and across
    // frames, so neither the other spelling nor the other frame helps.
    ui.create(1, "0x64");
    EXPECT_EQ(prompter.errors, QStringList{"Error!! Index of Modbus Register is already used"});
    for (const char* bad : {"65536", "-1", "abc"}) ui.create(1, bad);
    EXPECT_EQ(prompter.errors.mid(1),
              QStringList(3, "Error!! Index of Modbus Register must be between 0 and 65535"));
    // The four refused attempts have left the second frame without a register.
    EXPECT_EQ(ui.registers->count(), 0);
    ui.create(1, "7", 0, 0);
    EXPECT_EQ(items(ui.registers), QStringList{"7; None; None;"});

    ui.frames->setCurrentRow(0);
    ui.registers->setCurrentRow(0);
    EXPECT_EQ(ui.index->text(), "100");
    EXPECT_EQ(ui.low->currentText(), "Byte 2");
    // Modify keeps the index 100 here. The register's own index does not count as already used, so
    // the number of errors stays at 4.
    ui.high->setCurrentIndex(5);
    ui.press("Btn_Modify");
    EXPECT_EQ(items(ui.registers), QStringList{"100; Byte 5; Byte 2;"});
    EXPECT_EQ(prompter.errors.size(), 4);

    ui.registers->setCurrentRow(0);
    ui.press("Btn_Delete");
    EXPECT_EQ(ui.registers->count(), 0);
    // Deleting a register leaves the green fields as they are, so its values could be used for a
    // new one.
    EXPECT_EQ(ui.index->text(), "100");

    ui.press("Btn_OK");
    // Num_Frame counts from 0, so the second frame is saved as 1, and a byte of "None" is saved as
    // 0. The deleted register 100 is gone.
    EXPECT_EQ(readFile(state.files().document(DocumentId::DefineJ1939Rec)),
              "<DefineRecJ1939><row Num_Frame=\"1\" Mod_Index=\"7\" Byte_HiPart=\"0\" "
              "Byte_LoPart=\"0\"/></DefineRecJ1939><!--SW_VERSION = 1.101-->");
}

TEST_F(MappingWindowTest, PasteBeforeAnyCopyEmptiesTheGreenFields) {
    writeReceiveFrames(receiveFrame("1"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    window.show();
    // The fields are filled after the frame is selected, to show that Paste itself clears them
    // when nothing has been copied.
    ui.frames->setCurrentRow(0);
    ui.index->setText("55");
    ui.high->setCurrentIndex(3);
    ui.press("Btn_Paste");
    EXPECT_EQ(ui.index->text(), "");
    EXPECT_EQ(ui.high->currentText(), "None");
    EXPECT_EQ(ui.low->currentText(), "None");
}

TEST_F(MappingWindowTest, ByteBeyondTheSelectedFrameIsShownAsNoByteAndNeverStored) {
    // The first frame has 12 bytes and the second has 8. Stored register 3 names byte 9 of the
    // second, which is announced on showing, with the frame counted from 1.
    writeReceiveFrames(receiveFrame("1", "Y", "12") + receiveFrame("2"));
    writeFile(state.files().document(DocumentId::DefineJ1939Rec),
              "<DefineRecJ1939><row Num_Frame=\"0\" Mod_Index=\"1\" Byte_HiPart=\"12\" "
              "Byte_LoPart=\"1\"/><row Num_Frame=\"1\" Mod_Index=\"3\" Byte_HiPart=\"9\" "
              "Byte_LoPart=\"0\"/></DefineRecJ1939>");
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    window.show();
    ASSERT_EQ(prompter.informations.size(), 1);
    EXPECT_TRUE(prompter.informations[0].contains("their frame does not have: 3 (frame 2)."));
    ui.frames->setCurrentRow(0);
    ui.registers->setCurrentRow(0);
    ui.press("Btn_Copy");
    ui.frames->setCurrentRow(1);
    ui.press("Btn_Paste");
    EXPECT_EQ(ui.index->text(), "1");
    // Byte 12 has no entry in the second frame's list, so the high part is left with no selection
    // at all. That differs from "None", which is a valid choice at index 0, and Create refuses it.
    EXPECT_EQ(ui.high->currentIndex(), -1);
    EXPECT_EQ(ui.high->currentText(), "");
    EXPECT_EQ(ui.low->currentText(), "Byte 1");
    ui.index->setText("2");
    ui.press("Btn_Create");
    EXPECT_EQ(
        prompter.errors,
        QStringList{"Error!! Select the Byte to Put in the High Part of the Modbus Register"});
    // The stored register that names the missing byte 9 stays in the list unchanged; neither
    // loading nor the refused Create alters it.
    EXPECT_EQ(items(ui.registers), QStringList{"3; Byte 9; None;"});
    ui.high->setCurrentIndex(8);
    ui.press("Btn_Create");
    EXPECT_EQ(items(ui.registers), (QStringList{"3; Byte 9; None;", "2; Byte 8; Byte 1;"}));
}

TEST_F(MappingWindowTest, DeletingAFrameRowTakesItsDefinitionsAlongAndRenumbersTheRest) {
    writeReceiveFrames(receiveFrame("100") + receiveFrame("200") + receiveFrame("300"));
    writeFile(state.files().document(DocumentId::DefineJ1939Rec),
              "<DefineRecJ1939>"
              "<row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"1\" Byte_LoPart=\"0\"/>"
              "<row Num_Frame=\"1\" Mod_Index=\"20\" Byte_HiPart=\"1\" Byte_LoPart=\"0\"/>"
              "<row Num_Frame=\"2\" Mod_Index=\"30\" Byte_HiPart=\"1\" Byte_LoPart=\"0\"/>"
              "</DefineRecJ1939>");
    TFReceiveJ1939 frames(state, prompter);
    frames.show();
    // Removes the middle frame through the frame table window, which works on the same project
    // state as the mapping window opened afterwards.
    frames.grid()->setCurrentCell(1, 2);
    frames.findChild<QPushButton*>("Btn_DelRow")->click();
    frames.findChild<QPushButton*>("Btn_OK")->click();
    ASSERT_FALSE(frames.isVisible());

    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    window.show();
    EXPECT_EQ(items(ui.frames), (QStringList{"0\t100\t0", "0\t300\t0"}));
    ui.frames->setCurrentRow(1);
    // Register 30 belonged to frame index 2 and now follows its frame to index 1. Without the
    // renumbering it would point past the end of the two remaining frames.
    EXPECT_EQ(items(ui.registers), QStringList{"30; Byte 1; None;"});
    ui.press("Btn_OK");
    // The delete question and the one about the register of the deleted frame; none here.
    EXPECT_EQ(prompter.questions.size(), 2);
    const std::string saved = readFile(state.files().document(DocumentId::DefineJ1939Rec));
    EXPECT_EQ(saved.find("Mod_Index=\"20\""), std::string::npos);
    EXPECT_NE(saved.find("Num_Frame=\"1\" Mod_Index=\"30\""), std::string::npos);
}

TEST_F(MappingWindowTest, ErasingStoredDefinitionsWithoutFramesMustBeConfirmed) {
    const std::string stored =
        "<DefineRecJ1939><row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"1\" "
        "Byte_LoPart=\"0\"/></DefineRecJ1939><!--SW_VERSION = 1.101-->";
    // The mapping holds a register but no frame document is written, so the window has stored
    // definitions and no frame to show them under.
    writeFile(state.files().document(DocumentId::DefineJ1939Rec), stored);
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    window.show();
    EXPECT_EQ(ui.frames->count(), 0);
    ui.press("Btn_Create");
    EXPECT_EQ(prompter.errors,
              QStringList{"Select the frame of the register in the list of frames first."});
    prompter.errors.clear();

    // One refusal is queued: the first OK must leave the window open and the file untouched. The
    // second OK finds no queued answer, is agreed to, and writes an empty root element.
    prompter.answers = {false};
    ui.press("Btn_OK");
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].contains("erases the 1 register definitions"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(readFile(state.files().document(DocumentId::DefineJ1939Rec)), stored);

    ui.press("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(state.files().document(DocumentId::DefineJ1939Rec)),
              "<DefineRecJ1939/><!--SW_VERSION = 1.101-->");

    // Nothing stored any more: no question.
    ui.reopen();
    // The number of questions stays at 2 because the reloaded mapping has nothing left to erase.
    ui.press("Btn_OK");
    EXPECT_EQ(prompter.questions.size(), 2);
}

TEST_F(MappingWindowTest, CancelWritesNothingAndTheNextShowingReloads) {
    writeReceiveFrames(receiveFrame("1"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    window.show();
    ui.create(0, "5");
    // A register was created, so leaving asks for confirmation; no answer is queued and the
    // prompter agrees. The mapping document has never been written at this point.
    ui.press("Btn_Cancel");
    EXPECT_FALSE(std::filesystem::exists(state.files().document(DocumentId::DefineJ1939Rec)));
    ui.reopen();
    ui.frames->setCurrentRow(0);
    // The register created before Cancel is gone, which shows that the showing reads the stored
    // mapping and does not keep the earlier contents.
    EXPECT_EQ(ui.registers->count(), 0);
}

TEST_F(MappingWindowTest, TransmitWindowKeepsSendOnWrite) {
    writeTransmitFrames(transmitFrame("61444") + transmitFrame("65226"));
    writeReceiveFrames(receiveFrame("1"));
    // The receive mapping already uses index 200. Indexes must be unique within one mapping, not
    // between the receive and the transmit mapping.
    writeFile(state.files().document(DocumentId::DefineJ1939Rec),
              "<DefineRecJ1939><row Num_Frame=\"0\" Mod_Index=\"200\" Byte_HiPart=\"1\" "
              "Byte_LoPart=\"0\"/></DefineRecJ1939>");
    TFDefineTransJ1939 window(state, prompter);
    Controls ui(window);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Define Transmit J1939");
    EXPECT_EQ(items(ui.frames), (QStringList{"6\t0\t61444\t0", "6\t0\t65226\t0"}));
    ASSERT_NE(ui.send, nullptr);
    EXPECT_EQ(items(ui.send), (QStringList{"False", "True"}));

    ui.frames->setCurrentRow(0);
    EXPECT_EQ(ui.high->count(), 9);
    ui.create(0, "200", 1, 2, 1);  // 200 of the receive mapping does not count here
    EXPECT_EQ(prompter.errors, QStringList{});
    ui.registers->setCurrentRow(0);
    ui.press("Btn_Copy");
    ui.frames->setCurrentRow(1);
    // Selecting another frame puts the send choice back to "False". Paste then has to bring "True"
    // along with the index and the bytes.
    EXPECT_EQ(ui.send->currentText(), "False");
    ui.press("Btn_Paste");
    EXPECT_EQ(ui.send->currentText(), "True");
    ui.index->setText("201");
    ui.press("Btn_Create");
    // 0xC8 is 200, held by the first frame of this same mapping, so it is refused.
    ui.create(1, "0xC8");
    EXPECT_EQ(prompter.errors, QStringList{"Error!! Index of Modbus Register is already used"});
    ui.press("Btn_OK");
    EXPECT_EQ(readFile(state.files().document(DocumentId::DefineJ1939Tra)),
              "<DefineTransJ1939>"
              "<row Num_Frame=\"0\" Mod_Index=\"200\" Byte_HiPart=\"1\" Byte_LoPart=\"2\" "
              "Send_on_Write=\"1\"/>"
              "<row Num_Frame=\"1\" Mod_Index=\"201\" Byte_HiPart=\"1\" Byte_LoPart=\"2\" "
              "Send_on_Write=\"1\"/>"
              "</DefineTransJ1939><!--SW_VERSION = 1.101-->");

    ui.reopen();
    ui.frames->setCurrentRow(0);
    ui.registers->setCurrentRow(0);
    EXPECT_EQ(ui.send->currentText(), "True");
    ui.frames->setCurrentRow(1);
    // The second frame's register is stored with Send_on_Write 1, but no register is selected in
    // it, so the field shows its default.
    EXPECT_EQ(ui.send->currentText(), "False");
}

TEST_F(MappingWindowTest, CancelEscapeAndTheCloseBoxAskOnlyAfterARegisterChanged) {
    writeReceiveFrames(receiveFrame("1"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    // Each way of leaving runs through the same two rounds: once after typing alone, once after a
    // register was really created.
    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"Cancel", [&] { ui.clickButton("Btn_Cancel"); }},
        {"Escape", [&] { ui.key(Qt::Key_Escape); }},
        {"close box", [&] { window.close(); }},
    };
    for (const auto& [name, leave] : waysOut) {
        SCOPED_TRACE(name);
        // The prompter is shared by the three passes, so the questions of the pass before must go
        // for the check below to mean anything.
        prompter.questions.clear();
        ui.showActive();
        ui.clickItem(ui.frames, 0);
        ui.typeIndex("5");  // the green fields alone change nothing stored
        leave();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(prompter.questions.isEmpty());

        ui.showActive();
        ui.clickItem(ui.frames, 0);
        ui.typeIndex("5");
        ui.clickButton("Btn_Create");
        // Exactly one register proves that what earlier passes created and then discarded has not
        // come back with the reload.
        ASSERT_EQ(ui.registers->count(), 1);
        // The refusal keeps the window open for the first attempt. The second attempt has no
        // queued answer left and is agreed to, so the window closes without saving.
        prompter.answers = {false};
        leave();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(prompter.questions, QStringList{"Do you want to exit without saving changes?"});
        leave();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_FALSE(std::filesystem::exists(state.files().document(DocumentId::DefineJ1939Rec)));
    }
}

TEST_F(MappingWindowTest, CreateAndModifyGoOnlyToTheFrameShownSelected) {
    writeReceiveFrames(receiveFrame("1") + receiveFrame("2"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    ui.showActive();

    // No frame selected: Create says so and stores nothing.
    ui.typeIndex("7");
    ui.clickButton("Btn_Create");
    EXPECT_EQ(prompter.errors,
              QStringList{"Select the frame of the register in the list of frames first."});
    ui.clickButton("Btn_Modify");
    EXPECT_EQ(prompter.errors.last(),
              "Select the register to modify in the list of registers first.");

    // The frame list entered and left with the keyboard highlights no frame: still refused.
    const auto backIntoFrames = [&] {
        QTest::mouseClick(ui.index, Qt::LeftButton);
        ui.key(Qt::Key_Backtab);
        ui.key(Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), ui.frames);
    };
    backIntoFrames();
    // Having the focus is not a selection. Create must go by the highlighted frame, or a register
    // could land in a frame that the user never saw chosen.
    EXPECT_TRUE(ui.frames->selectedItems().isEmpty());
    ui.key(Qt::Key_Tab);
    ui.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ui.index);
    ui.typeIndex("8");
    ui.clickButton("Btn_Create");
    EXPECT_EQ(prompter.errors.size(), 3);
    EXPECT_EQ(prompter.errors.last(),
              "Select the frame of the register in the list of frames first.");

    // A frame chosen with the arrow keys is highlighted, and the register goes there.
    backIntoFrames();
    ui.key(Qt::Key_Down);
    ASSERT_EQ(ui.frames->selectedItems().size(), 1);
    // The row is read from the highlighted item and not assumed, so the check on the saved
    // Num_Frame holds whichever frame the arrow key reaches.
    const int shown = ui.frames->row(ui.frames->selectedItems().first());
    ui.typeIndex("8");
    ui.clickButton("Btn_Create");
    EXPECT_EQ(prompter.errors.size(), 3);
    ui.press("Btn_OK");
    EXPECT_NE(readFile(state.files().document(DocumentId::DefineJ1939Rec))
                  .find("Num_Frame=\"" + std::to_string(shown) + "\" Mod_Index=\"8\""),
              std::string::npos);
}

TEST_F(MappingWindowTest, OkAsksWhetherToKeepOrRemoveRegistersNamingMissingBytes) {
    // The first frame has 8 bytes and the second 20. Both registers name bytes 20 and 19, so
    // register 5 is at fault and register 6 just fits.
    writeReceiveFrames(receiveFrame("1") + receiveFrame("2", "Y", "20"));
    const std::string stored =
        "<DefineRecJ1939>"
        "<row Num_Frame=\"0\" Mod_Index=\"5\" Byte_HiPart=\"20\" Byte_LoPart=\"19\"/>"
        "<row Num_Frame=\"1\" Mod_Index=\"6\" Byte_HiPart=\"20\" Byte_LoPart=\"19\"/>"
        "</DefineRecJ1939><!--SW_VERSION = 1.101-->";
    writeFile(state.files().document(DocumentId::DefineJ1939Rec), stored);
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    ui.showActive();
    // Answering No still saves and closes the window: register 5 stays in the document with its
    // missing bytes, and the text is the same as before.
    prompter.answers = {false};
    ui.clickButton("Btn_OK");
    EXPECT_EQ(prompter.questions,
              QStringList{"These registers name bytes that their frame does not have: 5 (frame "
                          "1). Remove them? (No keeps them as they are.)"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(state.files().document(DocumentId::DefineJ1939Rec)), stored);

    // The reloaded mapping still has the fault, so OK asks again. This time the prompter agrees,
    // and register 5 is removed while register 6 stays.
    ui.showActive();
    ui.clickButton("Btn_OK");
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(readFile(state.files().document(DocumentId::DefineJ1939Rec)),
              "<DefineRecJ1939>"
              "<row Num_Frame=\"1\" Mod_Index=\"6\" Byte_HiPart=\"20\" Byte_LoPart=\"19\"/>"
              "</DefineRecJ1939><!--SW_VERSION = 1.101-->");
}

// The fixed values are register indexes held by the settings: 100 for the time-out, 200 to 203 for
// the remote request, with 202 spelled 0xCA. The two arguments switch these functions on or off;
// "0" means off for both.
std::string parGen(const char* timeout, const char* remoteRequest) {
    return std::string("<Par_Gen><J1939_TIMEOUT>") + timeout +
           "</J1939_TIMEOUT><J1939_ModReg_TO>100</J1939_ModReg_TO><J1939_Remote_Request>" +
           remoteRequest +
           "</J1939_Remote_Request><J1939_RTR_Pri_Dest>200</J1939_RTR_Pri_Dest>"
           "<J1939_RTR_PGN1>201</J1939_RTR_PGN1><J1939_RTR_PGN2>0xCA</J1939_RTR_PGN2>"
           "<J1939_RTR_SA>203</J1939_RTR_SA></Par_Gen>";
}

TEST_F(MappingWindowTest, RegistersTheCommunicationSettingsUseAreRefusedNamingTheSetting) {
    writeFile(state.files().document(DocumentId::ParGen), parGen("5", "1"));
    writeTransmitFrames(transmitFrame("1"));
    TFDefineTransJ1939 window(state, prompter);
    Controls ui(window);
    ui.showActive();
    ui.clickItem(ui.frames, 0);
    const auto create = [&](const char* index) {
        ui.typeIndex(index);
        ui.clickButton("Btn_Create");
    };
    // 0x64 is 100, the time-out register, and 202 equals the stored 0xCA. Both are refused
    // whatever their spelling, while 7 is free and adds no error.
    create("0x64");
    create("202");
    create("7");
    EXPECT_EQ(prompter.errors,
              (QStringList{"Error!! Index of Modbus Register is already used by the "
                           "communication settings as \"Modbus Reg. TimeOut\".",
                           "Error!! Index of Modbus Register is already used by the "
                           "communication settings as \"PGN (RTR)\"."}));
    // Modify makes the same check as Create: changing 7 to 203 is refused, and the register keeps
    // its old index.
    ui.clickItem(ui.registers, 0);
    ui.typeIndex("203");
    ui.clickButton("Btn_Modify");
    EXPECT_EQ(prompter.errors.last(),
              "Error!! Index of Modbus Register is already used by the communication settings "
              "as \"Source Address (RTR)\".");
    EXPECT_EQ(items(ui.registers), QStringList{"7; None; None;"});
}

TEST_F(MappingWindowTest, RegistersOfSettingsSwitchedOffAreFree) {
    // No data time-out, no remote request: neither function reads its registers.
    writeFile(state.files().document(DocumentId::ParGen), parGen("0", "0"));
    writeReceiveFrames(receiveFrame("1"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    ui.showActive();
    ui.clickItem(ui.frames, 0);
    // With both functions on, these indexes belong to the time-out and to the remote request. Here
    // they can be mapped like any others.
    for (const char* index : {"100", "200"}) {
        ui.typeIndex(index);
        ui.clickButton("Btn_Create");
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(items(ui.registers), (QStringList{"100; None; None;", "200; None; None;"}));
}

TEST_F(MappingWindowTest, ByteListsOpenWithAtMostNineLinesAndScroll) {
    writeReceiveFrames(receiveFrame("1", "Y", "20"));
    TFDefineRecJ1939 window(state, prompter);
    Controls ui(window);
    ui.showActive();
    ui.clickItem(ui.frames, 0);
    for (QComboBox* list : {ui.high, ui.low}) {
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* popup = list->view();
        // The popup's height can be measured once it is on the screen, so the test waits for that
        // before counting lines.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
        // The visible height divided by the height of one row gives the whole lines shown: 9 of
        // the 21 entries. A scroll range above 0 confirms that the rest can be reached.
        const int lines = popup->viewport()->height() / popup->sizeHintForRow(0);
        EXPECT_EQ(lines, 9);
        EXPECT_GT(popup->verticalScrollBar()->maximum(), 0);
        // The popup has to be closed again, or the click on the second list would not open that
        // list.
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_FALSE(popup->window()->isVisible());
    }
}

}  // namespace
}  // namespace weaver
