#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "configurator/shell/configurator_app.h"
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
    ConfiguratorApp app_{0, appDir_ / "my app", prompter_};
};

TEST_F(UpdateDeviceTest, BothButtonsCompileAfreshEveryTimeThenShowTheirLauncher) {
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin"), "TFBootCAN");
    EXPECT_EQ(readFile(image()).size(), 2048u);
    writeFile(document("J1939_Receive.xml"), kGoodReceive);
    EXPECT_EQ(pressAndCloseLauncher("Btn_CreateBin_USB"), "TFBoot");
    EXPECT_EQ(app_.updateSteps().bootWindow().Form_Type, TFBoot::kUsbForm);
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

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* before = std::getenv(name)) saved_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// The command line of a process that is alive. Right after the start the system may still be
// setting it up, so it is read again until it shows (for up to 2 s).
std::vector<std::string> commandLineOf(pid_t pid) {
    std::vector<std::string> arguments;
    for (int attempt = 0; attempt < 200 && arguments.empty(); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        std::string argument;
        while (std::getline(in, argument, '\0')) arguments.push_back(argument);
    }
    return arguments;
}

// The real configurator's "Update Device" on a real project starts the real CAN updater. Its
// standard error is a full pipe, so that it waits on its first message until its command line
// has been read.
TEST(UpdateDeviceEndToEnd, StartsTheRealCanUpdaterWithTheChosenArguments) {
    const char* binDir = std::getenv("WEAVER_BIN_DIR");
    ASSERT_NE(binDir, nullptr) << "run through CTest";
    TempDir temp;
    const std::filesystem::path appDir = temp / "my app";
    std::filesystem::create_directories(appDir);
    std::filesystem::create_symlink(std::filesystem::path(binDir) / "CAN_40510_Update",
                                    appDir / "CAN_40510_Update");
    std::filesystem::create_directories(temp / "devsim");
    std::filesystem::create_symlink("/dev/null", temp / "devsim" / "can0");
    const ScopedEnvironment devsim("WEAVER_DEVSIM_DIR", (temp / "devsim").string());

    RecordingPrompter prompter;
    ConfiguratorApp app(0, appDir, prompter);
    std::filesystem::create_directories(app.state().workspace.projectsDir / "Line 4");
    writeFile(app.state().workspace.projectsDir / "Line 4" / "J1939_Receive.xml", kGoodReceive);
    app.state().setProject("Line 4");

    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'x');
    while (write(pipeEnds[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(pipeEnds[1], F_SETFL, 0);
    const int savedError = dup(2);

    pid_t updater = -1;
    std::vector<std::string> commandLine;
    app.updateSteps().programLauncher().setTimeoutMs(5000);
    app.updateSteps().programLauncher().setStartedHook([&](pid_t pid) {
        dup2(savedError, 2);
        updater = pid;
        commandLine = commandLineOf(pid);
        close(pipeEnds[0]);  // lets a waiting updater go on (and end on the broken pipe)
    });
    QTimer::singleShot(0, [&] {
        TFBootCAN& launcher = app.updateSteps().bootCanWindow();
        QComboBox* ports = launcher.findChild<QComboBox*>("CB_Com");
        ports->setCurrentIndex(ports->findText(qtPath(temp / "devsim" / "can0")));
        launcher.findChild<QPushButton*>("Btn_Next")->click();
        dup2(pipeEnds[1], 2);
        launcher.findChild<QPushButton*>("Btn_Update")->click();
        dup2(savedError, 2);
        launcher.close();
    });
    app.mainWindow().findChild<QPushButton*>("Btn_CreateBin")->click();
    close(pipeEnds[1]);
    close(savedError);

    ASSERT_GT(updater, 0) << "no updater was started";
    if (kill(updater, 0) == 0 && waitpid(updater, nullptr, WNOHANG) == 0) {
        kill(updater, SIGKILL);  // still running after the time-out: ours to stop
        waitpid(updater, nullptr, 0);
    }
    const std::filesystem::path project = app.state().workspace.projectsDir / "Line 4";
    EXPECT_EQ(commandLine,
              (std::vector<std::string>{(appDir / "CAN_40510_Update").string(),
                                        (temp / "devsim" / "can0").string(), "0", "FW", "FR", "PW",
                                        "PR", (appDir / "MASTER" / "raz40510.ova").string(),
                                        (project / "bin" / "bank.bin").string()}));
    EXPECT_EQ(readFile(project / "bin" / "bank.bin").size(), 2064u);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("\n").toStdString();
}

}  // namespace
}  // namespace weaver::testing
