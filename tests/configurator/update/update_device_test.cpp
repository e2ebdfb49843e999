#include <gtest/gtest.h>

#include <QPushButton>

#include "configurator_app.h"
#include "recording_prompter.h"
#include "temp_dir.h"

namespace weaver::testing {
namespace {

constexpr const char* kGoodReceive =
    R"(<J1939_Receive><Row DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N"/></J1939_Receive>)";

class UpdateDeviceTest : public ::testing::Test {
protected:
    UpdateDeviceTest() {
        std::filesystem::create_directories(app_.state().workspace.projectsDir / "Plant" / "bin");
        app_.state().setProject("Plant");
        app_.updateDevice().setShowLauncher(
            [this](int typeBoard) { launched_.push_back(typeBoard); });
    }

    std::filesystem::path document(const char* name) { return app_.state().projectDir() / name; }
    std::filesystem::path image() { return app_.state().projectDir() / "bin" / "bank.bin"; }
    void press(const char* button) { app_.mainWindow().findChild<QPushButton*>(button)->click(); }

    TempDir appDir_;
    RecordingPrompter prompter_;
    ConfiguratorApp app_{0, appDir_.path(), prompter_};
    std::vector<int> launched_;
};

TEST_F(UpdateDeviceTest, BothButtonsCompileAfreshEveryTimeThenLaunch) {
    press("Btn_CreateBin");
    EXPECT_EQ(readFile(image()).size(), 2048u);
    writeFile(document("J1939_Receive.xml"), kGoodReceive);
    press("Btn_CreateBin_USB");
    EXPECT_EQ(readFile(image()).size(), 2064u);
    std::filesystem::remove_all(app_.state().projectDir() / "bin");
    press("Btn_CreateBin");
    EXPECT_EQ(readFile(image()).size(), 2064u);
    EXPECT_EQ(launched_, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

TEST_F(UpdateDeviceTest, CompileErrorShowsOneBoxKeepsTheOldImageAndLaunchesNothing) {
    writeFile(image(), "old image");
    writeFile(
        document("J1939_Receive.xml"),
        R"(<J1939_Receive><Row DataPage="0" PGN="1" SourceAddress="0" TransportProtocol="N"/><Row DataPage="0" SourceAddress="0"/></J1939_Receive>)");
    for (const char* button : {"Btn_CreateBin", "Btn_CreateBin_USB"}) {
        prompter_.errors.clear();
        press(button);
        ASSERT_EQ(prompter_.errors.size(), 1) << button;
        EXPECT_EQ(prompter_.errors.front(),
                  "Error in J1939_Receive.xml, row 2: the attribute \"PGN\" is missing.");
    }
    EXPECT_EQ(readFile(image()), "old image");
    EXPECT_TRUE(launched_.empty());

    writeFile(document("J1939_Receive.xml"), "<J1939_Receive><Row></J1939_Receive>");
    prompter_.errors.clear();
    press("Btn_CreateBin");
    ASSERT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(prompter_.errors.front().startsWith("J1939_Receive.xml is not well-formed XML: "))
        << prompter_.errors.front().toStdString();
    EXPECT_TRUE(launched_.empty());
}

TEST_F(UpdateDeviceTest, FailedImageWriteIsReportedAndLaunchesNothing) {
    std::filesystem::remove_all(app_.state().projectDir() / "bin");
    writeFile(app_.state().projectDir() / "bin", "not a folder");
    press("Btn_CreateBin");
    ASSERT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(prompter_.errors.front().startsWith("Cannot write the image file "));
    EXPECT_TRUE(launched_.empty());
}

}  // namespace
}  // namespace weaver::testing
