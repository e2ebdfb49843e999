/*
 * Drives the TFBoot window through its own widgets, looked up by object name, in both its USB and
 * its Ethernet form. A test sets up ports, settings or the pinger, calls showForm, works the
 * widgets and presses Btn_Update. What came of it is then read from the recording launcher and
 * prompter, or from the Ethernet_Update.xml document in the application folder. The USB form hands
 * its choices over as program arguments, while the Ethernet form pings first and then puts them
 * into the document.
 */
#include "configurator/update/boot_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>

#include "common/build_settings.h"
#include "tests/configurator/update/fixed_pinger.h"
#include "tests/configurator/update/launcher_fixture.h"
#include "tests/support/fake_clock.h"

namespace weaver::testing {
namespace {

class BootWindow : public LauncherFixture {
protected:
    template <typename Widget>
    Widget* child(const char* name) {
        // findChild matches by object name and by type, with subclasses included. That is why
        // P_Serial and P_IP_Address can be asked for as plain QWidget.
        Widget* widget = window_.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* options() { return child<QComboBox>("CB_Update_Options"); }
    QCheckBox* readBack() { return child<QCheckBox>("CB_Update_Option_Read_Back"); }
    QLineEdit* field(int n) { return child<QLineEdit>(("E_IP" + std::to_string(n)).c_str()); }
    // Hiding comes first because Qt sends no show event to a window that is already visible. Tests
    // that call this a second time rely on a fresh showing that picks up the new Form_Type and
    // settings.
    void showForm(int formType) {
        window_.hide();
        window_.Form_Type = formType;
        window_.show();
    }
    // Needs at least one recorded launch, as back() on an empty vector is undefined.
    std::vector<std::string> lastArguments() const { return launcher_.argumentLists.back(); }

    // The pinger and the clock stand before window_ because members are constructed in order of
    // declaration and the window's constructor takes both. Destruction runs in reverse, so the
    // window goes first.
    FixedPinger pinger_;
    FakeClock clock_;
    TFBoot window_{state_, prompter_, launcher_, enumPorts_, pinger_, clock_};
};

TEST_F(BootWindow, UsbFormStartsWithBothWithoutReadBack) {
    // One bare device name and one full path. The bare name reaches the updater as /dev/ttyACM0,
    // while a full path is passed on unchanged, as the next test shows.
    ports_ = {"ttyACM0", "/tmp/weaver-devsim/usb0"};
    showForm(TFBoot::kUsbForm);
    EXPECT_EQ(window_.size(), QSize(449, 232));
    EXPECT_EQ(window_.windowTitle(), "Update Device by USB");
    EXPECT_TRUE(child<QWidget>("P_Serial")->isVisible());
    EXPECT_FALSE(child<QWidget>("P_IP_Address")->isVisible());
    EXPECT_EQ(options()->currentText(), "Firmware + Configuration");
    EXPECT_FALSE(readBack()->isChecked());
    child<QPushButton>("Btn_Update")->click();
    // ASSERT rather than EXPECT, since the next lines index into the recorded launches.
    ASSERT_EQ(launcher_.programs.size(), 1u);
    EXPECT_EQ(launcher_.programs[0], appDir() / "USB_40510_Update");
    EXPECT_EQ(lastArguments(), (std::vector<std::string>{"/dev/ttyACM0", "FW", "NO", "PW", "NO",
                                                         firmware(), image()}));
}

TEST_F(BootWindow, UsbChoicesAreRememberedForTheNextShowing) {
    showForm(TFBoot::kUsbForm);
    // Index 1 is firmware alone. With read-back ticked the arguments after the port become FW, FR,
    // NO, NO, whereas the default choice of both parts without read-back gives FW, NO, PW, NO.
    options()->setCurrentIndex(1);
    readBack()->setChecked(true);
    child<QPushButton>("Btn_Update")->click();
    EXPECT_EQ(lastArguments(), (std::vector<std::string>{"/dev/ttyUSB0", "FW", "FR", "NO", "NO",
                                                         firmware(), image()}));

    showForm(TFBoot::kUsbForm);
    EXPECT_EQ(options()->currentIndex(), 1);
    EXPECT_TRUE(readBack()->isChecked());
    // The window filled its list when it was shown. Changing ports_ has no effect on it until
    // Btn_COM_List makes it call enumPorts_ again, which reads ports_ at that moment.
    ports_ = {"/tmp/weaver-devsim/usb0"};
    child<QToolButton>("Btn_COM_List")->click();
    // Index 2 is the configuration alone, so the FW place turns to NO and PW is back.
    options()->setCurrentIndex(2);
    readBack()->setChecked(false);
    child<QPushButton>("Btn_Update")->click();
    EXPECT_EQ(lastArguments(), (std::vector<std::string>{"/tmp/weaver-devsim/usb0", "NO", "NO",
                                                         "PW", "NO", firmware(), image()}));
}

TEST_F(BootWindow, UsbFormRefusesWithoutAPortOrWithoutTheFirmwareItWrites) {
    const auto execute = [&] {
        QTest::mouseClick(child<QPushButton>("Btn_Update"), Qt::LeftButton);
    };
    ports_.clear();
    showForm(TFBoot::kUsbForm);
    execute();
    EXPECT_EQ(prompter_.errors, QStringList{"Error! Select the COM port to use for the Update"});

    ports_ = {"ttyACM0"};
    QTest::mouseClick(child<QToolButton>("Btn_COM_List"), Qt::LeftButton);
    // With a port now available, the missing firmware file is the one remaining reason to refuse.
    std::filesystem::remove(firmware());
    for (const char* option : {"Firmware + Configuration", "Firmware"}) {
        // findText compares the whole text by default, so "Firmware" does not pick "Firmware +
        // Configuration".
        options()->setCurrentIndex(options()->findText(option));
        execute();
        EXPECT_EQ(prompter_.errors.last(),
                  QString("The firmware file raz40510.ova is missing. Put it into the folder %1 "
                          "and start the update again.")
                      .arg(QString::fromStdString(state_.workspace.masterDir.string())))
            << option;
    }
    // One error for the missing port plus one for each of the two options that write firmware.
    EXPECT_EQ(prompter_.errors.size(), 3);
    EXPECT_TRUE(launcher_.programs.empty());

    // The configuration alone needs no firmware file, so with the file still gone the error count
    // stays at 3 and the first launch happens.
    options()->setCurrentIndex(options()->findText("Configuration"));
    execute();
    EXPECT_EQ(prompter_.errors.size(), 3);
    ASSERT_EQ(launcher_.programs.size(), 1u);
    EXPECT_EQ(lastArguments()[0], "/dev/ttyACM0");
}

TEST_F(BootWindow, EnterInTheUsbFormExecutesTheUpdate) {
    showForm(TFBoot::kUsbForm);
    // The key goes to the port list, not to the button, so Enter has to work from another widget
    // of the form.
    QTest::keyClick(child<QComboBox>("CB_COM_Port"), Qt::Key_Return);
    EXPECT_EQ(launcher_.programs.size(), 1u);
    EXPECT_TRUE(window_.isVisible());
}

TEST_F(BootWindow, EthernetFieldsTakeTheRememberedAddressAndDotsMoveOn) {
    // The blanks around the address must be dropped. The four fields then hold 10, 1, 2 and 3,
    // which join to "10123".
    state_.settings.ipaddress = " 10.1.2.3 ";
    showForm(TFBoot::kEthernetForm);
    EXPECT_EQ(window_.size(), QSize(449, 230));
    EXPECT_EQ(window_.windowTitle(), "Update Device by Ethernet (UDP)");
    EXPECT_FALSE(child<QWidget>("P_Serial")->isVisible());
    EXPECT_EQ(field(1)->text() + field(2)->text() + field(3)->text() + field(4)->text(), "10123");

    for (int n = 1; n <= 4; ++n) field(n)->clear();
    field(1)->setFocus();
    for (const char c : std::string("192.168.2.205.")) {
        // The focus widget is asked for again before each key, so a dot that moves the focus sends
        // the following digits to the next field. The window's own focusWidget also works when the
        // window is not the active one.
        QTest::keyClick(window_.focusWidget(), c);
    }
    EXPECT_EQ(field(1)->text(), "192");
    EXPECT_EQ(field(2)->text(), "168");
    EXPECT_EQ(field(3)->text(), "2");
    EXPECT_EQ(field(4)->text(), "205");

    // An address that Valid_IP refuses leaves the fields as they were.
    state_.settings.ipaddress = "300.1.2.3";
    showForm(TFBoot::kEthernetForm);
    EXPECT_EQ(field(1)->text(), "192");
}

TEST_F(BootWindow, EthernetUpdateWritesTheDocumentForAnAnsweringDevice) {
    state_.settings.ipaddress = "192.168.2.205";
    showForm(TFBoot::kEthernetForm);
    options()->setCurrentIndex(1);
    child<QPushButton>("Btn_Update")->click();
    EXPECT_EQ(pinger_.addresses.front(), "192.168.2.205");
    ASSERT_EQ(launcher_.programs.size(), 1u);
    EXPECT_EQ(launcher_.programs[0], appDir() / "Ethernet_Update");
    // The Ethernet updater gets no arguments, because the document carries all of its input.
    EXPECT_TRUE(launcher_.argumentLists[0].empty());
    const std::string document = readFile(appDir() / "Ethernet_Update.xml");
    EXPECT_NE(document.find("<IP_Address_Dev>192.168.2.205</IP_Address_Dev>"), std::string::npos);
    // The text takes 35 characters and a terminator, which fits in 40. The code is padded to eight
    // upper-case hex digits.
    char protection[40];
    std::snprintf(protection, sizeof protection, "<Protection>0x%08X</Protection>",
                  build::kExpectedProtectionCode);
    EXPECT_NE(document.find(protection), std::string::npos);
    EXPECT_NE(document.find("<Ope_GoToApp_After>1</Ope_GoToApp_After></Operation></Operations>"),
              std::string::npos);
    // The Ethernet form does not change what the USB form remembers.
    showForm(TFBoot::kUsbForm);
    EXPECT_EQ(options()->currentIndex(), 0);
}

TEST_F(BootWindow, EthernetDeviceThatDoesNotAnswerOrCannotBeReached) {
    showForm(TFBoot::kEthernetForm);
    // In this mode send succeeds but no reply ever comes. The wait is spent on the fake clock, so
    // the test does not take seconds.
    pinger_.mode = FixedPinger::Silent;
    child<QPushButton>("Btn_Update")->click();
    EXPECT_EQ(prompter_.warnings, QStringList{"Device Not Found!"});
    // Here send itself returns an error text, which must lead to an error box instead of the "not
    // found" warning.
    pinger_.mode = FixedPinger::Unreachable;
    child<QPushButton>("Btn_Update")->click();
    EXPECT_EQ(prompter_.errors, QStringList{"Error!!! Check the Ip Address"});
    EXPECT_TRUE(launcher_.programs.empty());
    EXPECT_FALSE(std::filesystem::exists(appDir() / "Ethernet_Update.xml"));
    // Both failures must leave the button usable, so that the user can try again in the same
    // window.
    EXPECT_TRUE(child<QPushButton>("Btn_Update")->isEnabled());
}

TEST_F(BootWindow, EthernetWindowClosedDuringThePingStartsNothing) {
    showForm(TFBoot::kEthernetForm);
    // The hook runs inside send, so the cancel click arrives while the handler of Btn_Update is
    // still at work. The pinger stays in its answering mode, which leaves the closed window as the
    // one reason not to start the updater.
    pinger_.onSend = [this] { child<QPushButton>("Btn_Cancel")->click(); };
    child<QPushButton>("Btn_Update")->click();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(launcher_.programs.empty());
    EXPECT_FALSE(std::filesystem::exists(appDir() / "Ethernet_Update.xml"));
}

TEST_F(BootWindow, EthernetDocumentThatCannotBeWrittenIsReportedAndStartsNothing) {
    const std::filesystem::path document = appDir() / "Ethernet_Update.xml";
    // A folder in the way of the document: its name cannot be written in AppDir.
    std::filesystem::create_directories(document / "in the way");
    showForm(TFBoot::kEthernetForm);
    child<QPushButton>("Btn_Update")->click();
    EXPECT_TRUE(launcher_.programs.empty());
    ASSERT_EQ(prompter_.errors.size(), 1);
    // Just the beginning is compared, which leaves the wording after the colon open.
    EXPECT_TRUE(prompter_.errors[0].startsWith(QString("Cannot write %1: ").arg(qtPath(document))))
        << prompter_.errors[0].toStdString();
}

}  // namespace
}  // namespace weaver::testing
