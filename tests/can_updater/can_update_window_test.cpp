/*
 * Drives a TFMain window through its child widgets while fakes stand in for the serial link, the
 * clocks, the prompter and the working folder. A test clicks a button found by its object name,
 * the window's commands reach the fake device over the fake link, and the test then compares
 * labels, recorded questions and errors, device memory and the command list. Settings that the
 * window takes at construction, such as the image start, have to be changed before window() is
 * called. Manual work goes in the order connect, search, protection accepted; with eight arguments
 * a timer starts the automatic sequence instead.
 */
#include "can_updater/can_update_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <sstream>

#include "common/build_settings.h"
#include "tests/can_updater/fake_can_device.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::can {
namespace {

using weaver::testing::FakeCanDevice;
using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;
using weaver::testing::RecordingPrompter;
using weaver::testing::TempDir;

// The fixture puts this same number into the device and into the window's setup, so a device left
// as the fixture made it is accepted whatever value the build defines.
constexpr std::uint32_t kExpected = build::kExpectedProtectionCode;

// The command texts the device received with command code `code` (two hex digits).
std::vector<std::string> commandsWithCode(const FakeCanDevice& device, const std::string& code) {
    // A command starts with eight hex digits of address, two of code and four of byte count, hence
    // the minimum of 14. In 000780000B00040A0B0C0D00 the address is 00078000, the code 0B and the
    // count 0004, followed by the four data bytes. The length test also keeps substr from throwing
    // on a shorter text.
    std::vector<std::string> found;
    for (const std::string& command : device.commands) {
        if (command.size() >= 14 && command.substr(8, 2) == code) found.push_back(command);
    }
    // Commands stay in the order of arrival, so callers can take back() as the latest one.
    return found;
}

// Each test keeps its window in a local variable, so the window is destroyed before the link,
// clocks, prompter and stream of this fixture that it was given.
class WindowTest : public ::testing::Test {
protected:
    // The shift runs 24, 16, 8, 0, so a code 0x0A0B0C0D would lie in memory as 0A 0B 0C 0D from
    // 0x078000 up. The window must accept this device without further preparation.
    WindowTest() {
        // The device keeps the code most significant byte first.
        for (int i = 0; i < 4; ++i)
            device.memory[0x078000 + i] = static_cast<std::uint8_t>(kExpected >> (24 - 8 * i));
    }

    std::ostringstream statusOutput;

    std::unique_ptr<TFMain> window(const std::vector<std::string>& arguments = {},
                                   bool protectionAutoCheck = true) {
        // The values are matched to the members of TFMainSetup by position, so their order here
        // has to follow the declaration.
        TFMainSetup setup{link,
                          protocolClock,
                          windowClock,
                          prompter,
                          [] {
                              return std::vector<std::string>{"ttyUSB0", "ttyUSB1"};
                          },
                          folder.path(),
                          [] { return std::string("20243795241"); },
                          kExpected,
                          build::kExpectedProtectionCodeText,
                          statusOutput,
                          protectionAutoCheck,
                          configurationImageStart};
        auto created = std::make_unique<TFMain>(arguments, setup);
        // Qt reports a child as not visible while its top-level window is hidden, so the
        // visibility checks in the tests would mean nothing without this call.
        created->show();
        return created;
    }

    // The object names in the window are the contract here: renaming a widget breaks the lookup at
    // run time, not at compile time. ASSERT_NE cannot be used in a function that returns a value,
    // so a missing widget is recorded by name and the pointer is returned all the same.
    template <typename T>
    T* child(TFMain& window, const char* name) {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // QPushButton::click() returns after the directly connected slots have run, which is why tests
    // check the outcome on the next line. On a disabled button it does nothing.
    void click(TFMain& window, const char* name) { child<QPushButton>(window, name)->click(); }
    QString text(TFMain& window, const char* name) { return child<QLabel>(window, name)->text(); }

    // Connected, device found at 250 kbit/s and its protection accepted.
    void connectAndSearch(TFMain& window) {
        // The port has to be open first, since a search without a connection ends in an error box.
        // Entry 8 of the search list is the 250 kbit/s one.
        click(window, "Btn_Connect");
        child<QComboBox>(window, "CB_CAN_Search")->setCurrentIndex(8);
        click(window, "Btn_SearchDevice");
    }

    // Another product's layout, where "Write Project" is offered.
    static constexpr std::uint32_t kImageElsewhere = 0x050000;

    // With this default start the window disables Btn_WriteProject, because its record would land
    // on the image header. Tests that need the button assign kImageElsewhere before they call
    // window().
    std::uint32_t configurationImageStart = boot::kProgramSections[boot::kProjectSection].start;
    FakeSerialLink link;
    // Members are initialised in the order of declaration, so link has to stay above the device
    // that is built on it.
    FakeCanDevice device{link};
    FakeClock protocolClock;
    FakeClock windowClock;
    // Answers are taken from its list, and once the list is used up a question counts as accepted:
    // a test sets {false} for one refusal, then clicks again to go ahead.
    RecordingPrompter prompter;
    TempDir folder;
};

TEST_F(WindowTest, ManualModeLayout) {
    auto shown = window();
    EXPECT_EQ(shown->windowTitle(), "DA40510 CAN Update");
    // 15595512 as a BGR value, the same in both updaters
    EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(0xF8, 0xF8, 0xED));
    EXPECT_EQ(shown->size(), QSize(378, 592));
    EXPECT_FALSE(child<QWidget>(*shown, "P_Auto")->isVisible());
    // The protection box stays hidden here because window() switches the automatic check on by
    // default, which leaves nothing for the user to do in it.
    EXPECT_FALSE(child<QGroupBox>(*shown, "GB_Protection")->isVisible());
    EXPECT_EQ(text(*shown, "LStatusCOMPort"), "Disconnect");
    auto* ports = child<QComboBox>(*shown, "CB_COMPort_List");
    EXPECT_EQ(ports->count(), 2);
    EXPECT_EQ(ports->currentText(), "ttyUSB0");
    EXPECT_EQ(child<QComboBox>(*shown, "CB_CAN_Search")->currentText(), "Search Baudrate");
    EXPECT_EQ(child<QComboBox>(*shown, "CB_BR_C0")->currentText(), "250000");
    EXPECT_EQ(child<QLineEdit>(*shown, "E_ID_Board")->text(), "0x55");
    EXPECT_TRUE(child<QCheckBox>(*shown, "CB_ReadAfterWrite")->isChecked());

    auto withProtection = window({}, false);
    // The width stays at 378 and the height grows from 592 to 681, so showing the protection box
    // costs 89 pixels.
    EXPECT_EQ(withProtection->size(), QSize(378, 681));
    EXPECT_TRUE(child<QGroupBox>(*withProtection, "GB_Protection")->isVisible());
    EXPECT_EQ(child<QLineEdit>(*withProtection, "E_Protection")->text(),
              build::kExpectedProtectionCodeText);
}

TEST_F(WindowTest, ButtonsNeedAConnectionAndAnAcceptedDevice) {
    // With the default image start Btn_WriteProject would be disabled, its click would be ignored,
    // and the second error expected below would be missing.
    configurationImageStart = kImageElsewhere;
    auto shown = window();
    for (const char* button : {"Btn_SearchDevice", "Btn_ReadProject", "Btn_WriteFirmware",
                               "Btn_GoToApplication", "Btn_ReadProtection"}) {
        click(*shown, button);
    }
    // One box for each of the five clicks: a refused button reports once and does not go on to a
    // further check that might report again.
    EXPECT_EQ(prompter.errors.size(), 5);
    for (const QString& error : prompter.errors) {
        EXPECT_EQ(error, "Error! Connect ComPort and Search the device before");
    }
    EXPECT_TRUE(link.written.empty());

    click(*shown, "Btn_Connect");
    EXPECT_EQ(text(*shown, "LStatusCOMPort"), "COM Port Connected");
    prompter.errors.clear();
    click(*shown, "Btn_WriteProject");
    click(*shown, "Btn_GoToApplication");
    // Connecting without a search leaves the protection unaccepted, so the refusal now has another
    // text. The list comparison also fixes the number of boxes at one per click.
    EXPECT_EQ(prompter.errors,
              QStringList({"Error! Protection isn't correct", "Error! Protection isn't correct"}));
    // Opening the port sends nothing by itself either, since the list has been empty from the
    // start of the test.
    EXPECT_TRUE(link.written.empty());
}

TEST_F(WindowTest, PortThatCannotBeOpened) {
    link.refuseOpen = true;
    auto shown = window();
    click(*shown, "Btn_Connect");
    EXPECT_EQ(text(*shown, "LStatusCOMPort"), "Error!!");
    // Do_init is called directly to show that it reports the failure through its result, not just
    // through the label.
    EXPECT_FALSE(shown->Do_init());
    click(*shown, "Btn_SearchDevice");
    EXPECT_TRUE(link.written.empty());
}

TEST_F(WindowTest, SearchReadsTheProtectionAndReadProjectSelectsTheRates) {
    // The project record is a row of little-endian 32-bit words: the rate of channel 0, the rate
    // of channel 1 at offset 4, and the board identifier at offset 8.
    device.put32LittleEndian(0x068000, 250000);
    device.put32LittleEndian(0x068004, 125000);
    device.put32LittleEndian(0x068008, 0x7);
    auto shown = window();
    connectAndSearch(*shown);
    EXPECT_EQ(text(*shown, "L_SearchResult"), "Device Found (@ 250 Kbit/s)");
    // The search itself has read and judged the code, as no protection button was clicked. The
    // label pads to eight digits, so a code 0x40511 would read 00040511.
    EXPECT_TRUE(shown->Protection_OK());
    EXPECT_EQ(text(*shown, "L_ProtectionResult"),
              "OK " + QString::number(kExpected, 16).toUpper().rightJustified(8, '0'));

    // The box starts at 250000, the very rate the device holds. Moving it away first proves that
    // the later value came from the device.
    child<QComboBox>(*shown, "CB_BR_C0")->setCurrentText("5000");
    click(*shown, "Btn_ReadProject");
    EXPECT_EQ(text(*shown, "L_ProjectResult"), "Project readed correctly");
    EXPECT_EQ(child<QComboBox>(*shown, "CB_BR_C0")->currentText(), "250000");
    EXPECT_EQ(child<QComboBox>(*shown, "CB_BR_C1")->currentText(), "125000");
    EXPECT_EQ(child<QLineEdit>(*shown, "E_ID_Board")->text(), "0x07");

    // Neither 12345 nor 0 is a rate the window accepts. Both complaints are joined into one text,
    // each ending in a space, which explains the space at the end of the expected label.
    device.put32LittleEndian(0x068000, 12345);
    device.put32LittleEndian(0x068004, 0);
    click(*shown, "Btn_ReadProject");
    EXPECT_EQ(text(*shown, "L_ProjectResult"),
              "Project error - Error Baud CAN 0 Error Baud CAN 1 ");

    device.silent = true;
    click(*shown, "Btn_ReadProject");
    EXPECT_EQ(text(*shown, "L_ProjectResult"), "Error on Read Project data");
}

TEST_F(WindowTest, RefusedProtectionAndDeviceNotFound) {
    // This is refused for any build value. Stored low byte first but read high byte first, it
    // arrives as 0x04030201 xor the reversed expected code. To equal the expected code, that code
    // xor its own reversal would have to be 04 03 02 01, yet such a result always reads the same
    // from both ends.
    device.put32LittleEndian(0x078000, 0x01020304 ^ kExpected);
    auto shown = window();
    connectAndSearch(*shown);
    EXPECT_FALSE(shown->Protection_OK());
    EXPECT_EQ(text(*shown, "L_ProtectionResult"), "NO");

    // The search still goes out at 250 kbit/s, so an application listening at 500000 does not hear
    // it. Clearing inBoot matters too: the first search left the device in its boot loader, where
    // it would still answer.
    device.applicationBitRate = 500000;
    device.inBoot = false;
    click(*shown, "Btn_SearchDevice");
    EXPECT_EQ(text(*shown, "L_SearchResult"), "Error! Device Not Found");
}

TEST_F(WindowTest, WriteProjectPutsItsRecordWhereTheImageLiesElsewhere) {
    configurationImageStart = kImageElsewhere;
    device.put32LittleEndian(0x068008, 0xFFFFFFFF);  // an erased board identifier
    auto shown = window({}, false);
    connectAndSearch(*shown);
    EXPECT_FALSE(shown->Protection_OK()) << "no automatic check when it is switched off";
    click(*shown, "Btn_ReadProtection");
    ASSERT_TRUE(shown->Protection_OK());
    child<QComboBox>(*shown, "CB_BR_C0")->setCurrentText("1000000");
    child<QComboBox>(*shown, "CB_BR_C1")->setCurrentText("20000");
    // The dollar sign is accepted as a hexadecimal prefix next to 0x, so this text stands for
    // 0x1F, or 31.
    child<QLineEdit>(*shown, "E_ID_Board")->setText("$1F");
    click(*shown, "Btn_WriteProject");
    EXPECT_EQ(device.get32LittleEndian(0x068000), 1000000u);
    EXPECT_EQ(device.get32LittleEndian(0x068004), 20000u);
    EXPECT_EQ(device.get32LittleEndian(0x068008), 0x1Fu);
    EXPECT_EQ(device.get32LittleEndian(0x06800C), 0u);
    // The count 0010 is hexadecimal for 16 bytes, the size of the four words checked above.
    EXPECT_EQ(device.commands.back().substr(0, 14), "00068000020010");

    // what "Read Project" shows goes back unchanged, the erased identifier included
    device.put32LittleEndian(0x068008, 0xFFFFFFFF);
    click(*shown, "Btn_ReadProject");
    EXPECT_EQ(child<QLineEdit>(*shown, "E_ID_Board")->text(), "0xFFFFFFFF");
    // Clearing the word on the device makes the last check meaningful: 0xFFFFFFFF can then have
    // come from nowhere but the edit field.
    device.put32LittleEndian(0x068008, 0);
    click(*shown, "Btn_WriteProject");
    EXPECT_EQ(device.get32LittleEndian(0x068008), 0xFFFFFFFFu);
}

TEST_F(WindowTest, WriteProjectIsNotOfferedWhereItsRecordWouldOverwriteTheImage) {
    auto shown = window();
    connectAndSearch(*shown);
    ASSERT_TRUE(shown->Protection_OK());
    auto* button = child<QPushButton>(*shown, "Btn_WriteProject");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().contains("overwrite the header of the configuration image"));
    // The count is taken after the search, which has already sent commands, so the comparison
    // covers the click alone.
    const std::size_t before = device.commands.size();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(device.commands.size(), before);
    EXPECT_TRUE(child<QPushButton>(*shown, "Btn_ReadProject")->isEnabled());
}

TEST_F(WindowTest, WriteProtectionAsksNamingBothCodesAndShowsWhatWasReadBack) {
    auto shown = window({}, false);
    connectAndSearch(*shown);
    auto* edit = child<QLineEdit>(*shown, "E_Protection");
    edit->setText("0x0A0B0C0D");
    const QString expectedHex =
        "0x" + QString::number(kExpected, 16).toUpper().rightJustified(8, '0');

    // The window reads the current code before it asks, because the question has to name it. The
    // second line of the question appears when the new code is not the accepted one.
    prompter.answers = {false};
    click(*shown, "Btn_WriteProtection");
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.questions[0], "Do you really want to change the protection code from " +
                                         expectedHex +
                                         " to 0x0A0B0C0D?\nThe updaters accept only " +
                                         expectedHex + ": they will refuse this device.");
    EXPECT_TRUE(commandsWithCode(device, "0B").empty());

    click(*shown, "Btn_WriteProtection");
    // The data bytes 0A 0B 0C 0D go out most significant first, the same order in which the
    // fixture stores the code.
    EXPECT_EQ(commandsWithCode(device, "0B").back(), "000780000B00040A0B0C0D00");
    EXPECT_EQ(device.commands.back(), "00078000030010") << "read back after the write";
    EXPECT_EQ(text(*shown, "L_ProtectionResult"), "NO 0A0B0C0D");
    EXPECT_FALSE(shown->Protection_OK());
    EXPECT_TRUE(prompter.errors.empty());

    // back to the accepted code: the question names the code now on the device, and no warning
    edit->setText(build::kExpectedProtectionCodeText);
    click(*shown, "Btn_WriteProtection");
    EXPECT_EQ(
        prompter.questions.back(),
        "Do you really want to change the protection code from 0x0A0B0C0D to " + expectedHex + "?");
    EXPECT_EQ(text(*shown, "L_ProtectionResult"), "OK " + expectedHex.mid(2));
    EXPECT_TRUE(shown->Protection_OK());

    // a write the device does not take: the label shows what it still holds, and a box says so
    edit->setText("0x11223344");
    // One write is refused and the reads still work, so the window can notice the difference by
    // comparing what it reads back with what was asked for.
    device.refuseNextWrites = 1;
    click(*shown, "Btn_WriteProtection");
    EXPECT_EQ(text(*shown, "L_ProtectionResult"), "OK " + expectedHex.mid(2));
    EXPECT_EQ(prompter.errors, QStringList{"Error! The device holds the protection code " +
                                           expectedHex + ", not 0x11223344"});

    // a text that is not a number asks nothing and sends nothing
    const std::size_t before = device.commands.size();
    // The text is checked ahead of everything else: even the read of the current code, which comes
    // before the question, must not be sent.
    const auto asked = prompter.questions.size();
    edit->setText("not a number");
    click(*shown, "Btn_WriteProtection");
    EXPECT_EQ(device.commands.size(), before);
    EXPECT_EQ(prompter.questions.size(), asked);
}

TEST_F(WindowTest, WriteProtectionWritesNothingWhenTheCurrentCodeCannotBeRead) {
    auto shown = window({}, false);
    connectAndSearch(*shown);
    // The device falls silent after a successful search, so the click gets past the connection
    // check and fails at the read.
    device.silent = true;
    click(*shown, "Btn_WriteProtection");
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(prompter.errors, QStringList{"Error! The protection code could not be read"});
    EXPECT_TRUE(commandsWithCode(device, "0B").empty());
}

TEST_F(WindowTest, ManualFirmwareFromTheMasterFolderInAnyCase) {
    std::string firmware(90, '\x11');
    weaver::testing::writeFile(folder / "MASTER" / "Sim40xxx.sim", firmware);
    auto shown = window();
    connectAndSearch(*shown);
    prompter.answers = {false};
    click(*shown, "Btn_WriteFirmware");
    EXPECT_EQ(
        prompter.questions,
        QStringList{"Do you really want to update the firmware with \"" +
                    QString::fromStdString((folder / "MASTER" / "Sim40xxx.sim").string()) + "\"?"});
    // 0xFF is what the fake memory holds where nothing has been written.
    EXPECT_EQ(device.memory[0x8000], 0xFF) << "No writes nothing";

    click(*shown, "Btn_WriteFirmware");
    EXPECT_EQ(text(*shown, "L_FirmwareResult"), "Update Done");
    EXPECT_EQ(std::string(device.memory.begin() + 0x8000, device.memory.begin() + 0x8000 + 90),
              firmware);
    // The word at 0x078104 is the address just past the image: 0x8000 + 90 is 0x805A.
    EXPECT_EQ(device.get32LittleEndian(0x078104), 0x8000u + 90);
    EXPECT_FALSE(std::filesystem::exists(folder / "MASTER" / "Sim40xxx20243795241.b79"));
    EXPECT_EQ(device.commands.back().substr(8, 2), "03") << "read back after the write";

    // The new file must differ from the old one. The device drops the writes and keeps its 0x11
    // bytes, so a file with the same content would still pass the comparison.
    device.forgetProgramWrites = true;
    weaver::testing::writeFile(folder / "MASTER" / "Sim40xxx.sim", std::string(90, '\x22'));
    click(*shown, "Btn_WriteFirmware");
    EXPECT_EQ(text(*shown, "L_FirmwareResult"), "Error after read");

    std::filesystem::remove(folder / "MASTER" / "Sim40xxx.sim");
    click(*shown, "Btn_WriteFirmware");
    EXPECT_EQ(text(*shown, "L_FirmwareResult"), "Error in Write Firmware");
}

TEST_F(WindowTest, AutomaticModeRunsFromItsTimerAndPrintsEachStatusChange) {
    weaver::testing::writeFile(folder / "p" / "bin" / "bank.bin", std::string(40, '\x44'));
    // The order is port, rate index, firmware write, firmware read, project write, project read,
    // firmware file, project file. The trailing spaces in the words must not matter.
    auto shown = window({"ttyUSB3", "8", "NO ", "NO ", "PW ", "PR ", "",
                         (folder / "p" / "bin" / "bank.bin").string()});
    EXPECT_EQ(shown->size(), QSize(402, 162));
    EXPECT_TRUE(child<QWidget>(*shown, "P_Auto")->isVisible());
    EXPECT_FALSE(child<QGroupBox>(*shown, "GB_Update")->isVisible());

    // The spy can be attached after the window is built because the timer cannot fire until
    // qWaitFor runs the event loop.
    QSignalSpy finished(shown.get(), &TFMain::automaticSequenceFinished);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
    const std::string printed = statusOutput.str();
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(printed,
              "INIT: Waiting...\nFIRMWARE: Not Used\nPROJECT: Waiting...\nINIT: OK\n"
              "PROJECT: Write in Progress...\nPROJECT: Read in Progress...\nPROJECT: OK\n");
    EXPECT_EQ(text(*shown, "LInit"), "OK");
    EXPECT_EQ(text(*shown, "LFirm"), "Not Used");
    EXPECT_EQ(text(*shown, "LProj"), "OK");
    EXPECT_EQ(link.openedPorts, std::vector<std::string>{"ttyUSB3"});
    EXPECT_EQ(device.commands.back(), "00000000410000");
}

TEST_F(WindowTest, IsCentredOnItsScreenAndKeepsItsTitleBarOnIt) {
    auto shown = window();
    const QRect available = shown->screen()->availableGeometry();
    // the frame's width is all the difference there may be
    const int frame = shown->frameGeometry().width() - shown->width();
    // manhattanLength adds the horizontal and vertical distances, so the allowance covers both
    // together.
    EXPECT_LE((shown->geometry().center() - available.center()).manhattanLength(), frame);

    // the layout of a command line without FW and PW is taller than this screen
    auto tall = window({"ttyUSB3", "8", "NO", "NO", "NO", "NO", "", ""});
    // On a taller screen the next check would pass without proving anything, so the test stops
    // here instead.
    ASSERT_GT(tall->height(), available.height());
    // Plain centring would put half of the excess above the screen: a window 100 pixels too tall
    // would start 50 pixels too high.
    EXPECT_GE(tall->frameGeometry().top(), available.top());
}

// Closing while the device is being written must not cut the write short: the window says it
// will close, stays until the work has ended, and then closes.
TEST_F(WindowTest, ClosedDuringAManualWriteItStaysUntilTheWriteHasEnded) {
    weaver::testing::writeFile(folder / "MASTER" / "Sim40xxx.sim", std::string(300, '\x33'));
    auto shown = window();
    connectAndSearch(*shown);
    QStringList titlesWhileWriting;
    // The click below does not return until the write has ended, so the progress signal is the
    // test's way to look at the window in between.
    QObject::connect(child<QProgressBar>(*shown, "GPB"), &QProgressBar::valueChanged, [&] {
        if (shown->isVisible()) titlesWhileWriting << shown->windowTitle();
    });
    // The close is queued and runs when the write lets the event loop turn. Called directly, it
    // would close the window before any work had begun.
    QTimer::singleShot(0, shown.get(), &QWidget::close);
    click(*shown, "Btn_WriteFirmware");

    EXPECT_EQ(text(*shown, "L_FirmwareResult"), "Update Done");
    EXPECT_EQ(child<QProgressBar>(*shown, "GPB")->value(), 100);
    ASSERT_FALSE(titlesWhileWriting.isEmpty());
    EXPECT_EQ(titlesWhileWriting.back(), "DA40510 CAN Update - closes when the update has ended");
    EXPECT_EQ(std::string(device.memory.begin() + 0x8000, device.memory.begin() + 0x8000 + 300),
              std::string(300, '\x33'));
    // The postponed close has already been carried out when the click returns, and the title has
    // lost its addition.
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "DA40510 CAN Update");

    // with nothing running, a close is a close
    shown->show();
    shown->close();
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(WindowTest, ClosedDuringTheAutomaticSequenceItClosesWhenTheSequenceHasEnded) {
    weaver::testing::writeFile(folder / "raz40510.ova", std::string(200, '\x55'));
    auto shown =
        window({"ttyUSB3", "8", "FW", "FR", "NO", "NO", (folder / "raz40510.ova").string(), ""});
    bool visibleAtTheEnd = false;
    QObject::connect(shown.get(), &TFMain::automaticSequenceFinished,
                     [&] { visibleAtTheEnd = shown->isVisible(); });
    // The timer is stopped so that it cannot start the sequence on its own. Emitting timeout by
    // hand runs the sequence inside invokeMethod, and the checks can follow directly.
    auto* start = child<QTimer>(*shown, "T_Avvio_Auto");
    start->stop();
    QTimer::singleShot(0, shown.get(), &QWidget::close);
    QMetaObject::invokeMethod(start, "timeout");

    EXPECT_TRUE(visibleAtTheEnd);
    EXPECT_EQ(text(*shown, "LFirm"), "OK");
    EXPECT_EQ(child<QProgressBar>(*shown, "PB_Auto")->value(), 100);
    EXPECT_FALSE(shown->isVisible());
}

}  // namespace
}  // namespace weaver::can
