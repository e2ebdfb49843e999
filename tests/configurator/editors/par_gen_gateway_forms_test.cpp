/*
 * Runs the real settings window for five gateway variants and compares the file it saves, its box
 * layout and the link between check boxes and edits. A helper object sets up a temporary project
 * and builds the window on it; showing the window loads the settings, and pressing OK checks and
 * saves them. Expected files are put together from ordered element lists, so element order and the
 * version comment count as much as the values. Messages go to a recording prompter, where the
 * tests read them back.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <utility>
#include <vector>

#include "configurator/editors/par_gen_window.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

using Elements = std::vector<std::pair<const char*, const char*>>;

// A settings document as the window writes it: no declaration, no indentation, the comment after
// the root.
std::string document(const Elements& elements, const char* version) {
    // Values go in unescaped, so the lists may hold only text that needs no XML escaping.
    std::string text = "<Par_Gen>";
    for (const auto& [name, value] : elements) {
        text += std::string("<") + name + ">" + value + "</" + name + ">";
    }
    return text + "</Par_Gen><!--SW_VERSION = " + version + "-->";
}

// One variant's settings window on a new project.
class GatewaySettings {
public:
    // The body runs after all members are built, so the window already exists when the project is
    // chosen. That works because the window reads its settings when it is shown, not when it is
    // constructed.
    explicit GatewaySettings(int variant) : state(variantRecord(variant), folder.path()) {
        state.startUp();
        EXPECT_EQ(createProjectFolder(state.workspace.projectsDir, "Plant"),
                  NewProjectVerdict::Created);
        state.setProject("Plant");
    }

    template <typename T>
    T* find(const char* name) {
        T* widget = window.findChild<T*>(name);
        // Reports a wrong object name with the name itself; the caller still gets the null
        // pointer, so a crash right after this message points to a renamed widget.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void pressOk() { QTest::mouseClick(find<QPushButton>("Btn_OK"), Qt::LeftButton); }
    std::filesystem::path file() { return state.files().document(DocumentId::ParGen); }

    // Declaration order matters here: state takes the folder's path, and the window refers to
    // state and prompter. Members are destroyed in reverse, so the window goes first and the
    // folder last.
    TempDir folder;
    ConfiguratorState state;
    RecordingPrompter prompter;
    TFParGen window{state, prompter, *parGenForm(state.record)};
};

// What a variant must produce when OK is pressed on an untouched new project: the complete file
// text and the stacked group boxes.
struct NewProject {
    int variant;
    std::string document;
    std::vector<std::pair<const char*, int>> boxes;  // top to bottom, with their heights
};

// Elements shared by variants 4, 5 and 6, which begin with them in this order. Variants 8 and 1006
// list their own.
const Elements kJ1939Device = {{"J1939_BAUDRATE", "5"},
                               {"J1939_TIMEOUT", "0"},
                               {"J1939_PEER_TO_PEER", "0"},
                               {"J1939_Device_ID", "1"}};

// Takes the first list by value, so appending leaves the shared constant unchanged for the next
// case.
Elements with(Elements first, const Elements& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The J1939 box of these converters has no "Modbus Reg. TimeOut": peer to peer takes its row.
constexpr int kJ1939FourRows = 24 + 3 * 34 + 21 + 15;

// The whole file is compared as one string, so a swapped element, a changed default or another
// version number fails the case.
TEST(GatewaySettingsWindow, OkOnANewProjectWritesTheElementsInOrderWithTheirDefaults) {
    const NewProject cases[] = {
        {4,
         document(with(kJ1939Device, {{"CANopen_ID", "5"},
                                      {"CANopen_Baud", "8"},
                                      {"CANopen_Set_Operational", "0"},
                                      {"CANopen_Net_Operational", "0"},
                                      {"CANopen_Delay", "10"},
                                      {"CANopen_En_SDO_Client", "0"},
                                      {"CANopen_SDO_Client_TimeOut", "10000"},
                                      {"CANopen_En_NodeGuard", "0"},
                                      {"CANopen_NG_Send_Frames", "0"},
                                      {"CANopen_NG_Time_Send_Frames", "1000"}}),
                  "1.100"),
         {{"GB_J1939", kJ1939FourRows}, {"GB_CANopen", 329}}},
        {5,
         document(with(kJ1939Device, {{"MODBUS_MASTER_BAUDRATE", "7"},
                                      {"MODBUS_MASTER_PARITY", "0"},
                                      {"MODBUS_MASTER_STOPBITS", "0"},
                                      {"MODBUS_MASTER_TimeOut", "1000"},
                                      {"MODBUS_MASTER_CyclicDelay", "100"}}),
                  "1.300"),
         {{"GB_J1939", kJ1939FourRows}, {"GB_Modbus_Master", 193}}},
        {6,
         document(with(kJ1939Device, {{"CAN_Baudrate", "9"}}), "1.101"),
         {{"GB_J1939", kJ1939FourRows}, {"GB_CAN", 58}}},
        {8,
         document({{"Can_Baud", "5"},
                   {"Can_TimeOut", "0"},
                   {"Can_Peer", "0"},
                   {"Filter_FECA", "0"},
                   {"TimeOut_FECA", "0"},
                   {"J1939_Device_ID", "1"},
                   {"Profi_ID", "10"},
                   {"Profi_Baud", "0"},
                   {"Profi_Module", "0"},
                   {"Profi_Send_J1939", "0"}},
                  "1.000"),
         {{"GB_J1939", kJ1939FourRows + 34}, {"GB_PROFIBUS_Slave", 158}}},
        {1006,
         document({{"J1939_BAUDRATE", "5"},
                   {"CAN_Baudrate", "9"},
                   {"CUSTOM_CAN_RX", "0x5A2"},
                   {"CUSTOM_CAN_TX", "0x4A0"},
                   {"CUSTOM_J1939_RX", "0xCFFC400"},
                   {"CUSTOM_J1939_TX1", "0xCFFB9C6"},
                   {"CUSTOM_J1939_TX2", "0x18FFC7C6"},
                   {"CUSTOM_CAN_TIMEOUT", "1000"},
                   {"CUSTOM_J1939_TIMEOUT", "1000"}},
                  "1.100"),
         {{"GB_J1939", 24 + 21 + 15}, {"GB_CAN", 58}, {"GB_Custom", 278}}},
    };
    for (const NewProject& c : cases) {
        // Adds the variant to every failure in this pass of the loop, including those raised
        // inside the helper object.
        SCOPED_TRACE("variant " + std::to_string(c.variant));
        GatewaySettings settings(c.variant);
        settings.window.show();
        settings.pressOk();
        EXPECT_EQ(settings.prompter.shown(), 0);
        EXPECT_FALSE(settings.window.isVisible());
        EXPECT_EQ(readFile(settings.file()), c.document);

        // Walks down the boxes: the first starts at 70 and each next one 6 below the previous. In
        // variant 6 the heights 162 and 58 put the second box at 70 + 162 + 6 = 238.
        int top = 70;
        for (const auto& [name, height] : c.boxes) {
            const QGroupBox* box = settings.find<QGroupBox>(name);
            EXPECT_EQ(box->geometry(), QRect(8, top, 296, height)) << name;
            top += height + 6;
        }
        // The loop adds a gap after the last box as well, so it is taken off before the 54 below
        // the boxes is added. Variant 6 ends at 302 - 6 + 54 = 350.
        EXPECT_EQ(settings.window.height(), top - 6 + 54);
    }
}

TEST(GatewaySettingsWindow, TheProfibusBitRateIsALockedListThatAlwaysStoresAutoBaudrate) {
    GatewaySettings settings(8);
    // The stored 3 has no matching item in a list of one, so the file shows whether the stored
    // value or the fixed choice wins.
    writeFile(settings.file(),
              "<Par_Gen><Profi_Baud>3</Profi_Baud><Profi_ID>20</Profi_ID>"
              "<Profi_Module>1</Profi_Module></Par_Gen>");
    settings.window.show();
    QComboBox* baudRate = settings.find<QComboBox>("CB_Baud_PROFI_Slave");
    EXPECT_FALSE(baudRate->isEnabled());
    ASSERT_EQ(baudRate->count(), 1);
    EXPECT_EQ(baudRate->currentText(), "Auto Baudrate");
    EXPECT_EQ(settings.find<QGroupBox>("GB_PROFIBUS_Slave")->title(), " PROFIBUS Slave ");
    EXPECT_TRUE(settings.find<QCheckBox>("CB_PROFIS_Module_for_J1939")->isChecked());

    // A real change, which must mark the window as changed and reach the file next to the values
    // that were only loaded.
    QTest::mouseClick(settings.find<QCheckBox>("CB_PROFIS_Send_J1939_by_PROFIBUS"), Qt::LeftButton);
    EXPECT_TRUE(settings.window.Is_Change());
    settings.pressOk();
    const std::string written = readFile(settings.file());
    // The first fragment spans two elements, so it proves that 20 is kept, that 3 has become 0,
    // and that the two stay neighbours.
    for (const char* element :
         {"<Profi_ID>20</Profi_ID><Profi_Baud>0</Profi_Baud>", "<Profi_Module>1</Profi_Module>",
          "<Profi_Send_J1939>1</Profi_Send_J1939>"}) {
        EXPECT_NE(written.find(element), std::string::npos) << element << " in " << written;
    }
}

// Follows one entry through three saves: accepted while its check box is off, refused with message
// 373 once it is on, and accepted again after a number is typed.
TEST(GatewaySettingsWindow, AnEmptySdoTimeOutSavesUntilTheSdoClientIsTicked) {
    GatewaySettings settings(4);
    settings.window.show();
    QLineEdit* timeout = settings.find<QLineEdit>("E_SDO_Client_TO_CANopen");
    timeout->selectAll();
    QTest::keyClick(timeout, Qt::Key_Delete);
    settings.pressOk();
    EXPECT_TRUE(settings.prompter.errors.isEmpty());
    EXPECT_NE(readFile(settings.file()).find("<CANopen_SDO_Client_TimeOut></"), std::string::npos);

    // Showing again reads the file back. The empty element must stay empty and not turn into the
    // default 10000.
    settings.window.show();
    EXPECT_EQ(timeout->text(), "");
    QTest::mouseClick(settings.find<QCheckBox>("CB_En_SDO_Client_CANopen"), Qt::LeftButton);
    EXPECT_TRUE(timeout->isEnabled()) << "the check box does not enable its edit";
    settings.pressOk();
    // Comparing the whole list also shows that this is the only error so far, the first save
    // having raised none.
    EXPECT_EQ(settings.prompter.errors, QStringList{qt(settings.state.text(373))});
    EXPECT_TRUE(settings.window.isVisible());
    // The edit is still empty after the refusal, so the typed text becomes the complete entry.
    QTest::keyClicks(timeout, "500");
    settings.pressOk();
    EXPECT_FALSE(settings.window.isVisible());
}

}  // namespace
}  // namespace weaver
