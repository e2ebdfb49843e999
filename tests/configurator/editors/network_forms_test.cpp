/*
 * Runs the settings windows of several variants on a fresh project, entering values with simulated
 * keys and clicks, and then looks at the recorded prompts, the widgets' positions or the saved
 * document. NetworkForm does the set-up, and the string helpers build the expected XML, in which
 * the order of elements counts. A form has to be shown before it is used, because showing reads
 * the document and lays the boxes out for the stored board type. OK then either reports the first
 * failing check and leaves the window open, or writes the document and closes it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "configurator/editors/par_gen_window.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

// The settings window of one variant on a new project, driven with keys and clicks.
class NetworkForm {
public:
    explicit NetworkForm(int variant) : state(variantRecord(variant), folder.path()) {
        state.startUp();
        // Google Test's ASSERT macros cannot be used in a constructor, so a failure here is
        // recorded and the set-up goes on.
        EXPECT_EQ(createProjectFolder(state.workspace.projectsDir, "Plant"),
                  NewProjectVerdict::Created);
        state.setProject("Plant");
        // `variant` must be one that has a settings form, as the result of parGenForm is
        // dereferenced right away.
        window = std::make_unique<TFParGen>(state, prompter, *parGenForm(variantRecord(variant)));
    }

    template <typename T>
    T* find(const std::string& name) {
        // findChild matches the class as well as the object name, so the right name with the wrong
        // T also gives null. The failure is recorded with the name before the pointer is handed
        // back, so the log tells which control was meant.
        T* widget = window->findChild<T*>(qt(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const std::string& name) { return find<QLineEdit>(name); }
    QWidget* widget(const std::string& name) { return find<QWidget>(name); }
    QGroupBox* box(const std::string& name) { return find<QGroupBox>(name); }

    // Replaces the text with key presses, so the field's own key handling takes part as it does
    // for a user. Selecting all and deleting comes first, which also lets an empty `text` clear
    // the field.
    void type(const std::string& name, const std::string& text) {
        QLineEdit* field = edit(name);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, qt(text));
    }
    // Space toggles the box, so this ticks it only if it was unticked, as the boxes used here are
    // on a new project.
    void tick(const std::string& name) { QTest::keyClick(find<QCheckBox>(name), Qt::Key_Space); }
    // Goes to the first item and then steps down, so the result does not depend on the item shown
    // before: index 1 is Home and one Down. The check at the end catches a list that is too short.
    void choose(const std::string& name, int index) {
        QComboBox* list = find<QComboBox>(name);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentIndex(), index) << name;
    }
    void chooseBoard(int boardType) { choose("CB_Select_Device", boardType); }
    void press(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    std::filesystem::path file() { return state.files().document(DocumentId::ParGen); }
    // A box's bottom edge in the window, as the layout rules count it.
    int bottom(const std::string& name) { return box(name)->geometry().bottom() + 1; }

    // The order of these members matters: the state is constructed from the folder's path and the
    // window from the state and the prompter. Destruction runs backwards, so the window goes first
    // and the temporary folder last.
    TempDir folder;
    ConfiguratorState state;
    RecordingPrompter prompter;
    std::unique_ptr<TFParGen> window;
};

std::string element(const std::string& name, const std::string& value) {
    // The value goes in without escaping, so it must not contain characters such as < or &.
    return "<" + name + ">" + value + "</" + name + ">";
}

std::string elements(std::initializer_list<std::pair<std::string, std::string>> values) {
    std::string text;
    for (const auto& [name, value] : values) text += element(name, value);
    return text;
}

// Four octets "<stem>1" to "<stem>4".
std::string octets(const std::string& stem, std::array<const char*, 4> values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += element(stem + std::to_string(i + 1), values[i]);
    }
    return text;
}

// IP 192.168.0.10, mask 255.255.255.0, gateway unticked 192.168.0.1.
std::string defaultAddress(const std::string& ip, const std::string& mask,
                           const std::string& gatewayOn, const std::string& gateway) {
    // This is the order in which the four parts are saved. The gateway's octets are written
    // although the gateway is unticked.
    return octets(ip, {"192", "168", "0", "10"}) + octets(mask, {"255", "255", "255", "0"}) +
           element(gatewayOn, "0") + octets(gateway, {"192", "168", "0", "1"});
}

std::string document(const std::string& children, const std::string& comment) {
    // There are no line breaks or indents, because the result is compared with the file's whole
    // text.
    return "<Par_Gen>" + children + "</Par_Gen><!--" + comment + "-->";
}

// The elements that variants 2, 3 and 10 begin with. Variant 1 has J1939_ModReg_TO in the middle
// of them and therefore spells out its own list.
const std::string kBasicJ1939 = elements({{"J1939_BAUDRATE", "5"},
                                          {"J1939_TIMEOUT", "0"},
                                          {"J1939_PEER_TO_PEER", "0"},
                                          {"J1939_Device_ID", "1"}});

// Comparing the whole text makes a missing, additional or moved element fail. Fields that the
// window hides are written too: on board type 0 variants 7 and 9 do not show the device ID, yet
// J1939_Device_ID is saved as 1.
TEST(NetworkForms, OkOnANewProjectWritesEveryElementWithItsDefaultInOrder) {
    // The lists are kept apart because variants name and preset the same field differently: the
    // gateway octets are GA1 to GA4 in variant 7 and GAT1 to GAT4 in variant 9, and TimeOut_FECA
    // starts at 0 in one and at 50 in the other.
    const std::pair<int, std::string> cases[] = {
        {1, document(elements({{"J1939_BAUDRATE", "5"},
                               {"J1939_TIMEOUT", "0"},
                               {"J1939_ModReg_TO", "0"},
                               {"J1939_PEER_TO_PEER", "0"},
                               {"J1939_Device_ID", "1"}}) +
                         defaultAddress("MODBUS_TCP_SLAVE_IP", "MODBUS_TCP_SLAVE_SM",
                                        "MODBUS_TCP_SLAVE_EN_GAT", "MODBUS_TCP_SLAVE_GAT") +
                         element("MODBUS_TCP_SLAVE_Port", "502"),
                     "SW_VERSION = 1.001")},
        {2, document(kBasicJ1939 + element("J1939_Send_DM1", "0") +
                         defaultAddress("MODBUS_TCP_MASTER_IP", "MODBUS_TCP_MASTER_SM",
                                        "MODBUS_TCP_MASTER_EN_GAT", "MODBUS_TCP_MASTER_GAT") +
                         elements({{"MODBUS_TCP_MASTER_Port", "502"},
                                   {"MODBUS_TCP_MASTER_TimeOut", "1000"},
                                   {"MODBUS_TCP_MASTER_CyclicDelay", "100"}}),
                     "SW_VERSION = 1.201")},
        {3, document(kBasicJ1939 +
                         defaultAddress("ETHERNET_IP", "ETHERNET_SM", "ETHERNET_EN_GAT",
                                        "ETHERNET_GAT") +
                         element("ETHERNET_Port", "502"),
                     "SW_VERSION = 1.100")},
        {10, document(kBasicJ1939 + element("CAN_Baudrate", "9") +
                          defaultAddress("ETHERNET_IP", "ETHERNET_SM", "ETHERNET_EN_GAT",
                                         "ETHERNET_GAT"),
                      "SW_VERSION = 1.000")},
        {7, document(elements({{"Device_Type", "0"},
                               {"BaudRateCAN", "5"},
                               {"CANType", "1"},
                               {"TimeOut_Data", "0"},
                               {"TO_ModReg", "0"},
                               {"Peer_to_Peer", "0"},
                               {"Filter_FECA", "0"},
                               {"TimeOut_FECA", "0"},
                               {"En_Rem_Req", "0"},
                               {"Pri_Des", "0"},
                               {"PGN1", "0"},
                               {"PGN2", "0"},
                               {"SA", "0"},
                               {"Enable_SFE", "0"},
                               {"Deley_FE", "100"},
                               {"J1939_Device_ID", "1"}}) +
                         defaultAddress("IP", "SN", "Enable_GAT", "GA") +
                         elements({{"PORT", "502"},
                                   {"Write_J1939", "0"},
                                   {"Enable_FUN", "0"},
                                   {"WMR_in_Read", "0"}}),
                     "SW_VERSION = 3.106")},
        {9, document(elements({{"Device_Type", "0"},
                               {"BaudRateCAN", "5"},
                               {"CANType", "1"},
                               {"TimeOut_Data", "0"},
                               {"Peer_to_Peer", "0"},
                               {"Filter_FECA", "0"},
                               {"TimeOut_FECA", "50"},
                               {"J1939_Device_ID", "1"}}) +
                         defaultAddress("IP", "SN", "Enable_GAT", "GAT") +
                         elements({{"PORT", "502"}, {"Protocol", "1"}}),
                     "SW_VERSION = 2.000")},
    };
    for (const auto& [variant, expected] : cases) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        NetworkForm form(variant);
        form.window->show();
        form.press("Btn_OK");
        EXPECT_EQ(form.prompter.shown(), 0) << form.prompter.errors.join("\n");
        EXPECT_FALSE(form.window->isVisible());
        EXPECT_EQ(readFile(form.file()), expected);
    }
}

// Entries typed into the window, then OK: the first failing check's message, or the document
// saved with the entries as typed.
TEST(NetworkForms, OkChecksTheShownFieldsInOrderOrSavesTheEntries) {
    using Entries = std::function<void(NetworkForm&)>;
    // `entries` runs on a window that is already shown, and `message` is a text number for
    // ConfiguratorState::text, so a case does not depend on the wording.
    struct Case {
        const char* what;
        int variant;
        Entries entries;
        std::optional<int> message;  // nothing: saved
        std::string saved = {};      // a part of the saved document
    };
    // Where a case fills several bad fields, it types the one checked first last, so the message
    // proves the order of the checks and not the order of typing. In variant 1 the mask is typed
    // before the IP address, and the message is still the address's 216. Variant 9 has two port
    // checks in a row: "x" fails the first with 777, while 10000 passes it and fails the second
    // with 778.
    const Case cases[] = {
        {"9: board 0 limits the time-out to 255", 9,
         [](NetworkForm& f) { f.type("E_TO_J1939", "256"); }, 761},
        {"9: board 1 limits it to 100000", 9,
         [](NetworkForm& f) {
             f.chooseBoard(1);
             f.type("E_TO_J1939", "256");
         },
         std::nullopt, element("TimeOut_Data", "256")},
        {"9: board 1 time-out 100001", 9,
         [](NetworkForm& f) {
             f.chooseBoard(1);
             f.type("E_TO_J1939", "100001");
         },
         762},
        {"9: Filter FECA time checked on board 0, ticked or not", 9,
         [](NetworkForm& f) { f.type("E_J1939_FilterFECA", "1001"); }, 763},
        {"9: Filter FECA time hidden on board 1", 9,
         [](NetworkForm& f) {
             // Entered while board type 0 still shows the field. After the change to board type 1
             // the value is no longer checked but is saved, where board type 0 would answer with
             // message 763.
             f.type("E_J1939_FilterFECA", "1001");
             f.chooseBoard(1);
         },
         std::nullopt, element("TimeOut_FECA", "1001")},
        {"9: device ID hidden on board 0", 9,
         [](NetworkForm& f) {
             // The device ID is shown on board type 1 only, so it is typed there before going
             // back. With the field hidden again, 240 is saved, although board type 1 refuses it
             // with message 764.
             f.chooseBoard(1);
             f.type("E_J1939_DevID", "240");
             f.chooseBoard(0);
         },
         std::nullopt, element("J1939_Device_ID", "240")},
        {"9: device ID on board 1", 9,
         [](NetworkForm& f) {
             f.chooseBoard(1);
             f.type("E_J1939_DevID", "240");
         },
         764},
        {"9: mask octet", 9, [](NetworkForm& f) { f.type("E_ETH_SM4", "256"); }, 772},
        {"9: gateway ticked on board 1", 9,
         [](NetworkForm& f) {
             // The gateway row appears with board type 1, so the board has to be chosen before the
             // gateway can be ticked.
             f.chooseBoard(1);
             f.tick("CB_ETH_EN_GAT");
             f.type("E_ETH_GAT1", "256");
         },
         773},
        {"9: port 10000 although within 0 to 65535", 9,
         [](NetworkForm& f) { f.type("E_ETH_PORT", "10000"); }, 778},
        {"9: port range before 10000", 9, [](NetworkForm& f) { f.type("E_ETH_PORT", "x"); }, 777},
        {"1: gateway unticked, octets 300 saved", 1,
         [](NetworkForm& f) { f.type("E_GAT1", "300"); }, std::nullopt,
         element("MODBUS_TCP_SLAVE_GAT1", "300")},
        {"1: gateway ticked, octets 300", 1,
         [](NetworkForm& f) {
             // The octets can be filled while the gateway is unticked. The tick that follows is
             // what brings them under the check, and without it 300 would be saved as in the case
             // before.
             f.type("E_GAT3", "300");
             f.tick("CB_ModTCPs_EN_GAT");
         },
         223},
        {"1: time-out register", 1, [](NetworkForm& f) { f.type("E_J1939_ModReg_TO", "65536"); },
         59},
        {"1: device ID before the address", 1,
         [](NetworkForm& f) {
             f.type("E_IP1", "256");
             f.type("E_J1939_DevID", "240");
         },
         370},
        {"1: IP before mask", 1,
         [](NetworkForm& f) {
             f.type("E_SM1", "-1");
             f.type("E_IP4", "256");
         },
         216},
        {"1: port", 1, [](NetworkForm& f) { f.type("E_PORT", "65536"); }, 225},
        {"2: device ID unchecked", 2, [](NetworkForm& f) { f.type("E_J1939_DevID", "999"); },
         std::nullopt, element("J1939_Device_ID", "999")},
        {"2: time-out", 2, [](NetworkForm& f) { f.type("E_TO_J1939", "100001"); }, 58},
        {"2: mask octet", 2, [](NetworkForm& f) { f.type("E_MTCPM_SM2", "x"); }, 239},
        {"2: port before time-out and delay", 2,
         [](NetworkForm& f) {
             f.type("E_CD_Modbus_TCP_Master", "10001");
             f.type("E_TO_Modbus_TCP_Master", "100001");
             f.type("E_MTCPM_PORT", "65536");
         },
         246},
        {"2: master time-out", 2,
         [](NetworkForm& f) { f.type("E_TO_Modbus_TCP_Master", "100001"); }, 247},
        {"2: cyclic delay", 2, [](NetworkForm& f) { f.type("E_CD_Modbus_TCP_Master", "10001"); },
         248},
        {"3: IP octet", 3, [](NetworkForm& f) { f.type("E_ETH_IP1", "256"); }, 357},
        {"3: port", 3, [](NetworkForm& f) { f.type("E_ETH_PORT", "65536"); }, 369},
        {"10: gateway ticked", 10,
         [](NetworkForm& f) {
             // Once the gateway is ticked, a blank octet is refused just as one above 255 is.
             f.tick("CB_ETH_EN_GAT");
             f.type("E_ETH_GAT4", "");
         },
         368},
        {"10: device ID", 10, [](NetworkForm& f) { f.type("E_J1939_DevID", "240"); }, 370},
        {"7: anything is saved as typed", 7,
         [](NetworkForm& f) {
             // The expected text runs without a gap from TimeOut_Data to PGN1, so it also shows
             // that the untouched fields between the typed ones keep their defaults.
             f.type("E_TO_J1939", "abc");
             f.type("E_IP1", "300");
             f.type("E_PORT", "");
             f.tick("CB_En_Remote_Req_J1939");
             f.type("E_J1939_RTR_PGN1", "-5");
         },
         std::nullopt,
         element("TimeOut_Data", "abc") + element("TO_ModReg", "0") + element("Peer_to_Peer", "0") +
             element("Filter_FECA", "0") + element("TimeOut_FECA", "0") +
             element("En_Rem_Req", "1") + element("Pri_Des", "0") + element("PGN1", "-5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkForm form(c.variant);
        form.window->show();
        c.entries(form);
        form.press("Btn_OK");
        if (c.message) {
            // Comparing the whole list shows that checking stops at the first failure: a case with
            // two or three bad fields still gives a single message.
            EXPECT_EQ(form.prompter.errors, QStringList{qt(form.state.text(*c.message))});
            EXPECT_TRUE(form.window->isVisible());
            // The project is new and has no such document yet, so a file found here could only
            // come from the refused OK.
            EXPECT_FALSE(std::filesystem::exists(form.file()));
        } else {
            EXPECT_EQ(form.prompter.shown(), 0) << form.prompter.errors.join("\n");
            EXPECT_FALSE(form.window->isVisible());
            EXPECT_NE(readFile(form.file()).find(c.saved), std::string::npos)
                << readFile(form.file());
        }
    }
}

// What each board type shows, and where: hidden rows close up, boxes follow each other and the
// window follows the last box.
TEST(NetworkForms, TheBoardTypeListLaysTheBoxesOutAgainAndCountsAsAChange) {
    struct Shown {
        const char* control;
        bool onBoard0;
        bool onBoard1;
    };
    // Board type 1 takes away the remote request rows, the send frame row and three boxes of the
    // slave group, and brings in the device ID. The other controls stay on both.
    const std::vector<Shown> variant7 = {
        {"E_J1939_ModReg_TO", true, true},
        {"CB_En_Remote_Req_J1939", true, false},
        {"E_J1939_RTR_Pri_Dest", true, false},
        {"E_J1939_RTR_PGN1", true, false},
        {"E_J1939_RTR_PGN2", true, false},
        {"E_J1939_RTR_SA", true, false},
        {"CB_J1939_FilterFECA", true, true},
        {"E_J1939_FilterFECA", true, true},
        {"CB_J1939_SendFrame", true, false},
        {"E_J1939_SendFrame", true, false},
        {"E_J1939_DevID", false, true},
        {"E_PORT", true, true},
        {"CB_ModTCPs_EnWriteOnReq", true, false},
        {"CB_ModTCPs_EnFunStatus", true, false},
        {"CB_ModTCPs_WriteModRegInRead", true, false},
    };
    // Board type 1 trades the Filter FECA and protocol rows for the device ID and the gateway row,
    // so both boxes end in a different control after the change.
    const std::vector<Shown> variant9 = {
        {"CB_En_Peer_J1939", true, true},
        {"CB_J1939_FilterFECA", true, false},
        {"E_J1939_FilterFECA", true, false},
        {"E_J1939_DevID", false, true},
        {"E_ETH_SM4", true, true},
        {"CB_ETH_EN_GAT", false, true},
        {"E_ETH_GAT1", false, true},
        {"E_ETH_PORT", true, true},
        {"CB_Ethernet_Protocol", true, false},
    };
    struct Case {
        int variant;
        std::vector<Shown> shown;
        const char* lowerBox;
        // Board type 0, then 1: the last shown control of the J1939 box and of the lower box.
        std::array<std::pair<const char*, const char*>, 2> lastControls;
        std::array<int, 2> lowerBoxHeight;  // 0: its last shown control's bottom plus 15
    };
    // Variant 7's lower box has the fixed heights 325 and 224, so its last control is not needed
    // and stays nullptr. Variant 9's lower box is measured instead, so its heights are 0 and its
    // last controls have to be named.
    const Case cases[] = {
        {7,
         variant7,
         "GB_Modbus_TCP_Slave",
         {{{"E_J1939_SendFrame", nullptr}, {"E_J1939_FilterFECA", nullptr}}},
         {325, 224}},
        {9,
         variant9,
         "GB_Ethernet",
         {{{"E_J1939_FilterFECA", "CB_Ethernet_Protocol"}, {"E_J1939_DevID", "E_ETH_PORT"}}},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant));
        NetworkForm form(c.variant);
        form.window->show();
        // Both board types are tried in one window, so the second pass tests laying out again over
        // the first layout and not a fresh start.
        for (int board : {0, 1}) {
            SCOPED_TRACE("board type " + std::to_string(board));
            if (board == 1) {
                // Showing the window and laying it out must not count as a change, or Cancel would
                // ask about edits that nobody made.
                EXPECT_FALSE(form.window->Is_Change());
                form.chooseBoard(1);
                EXPECT_TRUE(form.window->Is_Change());
            }
            for (const Shown& shown : c.shown) {
                // isVisible() also needs the parents to be visible, so this holds only for a shown
                // window with its boxes expanded.
                EXPECT_EQ(form.widget(shown.control)->isVisible(),
                          board == 0 ? shown.onBoard0 : shown.onBoard1)
                    << shown.control;
            }
            const auto [lastJ1939, lastLower] = c.lastControls[board];
            // The box ends 15 pixels below its last shown control, and the 1 turns QRect::bottom()
            // into the edge. A control that ends at 200 gives a box height of 215.
            EXPECT_EQ(form.box("GB_J1939")->height(),
                      form.widget(lastJ1939)->geometry().bottom() + 1 + 15);
            // Neighbouring boxes are 6 pixels apart, so the lower box moves whenever the height of
            // the one above changes.
            EXPECT_EQ(form.box("GB_J1939")->y(), form.bottom("GB_select_Device") + 6);
            EXPECT_EQ(form.box(c.lowerBox)->y(), form.bottom("GB_J1939") + 6);
            EXPECT_EQ(form.box(c.lowerBox)->height(),
                      c.lowerBoxHeight[board] > 0
                          ? c.lowerBoxHeight[board]
                          : form.widget(lastLower)->geometry().bottom() + 1 + 15);
            // The window keeps 54 pixels below the last box, and the OK button stands 13 pixels
            // into that strip, so both follow the box.
            EXPECT_EQ(form.window->height(), form.bottom(c.lowerBox) + 54);
            EXPECT_EQ(form.find<QPushButton>("Btn_OK")->y(), form.bottom(c.lowerBox) + 13);
        }
        // The board change counts as unsaved, so Cancel asks first. The queued answer declines,
        // which keeps the window open.
        form.prompter.answers = {false};
        form.press("Btn_Cancel");
        EXPECT_EQ(form.prompter.questions, QStringList{qt(form.state.text(57))});
        EXPECT_TRUE(form.window->isVisible());
    }
}

TEST(NetworkForms, HiddenRowsCloseUpUnderTheRowsAbove) {
    NetworkForm form(7);
    form.window->show();
    // The distance between rows is measured and not written down, so the checks below count in
    // rows and survive a change of row height.
    const int pitch = form.widget("E_TO_J1939")->y() - form.widget("CB_Baud_J1939")->y();
    const int peer = form.widget("CB_En_Peer_J1939")->y();
    EXPECT_EQ(form.widget("CB_J1939_FilterFECA")->y(), peer + 5 * pitch) << "below the RTR rows";
    EXPECT_EQ(form.widget("E_J1939_SendFrame")->y(), peer + 6 * pitch);
    // With the remote request rows gone, the device ID takes the row right under peer-to-peer and
    // the Filter FECA row moves up from five rows below it to two.
    form.chooseBoard(1);
    EXPECT_EQ(form.widget("E_J1939_DevID")->y(), peer + pitch);
    EXPECT_EQ(form.widget("E_J1939_FilterFECA")->y(), peer + 2 * pitch);

    // Rows close up without a board change too: variant 3 has no register time-out row, so its
    // first layout already has to fill that place.
    NetworkForm three(3);
    three.window->show();
    EXPECT_EQ(three.widget("CB_En_Peer_J1939")->geometry().topLeft(), QPoint(16, 92))
        << "in the row that Modbus Reg. TimeOut leaves";
}

// A new layout must not open a box that the user collapsed. Expanding it later has to use the
// current board type: the box was 325 high when collapsed on board type 0 and opens at 224 on
// board type 1.
TEST(NetworkForms, ACollapsedBoxStaysCollapsedAcrossABoardChangeAndExpandsForTheNewBoard) {
    NetworkForm form(7);
    form.window->show();
    QGroupBox* slave = form.box("GB_Modbus_TCP_Slave");
    QTest::mouseClick(slave->findChild<QToolButton*>("Btn_GB_Collapse"), Qt::LeftButton);
    form.chooseBoard(1);
    // 26 is the height of a collapsed box. The board change sets a height for the expanded box,
    // which must not be applied yet.
    EXPECT_EQ(slave->height(), 26);
    EXPECT_FALSE(form.widget("E_IP1")->isVisible());
    // The window follows the collapsed height, so no empty room is left under the box.
    EXPECT_EQ(form.window->height(), form.bottom("GB_Modbus_TCP_Slave") + 54);
    QTest::mouseClick(slave->findChild<QToolButton*>("Btn_GB_Expande"), Qt::LeftButton);
    EXPECT_EQ(slave->height(), 224);
    EXPECT_TRUE(form.widget("E_IP1")->isVisible());
    // Expanding shows the box's controls again, but not the ones that the board type hides.
    EXPECT_FALSE(form.widget("CB_ModTCPs_EnWriteOnReq")->isVisible());
}

// The board type comes from the document at each showing; what the board type hides is written
// as it was read.
TEST(NetworkForms, ShowingLaysOutTheStoredBoardTypeAndOkWritesTheHiddenFieldsToo) {
    NetworkForm form(7);
    // The document is incomplete, and Pri_Des stands before En_Rem_Req. Saving puts the elements
    // into the window's order and adds defaults for missing ones, such as BaudRateCAN 5. The
    // CANType of 5 is not kept: 1 is written.
    writeFile(form.file(), document(elements({{"Device_Type", "1"},
                                              {"Pri_Des", "77"},
                                              {"En_Rem_Req", "1"},
                                              {"CANType", "5"},
                                              {"Write_J1939", "1"}}),
                                    "SW_VERSION = 3.106"));
    form.window->show();
    EXPECT_TRUE(form.widget("E_J1939_DevID")->isVisible());
    EXPECT_FALSE(form.widget("E_J1939_RTR_Pri_Dest")->isVisible());
    EXPECT_EQ(form.box("GB_Modbus_TCP_Slave")->height(), 224);
    // Taking the board type from the document lays the boxes out again as a choice in the list
    // does, but it is not a change by the user.
    EXPECT_FALSE(form.window->Is_Change());
    form.press("Btn_OK");
    const std::string saved = readFile(form.file());
    for (const std::string& part :
         {element("Device_Type", "1") + element("BaudRateCAN", "5") + element("CANType", "1"),
          element("En_Rem_Req", "1") + element("Pri_Des", "77"), element("Write_J1939", "1")}) {
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in " << saved;
    }

    // A board type outside the list leaves it without a choice, laid out as the first board.
    writeFile(form.file(), document(element("Device_Type", "7"), "SW_VERSION = 3.106"));
    // OK has closed the window, so this is a new showing and reads the document just written.
    form.window->show();
    EXPECT_EQ(form.find<QComboBox>("CB_Select_Device")->currentIndex(), -1);
    EXPECT_TRUE(form.widget("E_J1939_RTR_Pri_Dest")->isVisible());
    EXPECT_FALSE(form.widget("E_J1939_DevID")->isVisible());
    // With no item chosen the index is -1 and would go into the document as the board type, so OK
    // asks before saving. The queued answer declines.
    form.prompter.answers = {false};
    form.press("Btn_OK");
    EXPECT_EQ(form.prompter.questions,
              QStringList{"These lists show no choice and would be saved as -1: Select Device. "
                          "Save anyway?"});
}

// A dot moves on as it would when typing a whole address, from the IP address to the mask and on
// to the gateway. The chain ends at the last octet that is shown: E_GAT4 for variant 1, and
// E_ETH_SM4 for variant 9.
TEST(NetworkForms, DotInAnOctetMovesToTheNextOctetOfItsBoxAndIsNeverTyped) {
    struct Case {
        int variant;
        const char* from;
        const char* to;  // nullptr: the focus stays
    };
    const Case cases[] = {
        {1, "E_IP1", "E_IP2"},
        {1, "E_IP4", "E_SM1"},
        {1, "E_SM4", "E_GAT1"},
        {1, "E_GAT4", nullptr},
        {2, "E_MTCPM_IP4", "E_MTCPM_SM1"},
        {10, "E_ETH_SM4", "E_ETH_GAT1"},
        {9, "E_ETH_SM4", nullptr},  // board type 0 hides the gateway row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " of variant " + std::to_string(c.variant));
        NetworkForm form(c.variant);
        form.window->show();
        QLineEdit* from = form.edit(c.from);
        // The octets are filled by default, E_IP1 with 192 for example, so an unchanged text shows
        // that the dot was swallowed.
        const QString before = from->text();
        // The focus has to start in this octet, otherwise the cases that expect it to stay would
        // have nothing to compare with.
        from->setFocus();
        QTest::keyClick(from, '.');
        EXPECT_EQ(from->text(), before);
        // The window's focusWidget() names the child that last took the focus, even if the desktop
        // has not made the window active.
        EXPECT_EQ(form.window->focusWidget(), c.to ? form.edit(c.to) : from);
    }

    NetworkForm form(1);
    form.window->show();
    QTest::keyClick(form.edit("E_PORT"), '.');
    EXPECT_EQ(form.edit("E_PORT")->text(), "502.") << "other edits take the dot";
}

}  // namespace
}  // namespace weaver
