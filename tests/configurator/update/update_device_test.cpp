#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "configurator/app/configurator_app.h"
#include "tests/support/fake_services.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

constexpr const char* kGoodReceive =
    R"(<J1939_Receive><Row DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N"/></J1939_Receive>)";

class UpdateDeviceTest : public ::testing::Test {
protected:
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
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        button(name)->click();
        QApplication::processEvents();
        return shown;
    }

    TempDir appDir_;
    RecordingPrompter prompter_;
    FakeServices services_;
    ConfiguratorApp app_{0, appDir_ / "my app", services_.services(prompter_)};
};

TEST_F(UpdateDeviceTest, BothButtonsCompileAfreshEveryTimeThenShowTheirLauncher) {
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "TFBootCAN");
    EXPECT_EQ(readFile(image()).size(), 2048u);
    writeFile(document("J1939_Receive.xml"), kGoodReceive);
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin_USB"), "TFBoot");
    EXPECT_EQ(app_.bootWindow().Form_Type, TFBoot::kUsbForm);
    EXPECT_EQ(readFile(image()).size(), 2064u);
    std::filesystem::remove_all(app_.state().projectDir() / "bin");
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "TFBootCAN");
    EXPECT_EQ(readFile(image()).size(), 2064u);
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

TEST_F(UpdateDeviceTest, CompileErrorShowsOneBoxKeepsTheOldImageAndShowsNoLauncher) {
    writeFile(image(), "old image");
    writeFile(
        document("J1939_Receive.xml"),
        R"(<J1939_Receive><Row DataPage="0" PGN="1" SourceAddress="0" TransportProtocol="N"/><Row DataPage="0" SourceAddress="0"/></J1939_Receive>)");
    for (const char* name : {"Btn_CreateBin", "Btn_CreateBin_USB"}) {
        prompter_.errors.clear();
        EXPECT_EQ(pressAndCloseLauncher(name), "") << name;
        ASSERT_EQ(prompter_.errors.size(), 1) << name;
        EXPECT_EQ(prompter_.errors.front(),
                  "Error in J1939_Receive.xml, row 2: the attribute \"PGN\" is missing.");
    }
    EXPECT_EQ(readFile(image()), "old image");

    writeFile(document("J1939_Receive.xml"), "<J1939_Receive><Row></J1939_Receive>");
    prompter_.errors.clear();
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "");
    ASSERT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(prompter_.errors.front().startsWith("J1939_Receive.xml is not well-formed XML: "))
        << prompter_.errors.front().toStdString();
}

TEST_F(UpdateDeviceTest, FailedImageWriteIsReportedAndShowsNoLauncher) {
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
    services_.ports = {"ttyUSB0", "ttyUSB1"};
    QTimer::singleShot(0, [&] {
        TFBootCAN& launcher = app_.bootCanWindow();
        QComboBox* ports = launcher.findChild<QComboBox*>("CB_Com");
        ports->setCurrentIndex(ports->findText("ttyUSB1"));
        QTest::mouseClick(launcher.findChild<QPushButton*>("Btn_Next"), Qt::LeftButton);
        QTest::mouseClick(launcher.findChild<QPushButton*>("Btn_Update"), Qt::LeftButton);
        launcher.close();
    });
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);

    const std::filesystem::path appDir = app_.state().workspace.appDir;
    ASSERT_EQ(services_.launcher.programs.size(), 1u);
    EXPECT_EQ(services_.launcher.programs.front(), appDir / "CAN_40510_Update");
    EXPECT_EQ(services_.launcher.argumentLists.front(),
              (std::vector<std::string>{"ttyUSB1", "0", "FW", "FR", "PW", "PR",
                                        (appDir / "MASTER" / "raz40510.ova").string(),
                                        image().string()}));
    EXPECT_EQ(readFile(image()).size(), 2064u);
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

}  // namespace
}  // namespace weaver::testing
