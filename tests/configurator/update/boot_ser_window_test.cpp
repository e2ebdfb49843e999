/*
 * Drives the window that starts the serial updater, this time with a launcher that runs real
 * programs. A stub script takes the updater's place and records its arguments, which the tests
 * compare with the port, the ticked operations and the files of the variant. The port list comes
 * from ports_ in the fixture, which is changed before a showing or before Btn_COM_List is clicked.
 */
#include "configurator/update/boot_ser_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/configurator/update/launcher_fixture.h"
#include "tests/configurator/update/stub_updater.h"

namespace weaver::testing {
namespace {

using Arguments = std::vector<std::string>;

// The serial launcher of one variant on the fixture's workspace, starting real programs.
class SerialLauncher : public LauncherFixture {
protected:
    // The default serves the TEST_F tests, which construct the fixture without arguments; the
    // parameterised fixture passes its own variant.
    explicit SerialLauncher(int variant = 7) : LauncherFixture(variant) {}

    template <typename Widget>
    Widget* child(const char* name) {
        Widget* widget = window_.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) {
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }
    bool onPage2() {
        return child<QWidget>("Btn_Update")->isVisible() &&
               !child<QWidget>("CB_Com")->isVisible() && !child<QWidget>("Btn_Next")->isVisible();
    }

    // Declared before window_, because members are constructed in that order and the window
    // receives this launcher.
    BlockingProgramLauncher realLauncher_;
    TFBootSer window_{state_, prompter_, realLauncher_, enumPorts_};
};

TEST_F(SerialLauncher, NextWithoutAPortSaysSoAndStays) {
    ports_.clear();
    window_.show();
    EXPECT_EQ(window_.size(), QSize(350, 233));
    EXPECT_EQ(window_.windowTitle(), "Update Device by Serial");
    EXPECT_EQ(child<QLabel>("L_Steps3")->text(), "2 - Use the Dip-Switch to set the Boot Mode");
    click("Btn_Next");
    EXPECT_EQ(prompter_.errors, QStringList{"Error! Select the COM port to use for the Update"});
    EXPECT_FALSE(onPage2());

    ports_ = {"ttyS4"};
    click("Btn_COM_List");
    click("Btn_Next");
    EXPECT_TRUE(onPage2());
    EXPECT_EQ(prompter_.errors.size(), 1);
}

TEST_F(SerialLauncher, AMissingProgramIsNamed) {
    // With the firmware in place, the updater program is the one thing still missing.
    writeFile(master("sim40580.sim"), "firmware");
    window_.show();
    click("Btn_Next");
    click("Btn_Update");
    ASSERT_EQ(prompter_.errors.size(), 1);
    // Only the start of the message is compared; the reason after the colon is left open.
    EXPECT_TRUE(prompter_.errors[0].startsWith(
        QString("Cannot start %1: ").arg(qtPath(appDir() / "Ser_40580_Update"))))
        << prompter_.errors[0].toStdString();
}

struct VariantCase {
    int variant;
    const char* firmware;
    const char* program;
    Arguments words;  // after the four operations
};

class SerialLauncherPerVariant : public SerialLauncher,
                                 public ::testing::WithParamInterface<VariantCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() may be used
    // here already.
    SerialLauncherPerVariant() : SerialLauncher(GetParam().variant) {}
};

TEST_P(SerialLauncherPerVariant, StartsItsUpdaterWithThePortPathTheChoicesAndTheImageFolder) {
    const VariantCase& variant = GetParam();
    writeFile(master(variant.firmware), "firmware");
    const std::filesystem::path record = temp_ / "arguments";
    writeStubUpdater(appDir() / variant.program, record);
    // A bare name and a full path: the path is passed on unchanged, while the bare "ttyUSB3"
    // further down reaches the updater as "/dev/ttyUSB3".
    ports_ = {"ttyUSB0", "/tmp/weaver-devsim/usb"};
    window_.show();
    child<QComboBox>("CB_Com")->setCurrentIndex(1);
    click("Btn_Next");
    ASSERT_TRUE(onPage2());
    click("Btn_Update");
    const std::string firmware = master(variant.firmware).string();
    // Appending an empty path adds a trailing separator, so the expected argument ends in "bin/"
    // and names a folder.
    const std::string images = (state_.projectDir() / "bin" / "").string();
    Arguments expected{"/tmp/weaver-devsim/usb", "FW", "FR", "PW", "PR"};
    // Variant 7 puts "PG" and "LP" between the operations and the files; variant 9 has no such
    // words, so its firmware path follows "PR" directly.
    expected.insert(expected.end(), variant.words.begin(), variant.words.end());
    expected.insert(expected.end(), {firmware, images});
    // The record is read right after the click, which works because the launcher waits for the
    // stub.
    EXPECT_EQ(recordedArguments(record), expected);

    // The boxes keep their choice for the next showing, which starts on page 1 with the ports
    // read again.
    click("CB_Firmware");
    click("CB_Read_Conf");
    window_.hide();
    ports_ = {"ttyUSB3"};
    window_.show();
    EXPECT_FALSE(onPage2());
    click("Btn_Next");
    click("Btn_Update");
    expected = {"/dev/ttyUSB3", "NO", "FR", "PW", "NO"};
    expected.insert(expected.end(), variant.words.begin(), variant.words.end());
    expected.insert(expected.end(), {firmware, images});
    // The comparison covers the whole record, so the second run must have replaced the first one's
    // arguments and not added to them.
    EXPECT_EQ(recordedArguments(record), expected);
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SerialLauncherPerVariant,
    ::testing::Values(VariantCase{7, "sim40580.sim", "Ser_40580_Update", {"PG", "LP"}},
                      VariantCase{9, "sim40600.sim", "Ser_40600_Update", {}}),
    [](const auto& info) { return "Variant" + std::to_string(info.param.variant); });

}  // namespace
}  // namespace weaver::testing
