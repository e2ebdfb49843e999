/*
 * Drives the update buttons of the real main window: a press compiles the project and, if that
 * succeeds, shows a modal launcher. Fakes stand in for the services and record error texts and
 * started programs. A modal launcher holds up the click until it closes, so each test queues its
 * work on a zero-delay timer before pressing, and that work runs inside the launcher's own event
 * loop. One fixture covers variant 0 with its CAN and USB buttons; a second class builds a network
 * variant, whose launcher can also depend on the board type.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "configurator/app/configurator_app.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// One complete row. It makes the image 16 bytes longer, 2064 instead of 2048, which is how the
// tests tell a fresh compile from an older image.
constexpr const char* kGoodReceive =
    R"(<J1939_Receive><Row DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N"/></J1939_Receive>)";

class UpdateDeviceTest : public ::testing::Test {
protected:
    // The project folder exists before setProject names it, and document() and image() resolve
    // through that project. The firmware content is arbitrary, as the tests compare only its path.
    UpdateDeviceTest() {
        std::filesystem::create_directories(app_.state().workspace.projectsDir / "Plant" / "bin");
        app_.state().setProject("Plant");
        writeFile(app_.state().workspace.masterDir / "raz40510.ova", "firmware");
    }

    std::filesystem::path document(const char* name) { return app_.state().projectDir() / name; }
    std::filesystem::path image() { return app_.state().projectDir() / "bin" / "bank.bin"; }
    QPushButton* button(const char* name) {
        return app_.mainWindow().findChild<QPushButton*>(name);
    }

    // Presses a main-window button; returns the name of the launcher it showed modally (closed
    // again at once), or an empty text when none was shown.
    QString pressAndCloseLauncher(const char* name) {
        QString shown;
        // Must be queued before the click, which does not return while a launcher is open. The
        // callback holds references to locals, so it must also run before this method returns.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        button(name)->click();
        // Without a launcher the timer is still pending after the click. It runs here, finds no
        // modal widget and leaves the text empty, instead of firing later on a dead local.
        QApplication::processEvents();
        return shown;
    }

    // The order matters: app_ is built from the three members above it and, being last, is
    // destroyed first.
    TempDir appDir_;
    RecordingPrompter prompter_;
    FakeServices services_;
    // The blank in "my app" puts a blank into every path below it, so the tests also cover such
    // folders.
    ConfiguratorApp app_{variantRecord(0), appDir_ / "my app", services_.services(prompter_)};
};

TEST_F(UpdateDeviceTest, BothButtonsCompileAfreshEveryTimeThenShowTheirLauncher) {
    // The project has no documents yet; that still compiles, to 2048 bytes.
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "TFBootCAN");
    EXPECT_EQ(readFile(image()).size(), 2048u);
    writeFile(document("J1939_Receive.xml"), kGoodReceive);
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin_USB"), "TFBoot");
    // "TFBoot" is also the window name for the Ethernet form, so the form type has to be checked
    // as well.
    EXPECT_EQ(app_.bootWindow().Form_Type, TFBoot::kUsbForm);
    EXPECT_EQ(readFile(image()).size(), 2064u);
    // The compile must create the folder again, not just replace a file in it.
    std::filesystem::remove_all(app_.state().projectDir() / "bin");
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "TFBootCAN");
    EXPECT_EQ(readFile(image()).size(), 2064u);
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

TEST_F(UpdateDeviceTest, CompileErrorShowsOneBoxKeepsTheOldImageAndShowsNoLauncher) {
    writeFile(image(), "old image");
    // The first row is complete and the second lacks "PGN", so the message has to count rows from
    // 1 and name the second.
    writeFile(
        document("J1939_Receive.xml"),
        R"(<J1939_Receive><Row DataPage="0" PGN="1" SourceAddress="0" TransportProtocol="N"/><Row DataPage="0" SourceAddress="0"/></J1939_Receive>)");
    for (const char* name : {"Btn_CreateBin", "Btn_CreateBin_USB"}) {
        // Cleared for each button, so that the count below belongs to one press.
        prompter_.errors.clear();
        EXPECT_EQ(pressAndCloseLauncher(name), "") << name;
        ASSERT_EQ(prompter_.errors.size(), 1) << name;
        EXPECT_EQ(prompter_.errors.front(),
                  "Error in J1939_Receive.xml, row 2: the attribute \"PGN\" is missing.");
    }
    // Both failed presses must leave the earlier image untouched.
    EXPECT_EQ(readFile(image()), "old image");

    // The row is never closed. Only the start of the message is compared, as the rest is detail
    // about the XML error.
    writeFile(document("J1939_Receive.xml"), "<J1939_Receive><Row></J1939_Receive>");
    prompter_.errors.clear();
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "");
    ASSERT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(prompter_.errors.front().startsWith("J1939_Receive.xml is not well-formed XML: "))
        << prompter_.errors.front().toStdString();
}

TEST_F(UpdateDeviceTest, FailedImageWriteIsReportedAndShowsNoLauncher) {
    // A plain file now has the name of the image folder, so the image cannot be written below it.
    // The real folder has to go first to free the name.
    std::filesystem::remove_all(app_.state().projectDir() / "bin");
    writeFile(app_.state().projectDir() / "bin", "not a folder");
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "");
    ASSERT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(prompter_.errors.front().startsWith("Cannot write the image file "));
}

// The real main window's "Update Device" on a real project: the CAN launcher it shows starts the
// CAN updater with the launcher's choices, the firmware and the fresh image.
TEST_F(UpdateDeviceTest, UpdateDeviceStartsTheCanUpdaterWithTheChosenArguments) {
    writeFile(document("J1939_Receive.xml"), kGoodReceive);
    // Set before the press, as the launcher's list must hold "ttyUSB1" when the timer looks for
    // it.
    services_.ports = {"ttyUSB0", "ttyUSB1"};
    // Everything done in the launcher, closing included, has to happen in this callback: the click
    // below returns only after the launcher has closed.
    QTimer::singleShot(0, [&] {
        TFBootCAN& launcher = app_.bootCanWindow();
        QComboBox* ports = launcher.findChild<QComboBox*>("CB_Com");
        // Taking the second port shows that the selection reaches the updater, not simply the
        // first entry.
        ports->setCurrentIndex(ports->findText("ttyUSB1"));
        QTest::mouseClick(launcher.findChild<QPushButton*>("Btn_Next"), Qt::LeftButton);
        QTest::mouseClick(launcher.findChild<QPushButton*>("Btn_Update"), Qt::LeftButton);
        launcher.close();
    });
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);

    const std::filesystem::path appDir = app_.state().workspace.appDir;
    ASSERT_EQ(services_.launcher.programs.size(), 1u);
    EXPECT_EQ(services_.launcher.programs.front(), appDir / "CAN_40510_Update");
    // The test changes only the port; "0" and the four words are what the launcher gives when
    // nothing else is touched.
    EXPECT_EQ(services_.launcher.argumentLists.front(),
              (std::vector<std::string>{"ttyUSB1", "0", "FW", "FR", "PW", "PR",
                                        (appDir / "MASTER" / "raz40510.ova").string(),
                                        image().string()}));
    EXPECT_EQ(readFile(image()).size(), 2064u);
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

// "Update Device" of a network variant's main window on a project that the test fills.
class NetworkVariantUpdate {
public:
    // app_ calls services() while it is being initialised, which works because services_ and
    // prompter_ are declared before it.
    explicit NetworkVariantUpdate(int variant)
        : app_(variantRecord(variant), appDir_ / "my app", services()) {
        std::filesystem::create_directories(app_.state().workspace.projectsDir / "Plant" / "bin");
        app_.state().setProject("Plant");
    }

    // Every communication setting the network variants' compilers need, each 1, and `extra`.
    void writeSettings(const std::string& extra) {
        std::string elements = extra;
        for (const char* name :
             {"BaudRateCAN",  "TimeOut_Data", "TO_ModReg", "Peer_to_Peer", "Filter_FECA",
              "TimeOut_FECA", "IP1",          "IP2",       "IP3",          "IP4",
              "SN1",          "SN2",          "SN3",       "SN4",          "GAT1",
              "GAT2",         "GAT3",         "GAT4",      "PORT",         "Protocol"}) {
            // Each name becomes an element such as <PORT>1</PORT>.
            elements += "<" + std::string(name) + ">1</" + name + ">";
        }
        writeFile(app_.state().projectDir() / "ParGen.xml", "<Par_Gen>" + elements + "</Par_Gen>");
    }

    // Presses "Update Device"; the launcher it showed (closed again at once), or empty.
    QString pressUpdateDevice() {
        QString shown;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        app_.mainWindow().findChild<QPushButton*>("Btn_CreateBin")->click();
        QApplication::processEvents();
        return shown;
    }

    std::filesystem::path binDir() { return app_.state().projectDir() / "bin"; }

    // Public, because the tests read the prompter and the application directly. app_ has to stay
    // below the members it is built from.
    TempDir appDir_;
    RecordingPrompter prompter_;
    FakeServices services_;
    ConfiguratorApp app_;

private:
    ConfiguratorServices services() { return services_.services(prompter_); }
};

struct LauncherCase {
    int variant;
    const char* boardType;  // the text of "Device_Type"; nullptr: no such element
    const char* launcher;
};

class UpdateDeviceLauncherChoice : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(UpdateDeviceLauncherChoice, FollowsTheVariantAndTheBoardType) {
    const LauncherCase& test = GetParam();
    NetworkVariantUpdate update(test.variant);
    // A null board type leaves the element out altogether, which is a different case from a board
    // type of "0".
    update.writeSettings(test.boardType
                             ? std::string("<Device_Type>") + test.boardType + "</Device_Type>"
                             : std::string());
    EXPECT_EQ(update.pressUpdateDevice(), test.launcher);
    EXPECT_TRUE(update.prompter_.errors.isEmpty())
        << update.prompter_.errors.join("\n").toStdString();
    // The window name alone would also fit the USB form, so variant 10 needs this second check.
    if (test.variant == 10) {
        EXPECT_EQ(update.app_.bootWindow().Form_Type, TFBoot::kEthernetForm);
    }
}

// Variants 7 and 9 follow the board type: "1" leads to TFBootTCP, while "0", the non-number "x"
// and a missing element lead to TFBootSer. Variants 1, 2 and 10 have their launcher without any
// board type.
INSTANTIATE_TEST_SUITE_P(
    NetworkVariants, UpdateDeviceLauncherChoice,
    ::testing::Values(LauncherCase{1, nullptr, "TFBootTCP"}, LauncherCase{2, nullptr, "TFBootTCP"},
                      LauncherCase{3, "1", "TFBootTCP"}, LauncherCase{7, "1", "TFBootTCP"},
                      LauncherCase{7, "0", "TFBootSer"}, LauncherCase{7, "x", "TFBootSer"},
                      LauncherCase{9, "1", "TFBootTCP"}, LauncherCase{9, nullptr, "TFBootSer"},
                      LauncherCase{10, nullptr, "TFBoot"}));

class UpdateDeviceWithoutSettings : public ::testing::TestWithParam<int> {};

// No ParGen.xml is written, so the press must end with this single message and no launcher.
TEST_P(UpdateDeviceWithoutSettings, AsksForTheCommunicationSettingsAndCompilesNothing) {
    NetworkVariantUpdate update(GetParam());
    EXPECT_EQ(update.pressUpdateDevice(), "");
    EXPECT_EQ(update.prompter_.errors, QStringList{kSetCommunicationFirstText});
    // The constructor made this folder; is_empty would throw if it were gone.
    EXPECT_TRUE(std::filesystem::is_empty(update.binDir()));
}

INSTANTIATE_TEST_SUITE_P(NetworkVariants, UpdateDeviceWithoutSettings,
                         ::testing::Values(1, 2, 3, 7, 9, 10));

}  // namespace
}  // namespace weaver::testing
