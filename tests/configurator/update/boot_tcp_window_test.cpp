/*
 * Drives the window that updates a device over Ethernet, with a FixedPinger in place of the
 * network and a FakeClock in place of real time. Page 1 takes the address in four fields and needs
 * a successful ping before Btn_Next leads to page 2, where Btn_Update starts the updater. For the
 * variants in the table and in the stub test, the choices travel as program arguments; variant 2
 * writes them to an XML document in the program folder and starts its updater without arguments.
 */
#include "configurator/update/boot_tcp_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <pugixml.hpp>

#include "common/build_settings.h"
#include "tests/configurator/update/fixed_pinger.h"
#include "tests/configurator/update/launcher_fixture.h"
#include "tests/configurator/update/stub_updater.h"
#include "tests/support/fake_clock.h"

namespace weaver::testing {
namespace {

using Arguments = std::vector<std::string>;

// The TCP launcher of one variant on the fixture's workspace; the clock only moves while the
// window waits for a reply.
class TcpLauncher : public LauncherFixture {
protected:
    explicit TcpLauncher(int variant = 1) : LauncherFixture(variant) {}

    template <typename Widget>
    Widget* child(const char* name) {
        Widget* widget = window_.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // The fields count from 1 to 4, left to right in the address.
    QLineEdit* field(int n) { return child<QLineEdit>(("E_IP" + std::to_string(n)).c_str()); }
    QString fields() {
        return field(1)->text() + "|" + field(2)->text() + "|" + field(3)->text() + "|" +
               field(4)->text();
    }
    QLabel* pingResult() { return child<QLabel>("LPing"); }
    // The colour is read from the palette, so the window has to set it there for these tests to
    // see it.
    QColor pingColour() { return pingResult()->palette().color(QPalette::WindowText); }
    // As all three conditions look at visibility, a hidden window is not on page 2 either.
    bool onPage2() {
        return child<QWidget>("Btn_Update")->isVisible() && !field(1)->isVisible() &&
               !child<QWidget>("Btn_Next")->isVisible();
    }
    void typeAddress(const std::string& text) {
        for (int n = 1; n <= 4; ++n) field(n)->clear();
        field(1)->setFocus();
        // The focused widget is looked up again for each key, because a typed "." can move the
        // focus to the next field. Holding on to field 1 would put the whole address there.
        for (const char c : text) QTest::keyClick(window_.focusWidget(), c);
    }
    // Shows the window, types `address`, pings an answering device and goes on to page 2.
    void reachPage2(const std::string& address = "10.0.0.7") {
        window_.show();
        typeAddress(address);
        click("Btn_Ping");
        click("Btn_Next");
        // A failing ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(onPage2());
    }

    // Pinger and clock stand before window_, which receives both when it is constructed.
    FixedPinger pinger_;
    FakeClock clock_;
    TFBootTCP window_{state_, prompter_, launcher_, pinger_, clock_};
};

struct VariantCase {
    int variant;
    const char* device;      // the product the address label names
    const char* masterFile;  // the firmware as it lies in MASTER
    const char* image;       // in the project's "bin" folder
    const char* program;
};

class TcpLauncherPerVariant : public TcpLauncher,
                              public ::testing::WithParamInterface<VariantCase> {
protected:
    // The variant has to be known at construction, since fixture and window are built for it.
    TcpLauncherPerVariant() : TcpLauncher(GetParam().variant) {}
};

TEST_P(TcpLauncherPerVariant, NamesTheDeviceAndStartsItsUpdaterWithTheAddressAndTheChoices) {
    const VariantCase& variant = GetParam();
    // The firmware is created under the spelling of the case, and the same spelling is expected in
    // the argument below.
    writeFile(master(variant.masterFile), "firmware");
    window_.show();
    EXPECT_EQ(window_.size(), QSize(350, 233));
    EXPECT_EQ(window_.windowTitle(), "Update Firmware from Etherner (UDP)");
    EXPECT_EQ(child<QLabel>("L_IP_Address")->text(),
              QString("Insert the IP Address of ") + variant.device);
    EXPECT_EQ(child<QLabel>("L_SW_Desc")->text(), "Update Device from Ethernet (UDP)");

    typeAddress("10.0.0.7");
    click("Btn_Ping");
    click("Btn_Next");
    ASSERT_TRUE(onPage2());
    child<QCheckBox>("CB_Read_Firm")->setChecked(false);
    click("Btn_Update");
    ASSERT_EQ(launcher_.programs.size(), 1u);
    EXPECT_EQ(launcher_.programs[0], appDir() / variant.program);
    // The address comes first, then "2007", the four operations and the two files. CB_Read_Firm is
    // unticked, so "NO" stands in the second operation's place. Unlike the serial updater, this
    // one gets the image file and not its folder.
    EXPECT_EQ(
        launcher_.argumentLists[0],
        (Arguments{"10.0.0.7", "2007", "FW", "NO", "PW", "PR", master(variant.masterFile).string(),
                   (state_.projectDir() / "bin" / variant.image).string()}));
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

// Variant 9's table spells its firmware "Sim40540.sim"; a MASTER that holds it in small letters
// serves as well.
INSTANTIATE_TEST_SUITE_P(
    Variants, TcpLauncherPerVariant,
    ::testing::Values(VariantCase{1, "HD40520", "sim40520.sim", "bank.bin", "TCP_40520_Update"},
                      VariantCase{3, "HD40540", "sim40540.sim", "bank.bin", "TCP_40540_Update"},
                      VariantCase{7, "HD40520", "sim40580K.sim", "bank.bin", "TCP_40580_Update"},
                      VariantCase{9, "HD40600", "Sim40540.sim", "bank_k.bin", "TCP_40600K_Update"},
                      VariantCase{9, "HD40600", "sim40540.sim", "bank_k.bin", "TCP_40600K_Update"}),
    [](const auto& info) {
        // Variant 9 occurs twice, so the number alone would give duplicate test names; the file
        // name separates Variant9_Sim40540 from Variant9_sim40540. It is cut at the dot because
        // test names may not contain one.
        const std::string file = info.param.masterFile;
        return "Variant" + std::to_string(info.param.variant) + "_" +
               file.substr(0, file.find('.'));
    });

TEST_F(TcpLauncher, TheRememberedAddressFillsTheFieldsOnlyWhenValid) {
    state_.settings.ipaddress = "192.168.2.205";
    window_.show();
    EXPECT_EQ(fields(), "192|168|2|205");
    window_.hide();
    // 300 does not fit into one byte of an address, so the text is refused as a whole and the
    // fields keep what they showed.
    state_.settings.ipaddress = "192.168.2.300";
    window_.show();
    EXPECT_EQ(fields(), "192|168|2|205");

    // "." moves on from the first three fields; the fourth takes it as typed.
    typeAddress("10.1.2.3.");
    // The first three dots move on and are not stored: 10, 1 and 2 fill three fields, and the
    // fourth keeps "3." with its dot.
    EXPECT_EQ(fields(), "10|1|2|3.");
}

TEST_F(TcpLauncher, PingShowsWhetherTheDeviceAnswered) {
    window_.show();
    typeAddress("10.0.0.7");
    click("Btn_Ping");
    EXPECT_EQ(pingResult()->text(), "Device Found!");
    EXPECT_EQ(pingColour(), QColor(0, 128, 0));
    EXPECT_TRUE(window_.Esegui_Ping());
    // With round brackets this is a vector of two equal addresses.
    EXPECT_EQ(pinger_.addresses, Arguments(2, "10.0.0.7"));

    pinger_.mode = FixedPinger::Silent;
    // Emptied so that the count below covers the silent device alone.
    pinger_.addresses.clear();
    const std::uint64_t start = clock_.now();
    click("Btn_Ping");
    EXPECT_EQ(pingResult()->text(), "Device Not Found!");
    EXPECT_EQ(pingColour(), QColor(255, 0, 0));
    EXPECT_FALSE(window_.Esegui_Ping());
    // Requests of 400 ms each until 10 s have passed.
    EXPECT_EQ(clock_.now() - start, 10000u);
    // 25 requests of 400 ms make up the 10000 ms. The fake clock moves only during the waits, so
    // both numbers can be compared exactly.
    EXPECT_EQ(pinger_.addresses.size(), 25u);

    pinger_.mode = FixedPinger::Unreachable;
    click("Btn_Ping");
    EXPECT_EQ(pingResult()->text(), "Error!!! Check the Ip Address");
    EXPECT_EQ(pingColour(), QColor(255, 0, 0));
    // Failed pings are reported in the label and not through the prompter.
    EXPECT_TRUE(prompter_.errors.isEmpty());
}

TEST_F(TcpLauncher, AWindowClosedDuringThePingShowsNoResult) {
    window_.show();
    // The hook runs while the request is being sent, so the window closes in the middle of its own
    // ping.
    pinger_.onSend = [this] { window_.close(); };
    click("Btn_Ping");
    EXPECT_FALSE(window_.isVisible());
    EXPECT_FALSE(window_.Esegui_Ping());
    EXPECT_TRUE(pingResult()->text().isEmpty());
    // The window can be shown again later, so the button must be usable after a ping that was cut
    // off.
    EXPECT_TRUE(child<QPushButton>("Btn_Ping")->isEnabled());
}

TEST_F(TcpLauncher, NextNeedsASuccessfulPingInThisShowingAndRemembersTheAddress) {
    state_.settings.ipaddress = "192.168.2.205";
    window_.show();
    typeAddress("10.0.0.7");
    // No ping has been made yet, so typing an address is not enough to go on.
    click("Btn_Next");
    EXPECT_EQ(prompter_.errors, QStringList{"Device not found in network"});
    EXPECT_FALSE(onPage2());
    pinger_.mode = FixedPinger::Silent;
    click("Btn_Ping");
    click("Btn_Next");
    EXPECT_EQ(prompter_.errors.size(), 2);
    // Two refused attempts leave the old address in the settings; it is replaced when Btn_Next
    // succeeds.
    EXPECT_EQ(state_.settings.ipaddress, "192.168.2.205");

    pinger_.mode = FixedPinger::Answers;
    click("Btn_Ping");
    click("Btn_Next");
    EXPECT_TRUE(onPage2());
    EXPECT_EQ(state_.settings.ipaddress, "10.0.0.7");

    // The next showing starts over on page 1, with no result and no successful ping.
    window_.hide();
    window_.show();
    EXPECT_FALSE(onPage2());
    EXPECT_TRUE(pingResult()->text().isEmpty());
    click("Btn_Next");
    // The count goes from 2 to 3: the ping that succeeded in the earlier showing no longer counts.
    EXPECT_EQ(prompter_.errors.size(), 3);
}

TEST_F(TcpLauncher, AProgramThatIsMissingIsNamedAndAStubRecordsItsArguments) {
    BlockingProgramLauncher launcher;
    TFBootTCP window(state_, prompter_, launcher, pinger_, clock_);
    // Set before show(), which fills the address fields from the settings.
    state_.settings.ipaddress = "10.0.0.9";
    window.show();
    QTest::mouseClick(window.findChild<QPushButton*>("Btn_Ping"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>("Btn_Next"), Qt::LeftButton);
    // This test puts no firmware into MASTER, so the operation that needs it is switched off. The
    // path is still passed as an argument below.
    window.findChild<QCheckBox*>("CB_Firmware")->setChecked(false);
    const auto update = [&] {
        QTest::mouseClick(window.findChild<QPushButton*>("Btn_Update"), Qt::LeftButton);
    };
    update();
    ASSERT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(prompter_.errors[0].startsWith(
        QString("Cannot start %1: ").arg(qtPath(appDir() / "TCP_40520_Update"))))
        << prompter_.errors[0].toStdString();

    const std::filesystem::path record = temp_ / "arguments";
    writeStubUpdater(appDir() / "TCP_40520_Update", record);
    // A second click is enough: after the failed start the window is still on page 2 and needs no
    // new ping.
    update();
    EXPECT_EQ(
        recordedArguments(record),
        (Arguments{"10.0.0.9", "2007", "NO", "FR", "PW", "PR", master("sim40520.sim").string(),
                   (state_.projectDir() / "bin" / "bank.bin").string()}));
    EXPECT_EQ(prompter_.errors.size(), 1);
}

class ModbusTcpMasterLauncher : public TcpLauncher {
protected:
    // Variant 2 with its firmware in MASTER, so a test may leave the firmware operation ticked.
    ModbusTcpMasterLauncher() : TcpLauncher(2) { writeFile(master("sim40530.sim"), "firmware"); }
    std::filesystem::path document() const { return appDir() / "Ethernet_Update.xml"; }
};

TEST_F(ModbusTcpMasterLauncher, WritesTheUpdaterDocumentAndStartsTheEthernetUpdater) {
    reachPage2("192.168.2.205");
    child<QCheckBox>("CB_Firmware")->setChecked(false);
    click("Btn_Update");
    ASSERT_EQ(launcher_.programs.size(), 1u);
    EXPECT_EQ(launcher_.programs[0], appDir() / "Ethernet_Update");
    // The updater gets its data from the document, so nothing is passed on the command line.
    EXPECT_TRUE(launcher_.argumentLists[0].empty());

    pugi::xml_document written;
    ASSERT_TRUE(written.load_file(document().c_str()));
    const pugi::xml_node root = written.child("Ethernet_Update");
    EXPECT_STREQ(root.child_value("IP_Address_Dev"), "192.168.2.205");
    // Twelve characters hold "0x", eight hex digits and the closing zero, eleven in all.
    char codes[2][12];
    std::snprintf(codes[0], sizeof codes[0], "0x%08X", build::kExpectedProtectionCode);
    std::snprintf(codes[1], sizeof codes[1], "0x%08X", build::kExpectedProtectionCode2);
    const pugi::xml_node first = root.child("Protections").child("Protection");
    // Compared as text, so capital letters and leading zeros of the written code matter too.
    EXPECT_STREQ(first.text().get(), codes[0]);
    EXPECT_STREQ(first.next_sibling("Protection").text().get(), codes[1]);
    // Configuration only: the two image files, no firmware.
    std::vector<std::string> files;
    for (pugi::xml_node operation : root.child("Operations").children("Operation")) {
        files.emplace_back(operation.child_value("Ope_FileName"));
    }
    // Both order and number count: bank1.bin comes before bank2.bin, and a firmware entry would
    // make the list too long.
    EXPECT_EQ(files, (Arguments{(state_.projectDir() / "bin" / "bank1.bin").string(),
                                (state_.projectDir() / "bin" / "bank2.bin").string()}));
}

TEST_F(ModbusTcpMasterLauncher, ADocumentThatCannotBeWrittenIsReportedAndStartsNothing) {
    // A folder in the way of the document: its name cannot be written in AppDir.
    std::filesystem::create_directories(document() / "in the way");
    reachPage2();
    click("Btn_Update");
    // The document has to be written before the updater starts, so a failed write must leave the
    // launcher untouched.
    EXPECT_TRUE(launcher_.programs.empty());
    ASSERT_EQ(prompter_.errors.size(), 1);
    EXPECT_TRUE(
        prompter_.errors[0].startsWith(QString("Cannot write %1: ").arg(qtPath(document()))))
        << prompter_.errors[0].toStdString();
}

}  // namespace
}  // namespace weaver::testing
