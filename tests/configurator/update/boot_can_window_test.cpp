/*
 * Drives the window that starts the CAN updater, through its child widgets and without real
 * hardware. Page 1 picks port and bit rate, page 2 the operations, and Btn_Update turns these
 * choices into a program path and an argument list. The fixture's launcher_ records what would be
 * started and prompter_ collects the error messages; the last test uses a BlockingProgramLauncher
 * and a real child process instead.
 */
#include "configurator/update/boot_can_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <csignal>

#include "tests/configurator/update/launcher_fixture.h"

namespace weaver::testing {
namespace {

class BootCanWindow : public LauncherFixture {
protected:
    // Widgets are found by object name, so renaming one in the window breaks these tests at run
    // time and not at compile time.
    template <typename Widget>
    Widget* child(const char* name) {
        Widget* widget = window_.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    QComboBox* ports() { return child<QComboBox>("CB_Com"); }
    QComboBox* bitRates() { return child<QComboBox>("CB_CAN_Search"); }
    // Page 2 is recognised by what is visible. Since isVisible() is false for children of a hidden
    // window, this is also false while the window is not shown.
    bool onPage2() {
        return child<QWidget>("Btn_Update")->isVisible() && !ports()->isVisible() &&
               !child<QWidget>("Btn_Next")->isVisible();
    }

    // The window is built from members of the base class, which exist before it and outlive it.
    TFBootCAN window_{state_, prompter_, launcher_, enumPorts_};
};

TEST_F(BootCanWindow, AllFourOperationsWithSearchOnTheFirstPort) {
    window_.show();
    EXPECT_EQ(window_.size(), QSize(350, 233));
    EXPECT_EQ(window_.windowTitle(), "Update Device by CAN Bus");
    EXPECT_EQ(ports()->currentText(), "ttyUSB0");
    EXPECT_EQ(bitRates()->currentText(), "Search Baudrate");
    EXPECT_FALSE(onPage2());
    click("Btn_Next");
    ASSERT_TRUE(onPage2());
    click("Btn_Update");
    ASSERT_EQ(launcher_.programs.size(), 1u);
    EXPECT_EQ(launcher_.programs[0], appDir() / "CAN_40510_Update");
    // The order is port, index of the bit rate (0 is the search), the four operations, the
    // firmware file and the image.
    EXPECT_EQ(
        launcher_.argumentLists[0],
        (std::vector<std::string>{"ttyUSB0", "0", "FW", "FR", "PW", "PR", firmware(), image()}));
    EXPECT_TRUE(window_.isVisible());
    EXPECT_TRUE(onPage2());
}

TEST_F(BootCanWindow, ChoicesPersistBetweenShowingsButThePortListIsReadAgain) {
    // The added port becomes the third entry, which index 2 selects below.
    ports_.emplace_back("/tmp/weaver-devsim/can0");
    window_.show();
    ports()->setCurrentIndex(2);
    bitRates()->setCurrentIndex(9);
    click("Btn_Next");
    child<QCheckBox>("CB_Firmware")->setChecked(false);
    child<QCheckBox>("CB_Read_Firm")->setChecked(false);
    child<QCheckBox>("CB_Read_Conf")->setChecked(false);
    click("Btn_Update");
    // The updater gets the index "9" and not the rate. An unticked operation leaves "NO" in its
    // place, so the later arguments keep their positions.
    ASSERT_EQ(launcher_.argumentLists.size(), 1u);
    EXPECT_EQ(launcher_.argumentLists[0],
              (std::vector<std::string>{"/tmp/weaver-devsim/can0", "9", "NO", "NO", "PW", "NO",
                                        firmware(), image()}));

    window_.hide();
    // The old port is no longer in the list, so showing the window again has to fall back to the
    // new one, while bit rate and ticks stay as they were.
    ports_ = {"ttyACM3"};
    window_.show();
    EXPECT_FALSE(onPage2());
    EXPECT_EQ(ports()->count(), 1);
    EXPECT_EQ(ports()->currentText(), "ttyACM3");
    EXPECT_EQ(bitRates()->currentIndex(), 9);
    click("Btn_Next");
    click("Btn_Update");
    EXPECT_EQ(
        launcher_.argumentLists[1],
        (std::vector<std::string>{"ttyACM3", "9", "NO", "NO", "PW", "NO", firmware(), image()}));

    // Applying the texts again (a language change) returns the bit rate to the search.
    window_.Set_Lang();
    // Twelve entries are the search followed by eleven rates, so the last has index 11.
    EXPECT_EQ(bitRates()->count(), 12);
    EXPECT_EQ(bitRates()->currentIndex(), 0);
    EXPECT_EQ(bitRates()->itemText(11), "1000000");
}

TEST_F(BootCanWindow, WithoutAPortNextSaysSoAndStays) {
    ports_.clear();
    window_.show();
    click("Btn_Next");
    EXPECT_EQ(prompter_.errors, QStringList{"Error! Select the COM port to use for the Update"});
    EXPECT_FALSE(onPage2());

    ports_ = {"ttyUSB7"};
    // This button reads the ports again without the window being hidden and shown.
    click("Btn_COM_List");
    EXPECT_EQ(ports()->currentText(), "ttyUSB7");
    click("Btn_Next");
    EXPECT_TRUE(onPage2());
    EXPECT_EQ(prompter_.errors.size(), 1);
}

TEST_F(BootCanWindow, PortsThatDifferOnlyAtTheEndLookDifferentAndCarryTheirNameAsTooltip) {
    ports_ = {"/tmp/weaver-devsim-bench/can", "/tmp/weaver-devsim-bench/usb"};
    window_.show();
    QComboBox* box = ports();
    // The box gets the focus before the first picture, so a focus frame appearing later cannot be
    // what makes the two pictures differ.
    box->setFocus();
    const QImage first = box->grab().toImage();
    EXPECT_EQ(box->toolTip(), "/tmp/weaver-devsim-bench/can");
    // The Down key moves a closed combo box to its next entry. The two paths share all but their
    // last part, so cutting off the end of the text would make both pictures the same.
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(box->toolTip(), "/tmp/weaver-devsim-bench/usb");
    EXPECT_NE(box->grab().toImage(), first) << "the two ports look alike";
}

TEST_F(BootCanWindow, MissingFirmwareIsNamedWithItsFolderAndNothingStarts) {
    std::filesystem::remove(firmware());
    window_.show();
    click("Btn_Next");
    QTest::mouseClick(child<QPushButton>("Btn_Update"), Qt::LeftButton);
    EXPECT_TRUE(launcher_.programs.empty());
    EXPECT_EQ(prompter_.errors,
              QStringList{QString("The firmware file raz40510.ova is missing. Put it into the "
                                  "folder %1 and start the update again.")
                              .arg(QString::fromStdString(state_.workspace.masterDir.string()))});

    // Without the firmware ticked, nothing needs the file.
    QTest::mouseClick(child<QCheckBox>("CB_Firmware"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Btn_Update"), Qt::LeftButton);
    ASSERT_EQ(launcher_.programs.size(), 1u);
    // Index 2 is the place of the firmware operation, after port and bit rate.
    EXPECT_EQ(launcher_.argumentLists[0][2], "NO");
    EXPECT_EQ(prompter_.errors.size(), 1);
}

TEST_F(BootCanWindow, AnUpdaterStillRunningAfterTheWaitRefusesASecondAndIsReaped) {
    const std::filesystem::path updater = appDir() / "CAN_40510_Update";
    // exec puts sleep in the place of the shell, so the pid reported to the hook is that of the
    // process which runs for the second.
    writeFile(updater, "#!/bin/sh\nexec sleep 1\n");
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    // The launcher's wait of 200 is over while the script is still sleeping, so the click returns
    // with the updater alive.
    BlockingProgramLauncher launcher(200);
    std::vector<pid_t> started;
    launcher.setStartedHook([&](pid_t pid) { started.push_back(pid); });
    // window_ of the fixture is tied to the recording launcher, so this test needs a window of its
    // own.
    TFBootCAN window(state_, prompter_, launcher, enumPorts_);
    window.show();
    const auto clickButton = [&](const char* name) {
        QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    // A zombie still answers kill(pid, 0); only a reaped process is gone.
    const auto reaped = [&](pid_t pid) {
        // Signal 0 sends nothing and just tests whether the pid exists; ESRCH means that it does
        // not.
        return QTest::qWaitFor([&] { return kill(pid, 0) != 0 && errno == ESRCH; }, 5000);
    };
    clickButton("Btn_Next");
    clickButton("Btn_Update");
    ASSERT_EQ(started.size(), 1u);
    clickButton("Btn_Update");
    // The hook adds one pid per start, so an unchanged count proves that the second click started
    // nothing.
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(prompter_.errors, QStringList{"CAN_40510_Update is still running the previous "
                                            "update. Start the next update when it has ended."});
    EXPECT_TRUE(reaped(started[0]));

    // Once the first process is reaped the refusal is lifted, and no further message appears.
    clickButton("Btn_Update");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(reaped(started[1]));
}

}  // namespace
}  // namespace weaver::testing
