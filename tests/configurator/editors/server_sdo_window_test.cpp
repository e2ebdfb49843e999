/*
 * Operates the two SDO server windows, for read and for write, through simulated mouse and
 * keyboard input on a project of variant 4. Each test writes the frame document first, opens a
 * window on it, selects a frame, fills in the entry fields and creates, changes or pastes
 * definitions. The results are checked in the lists, in the errors collected by the prompter and
 * in the document that the OK button saves. The fixture keeps the application folder, the state
 * and the prompter alive for as long as the window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "configurator/editors/mapping_windows.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/list_items.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

namespace weaver {
namespace {

using testing::items;
using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

// Source address 3 differs from data page 0, so a mix-up of the two columns in the frame list
// would show. The byte count matters only with transport "Y".
std::string receiveFrame(const std::string& pgn, const std::string& transport = "N",
                         const std::string& numBytes = "") {
    return "<row DataPage=\"0\" PGN=\"" + pgn + "\" SourceAddress=\"3\" TransportProtocol=\"" +
           transport + "\" StartByte=\"1\" NumBytes=\"" + numBytes +
           "\" CancelData=\"N\" OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"\"/>";
}

// Gives an 8-byte frame whose data page is 1 and source address 0, the reverse of the order of
// size in the receive rows, so the columns can again be told apart.
std::string transmitFrame(const std::string& pgn) {
    return "<row Priority=\"6\" DataPage=\"1\" PGN=\"" + pgn +
           "\" SourceAddress=\"0\" NumByte=\"8\" OnRequest=\"N\" DataChange=\"Y\" OnTimer=\"N\" "
           "OnTimer_Time=\"1000\" Mnemonic=\"\"/>";
}

// A variant-4 project and one SDO server window, driven with the mouse and the keyboard.
class ServerSdoWindowTest : public ::testing::Test {
protected:
    TempDir appDir;
    ConfiguratorState state{variantRecord(4), appDir.path()};
    RecordingPrompter prompter;
    // Declared last so that it is destroyed first: the window is built on state and prompter,
    // which must outlive it.
    std::unique_ptr<MappingEditorWindow> window;

    void SetUp() override {
        state.startUp();
        // The folder has to exist before the project is selected, and a failure here ends the test
        // before its body runs.
        ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "P"),
                  NewProjectVerdict::Created);
        state.setProject("P");
    }
    // Call this before open(), so that the window finds the frames when it is shown.
    void writeReceiveFrames(const std::string& rows) {
        writeFile(state.files().document(DocumentId::J1939Receive),
                  "<ReceiveNMEA2000>" + rows + "</ReceiveNMEA2000>");
    }
    void writeTransmitFrames(const std::string& rows) {
        writeFile(state.files().document(DocumentId::J1939Transmit),
                  "<ReceiveNMEA2000>" + rows + "</ReceiveNMEA2000>");
    }
    template <typename Window>
    void open() {
        window = std::make_unique<Window>(state, prompter);
        showActive();
    }
    void showActive() {
        // Showing a window that is already visible does nothing in Qt, so it is hidden first to
        // get a fresh show each time.
        window->hide();
        window->show();
        QApplication::setActiveWindow(window.get());
        // Typed keys go to the active window, so the test waits here until the window system has
        // made it active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename Control>
    Control* control(const char* name) {
        auto* found = window->findChild<Control*>(name);
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* frames() { return control<QListWidget>("LB_J1939_Frames"); }
    QListWidget* entries() { return control<QListWidget>("LB_Server_SDOs"); }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    // Takes the byte's number from 1 to 4. The temporary name lives until the end of the whole
    // expression, so the pointer stays valid during the lookup.
    QComboBox* byteList(int byte) {
        return list(("CB_Byte" + std::to_string(byte) + "_SDO").c_str());
    }
    std::string document(DocumentId id) { return readFile(state.files().document(id)); }

    void clickItem(QListWidget* list, int row) { testing::clickListItem(*list, row); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    void type(const char* edit, const std::string& text) {
        testing::retypeEdit(*control<QLineEdit>(edit), QString::fromStdString(text));
    }
    void choose(QComboBox* list, int position) { testing::chooseWithKeys(*list, position); }
    // The frame is clicked before the typing because choosing a frame puts the entry choices back
    // to their defaults. Dimension and bytes are not set here, so a test sets them itself when
    // they matter.
    void create(int frame, const std::string& index, const std::string& subIndex) {
        clickItem(frames(), frame);
        type("E_Index_SDO", index);
        type("E_Sub_SDO", subIndex);
        click("Btn_Create");
    }
};

TEST_F(ServerSdoWindowTest, IndexSubIndexAndTheirPairAreCheckedInOrder) {
    writeReceiveFrames(receiveFrame("65262") + receiveFrame("61444"));
    open<TFDefine_Server_SDO_Read>();
    EXPECT_EQ(window->windowTitle(), "Define SDO Server in Read");
    EXPECT_EQ(window->size(), QSize(629, 572));
    // An item shows the data page, PGN and source address, separated by tabs.
    EXPECT_EQ(items(frames()), (QStringList{"0\t65262\t3", "0\t61444\t3"}));

    const QString index = "Error!! Index of SDO must be between 0x2000 and 0x5FFF";
    const QString subIndex = "Error!! SubIndex of SDO must be between 0 and 255";
    const QString inUse = "Error!! Index and SubIndex of SDO is already used";
    struct Case {
        int frame;
        const char* index;
        const char* subIndex;
        QString error;  // empty: stored
    };
    // The order matters, as all cases share one window. The first stores 0x2000/0, which 8192/0
    // later collides with from the other frame. 24575 is 0x5FFF, the highest index. 0x1FFF with
    // 256 breaks both range rules and must report the index, which is checked first.
    const Case cases[] = {
        {0, "0x2000", "0", ""},        {0, "0x1FFF", "0", index},   {0, "0x6000", "0", index},
        {0, "abc", "0", index},        {0, "0x1FFF", "256", index}, {0, "0x5FFF", "256", subIndex},
        {0, "0x5FFF", "-1", subIndex}, {0, "24575", "255", ""},     {1, "8192", "0", inUse},
        {1, "8192", "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + "/" + c.subIndex);
        // The prompter collects its messages, so they are cleared to leave just those of the
        // current case.
        prompter.errors.clear();
        create(c.frame, c.index, c.subIndex);
        EXPECT_EQ(prompter.errors, c.error.isEmpty() ? QStringList{} : QStringList{c.error});
    }
    clickItem(frames(), 0);
    // The frame lists only its own two definitions; 8192/1 was stored under the other frame.
    EXPECT_EQ(items(entries()),
              (QStringList{"Index : 0x2000; Sub : 0;", "Index : 24575; Sub : 255;"}));

    // Modify keeps its own pair but may not take another's.
    clickItem(entries(), 1);
    EXPECT_EQ(control<QLineEdit>("E_Index_SDO")->text(), "24575");
    // Position 0 is "None", so a list position equals the byte number, and 8 is the last byte of
    // this frame.
    choose(byteList(1), 8);
    click("Btn_Modify");
    prompter.errors.clear();
    clickItem(entries(), 1);
    type("E_Index_SDO", "0x2000");
    type("E_Sub_SDO", "0");
    click("Btn_Modify");
    // 0x2000/0 belongs to the entry above, so the change is refused and the list below still shows
    // 24575/255.
    EXPECT_EQ(prompter.errors, QStringList{inUse});
    EXPECT_EQ(items(entries()),
              (QStringList{"Index : 0x2000; Sub : 0;", "Index : 24575; Sub : 255;"}));
}

TEST_F(ServerSdoWindowTest, DimensionEnablesOnlyItsBytes) {
    writeReceiveFrames(receiveFrame("1", "Y", "12"));
    open<TFDefine_Server_SDO_Read>();
    clickItem(frames(), 0);
    QComboBox* dimension = list("CB_Dim_SDO");
    ASSERT_EQ(dimension->currentText(), "4 Bytes");
    // 12 bytes and the "None" item make 13.
    EXPECT_EQ(byteList(4)->count(), 13);
    // Chooses bytes 9 to 12, which exist only because this is a 12-byte multi-frame message.
    for (int byte = 1; byte <= 4; ++byte) choose(byteList(byte), byte + 8);

    // Describes the four lists in one value: the chosen text, with a minus in front when the list
    // is disabled.
    const auto enabledBytes = [&] {
        QStringList shown;
        for (int byte = 1; byte <= 4; ++byte) {
            shown << (byteList(byte)->isEnabled() ? "" : "-") + byteList(byte)->currentText();
        }
        return shown;
    };
    // The dimension list runs 4, 2, 1 bytes, so position 2 is one byte. The three lists no longer
    // needed are disabled and also lose their choice.
    choose(dimension, 2);
    EXPECT_EQ(dimension->currentText(), "1 Bytes");
    EXPECT_EQ(enabledBytes(), (QStringList{"Byte 9", "-None", "-None", "-None"}));
    choose(dimension, 1);
    // The second list is enabled again but stays at "None": its earlier choice, byte 10, is not
    // brought back.
    EXPECT_EQ(enabledBytes(), (QStringList{"Byte 9", "None", "-None", "-None"}));
    choose(byteList(2), 3);
    type("E_Index_SDO", "0x2100");
    type("E_Sub_SDO", "1");
    click("Btn_Create");
    choose(dimension, 0);
    // Going up to 4 bytes keeps the two choices that were still enabled and only opens the other
    // two.
    EXPECT_EQ(enabledBytes(), (QStringList{"Byte 9", "Byte 3", "None", "None"}));

    // A shown definition enables the bytes of its own dimension.
    clickItem(entries(), 0);
    EXPECT_EQ(dimension->currentText(), "2 Bytes");
    EXPECT_EQ(enabledBytes(), (QStringList{"Byte 9", "Byte 3", "-None", "-None"}));
    click("Btn_OK");
    // Dimension is saved as the list position, so 1 stands for two bytes. NrPdo counts frames from
    // 1, and the unused bytes are written as 0.
    EXPECT_EQ(document(DocumentId::CanopenServerSdoRead),
              "<DefineSDOServerRecJ1939><row NrPdo=\"1\" Index=\"0x2100\" SubIndex=\"1\" "
              "Dimension=\"1\" B1=\"9\" B2=\"3\" B3=\"0\" B4=\"0\"/></DefineSDOServerRecJ1939>"
              "<!--SW_VERSION = 1.100-->");
}

TEST_F(ServerSdoWindowTest, RowsNamingNoFrameAreDroppedAndBadNumbersReadAsZero) {
    writeReceiveFrames(receiveFrame("1") + receiveFrame("2"));
    // NrPdo counts from 1, so with two frames the rows with 0, 3 and "abc" name none and only the
    // second row is kept. Its Dimension "x" is no number and reads as 0, which is the 4-byte
    // choice; "0x2" reads as 2.
    writeFile(state.files().document(DocumentId::CanopenServerSdoRead),
              "<DefineSDOServerRecJ1939>"
              "<row NrPdo=\"0\" Index=\"0x2000\" SubIndex=\"0\" Dimension=\"0\" B1=\"1\" B2=\"2\" "
              "B3=\"3\" B4=\"4\"/>"
              "<row NrPdo=\"2\" Index=\"0x2001\" SubIndex=\"7\" Dimension=\"x\" B1=\"8\" B2=\"\" "
              "B3=\"1\" B4=\"0x2\"/>"
              "<row NrPdo=\"3\" Index=\"0x2002\" SubIndex=\"0\" Dimension=\"0\" B1=\"1\" B2=\"0\" "
              "B3=\"0\" B4=\"0\"/>"
              "<row NrPdo=\"abc\" Index=\"0x2003\" SubIndex=\"0\" Dimension=\"0\" B1=\"1\" "
              "B2=\"0\" B3=\"0\" B4=\"0\"/>"
              "</DefineSDOServerRecJ1939>");
    open<TFDefine_Server_SDO_Read>();
    // Neither the dropped rows nor the bad numbers bring up a message.
    EXPECT_EQ(prompter.shown(), 0) << prompter.errors.join("\n").toStdString();
    clickItem(frames(), 0);
    EXPECT_EQ(entries()->count(), 0);
    clickItem(frames(), 1);
    EXPECT_EQ(items(entries()), QStringList{"Index : 0x2001; Sub : 7;"});
    clickItem(entries(), 0);
    EXPECT_EQ(list("CB_Dim_SDO")->currentText(), "4 Bytes");
    EXPECT_EQ(byteList(2)->currentText(), "None");
    EXPECT_EQ(byteList(4)->currentText(), "Byte 2");

    click("Btn_OK");
    // Saving rewrites the numbers: "x" becomes 0 and "0x2" becomes 2. The index keeps its text,
    // and the dropped rows are gone from the document.
    EXPECT_EQ(document(DocumentId::CanopenServerSdoRead),
              "<DefineSDOServerRecJ1939><row NrPdo=\"2\" Index=\"0x2001\" SubIndex=\"7\" "
              "Dimension=\"0\" B1=\"8\" B2=\"0\" B3=\"1\" B4=\"2\"/></DefineSDOServerRecJ1939>"
              "<!--SW_VERSION = 1.100-->");
}

TEST_F(ServerSdoWindowTest, WriteWindowCopiesAndPastesTheSendChoiceWithTheRest) {
    writeTransmitFrames(transmitFrame("61444") + transmitFrame("65226"));
    open<TFDefine_Server_SDO_Write>();
    EXPECT_EQ(window->windowTitle(), "Define SDO Server in Write");
    // The frames have a priority too, but the list leaves it out.
    EXPECT_EQ(items(frames()), (QStringList{"1\t61444\t0", "1\t65226\t0"}));
    QComboBox* send = list("CB_SDO_Send_on_Write");
    QComboBox* dimension = list("CB_Dim_SDO");

    clickItem(frames(), 0);
    // The frame has 8 bytes, and "None" is the ninth item.
    EXPECT_EQ(byteList(1)->count(), 9);
    type("E_Index_SDO", "0x3000");
    type("E_Sub_SDO", "2");
    choose(dimension, 1);
    choose(byteList(1), 5);
    choose(byteList(2), 6);
    choose(send, 1);
    click("Btn_Create");
    clickItem(entries(), 0);
    click("Btn_Copy");

    clickItem(frames(), 1);
    // Choosing another frame has reset the fields, so the values seen after Paste can only come
    // from the clipboard.
    EXPECT_EQ(send->currentText(), "False");
    EXPECT_EQ(dimension->currentText(), "4 Bytes");
    click("Btn_Paste");
    EXPECT_EQ(control<QLineEdit>("E_Index_SDO")->text(), "0x3000");
    EXPECT_EQ(send->currentText(), "True");
    EXPECT_EQ(dimension->currentText(), "2 Bytes");
    // Paste has to enable the byte lists by the pasted dimension as well: with 2 bytes the third
    // stays disabled.
    EXPECT_FALSE(byteList(3)->isEnabled());
    // Paste only fills the fields, and Create stores them. The first try fails because the pasted
    // pair still belongs to the other frame.
    click("Btn_Create");
    EXPECT_EQ(prompter.errors, QStringList{"Error!! Index and SubIndex of SDO is already used"});
    type("E_Sub_SDO", "3");
    click("Btn_Create");
    // Still the single error from before, so the new sub-index was accepted.
    EXPECT_EQ(prompter.errors.size(), 1);

    click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(document(DocumentId::CanopenServerSdoWrite),
              "<DefineSDOServerTraJ1939>"
              "<row NrPdo=\"1\" Index=\"0x3000\" SubIndex=\"2\" Dimension=\"1\" B1=\"5\" "
              "B2=\"6\" B3=\"0\" B4=\"0\" Send_SDO=\"1\"/>"
              "<row NrPdo=\"2\" Index=\"0x3000\" SubIndex=\"3\" Dimension=\"1\" B1=\"5\" "
              "B2=\"6\" B3=\"0\" B4=\"0\" Send_SDO=\"1\"/>"
              "</DefineSDOServerTraJ1939><!--SW_VERSION = 1.100-->");

    // Shows the window again after OK has closed it, to check that the definition and its send
    // choice survive the save.
    showActive();
    clickItem(frames(), 1);
    clickItem(entries(), 0);
    EXPECT_EQ(send->currentText(), "True");
    EXPECT_EQ(control<QLineEdit>("E_Sub_SDO")->text(), "3");
}

}  // namespace
}  // namespace weaver
