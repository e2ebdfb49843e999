#include "usb_updater/usb_update_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <sstream>

#include "common/build_settings.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/temp_dir.h"
#include "tests/usb_updater/fake_boot_loader.h"

namespace weaver::usb {
namespace {

using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

struct Window : ::testing::Test {
    FakeSerialLink link;
    testing::FakeBootLoader device{link};
    FakeClock workerClock;
    FakeClock windowClock;
    std::ostringstream output;
    UpdaterServices services{link,
                             workerClock,
                             windowClock,
                             [](const std::string&) { return true; },
                             [] { return std::string("1"); },
                             output,
                             build::kExpectedProtectionCode};
    TempDir folder;

    boot::UpdateRequest automaticRequest() {
        writeFile(folder / "raz40510.ova", std::string(1000, 'f'));
        writeFile(folder / "bin" / "bank.bin", std::string(3000, 'p'));
        return boot::parseUpdaterArguments(
            boot::UpdaterLink::Usb,
            {"/dev/fake-usb", "FW", "FR", "PW", "PR", (folder / "raz40510.ova").string(),
             (folder / "bin" / "bank.bin").string()});
    }

    static void fireStartTimer(TFUpdate& window) {
        auto* timer = window.findChild<QTimer*>("T_Avvio_Auto");
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 300);
        QMetaObject::invokeMethod(timer, "timeout");
    }

    static QString text(TFUpdate& window, const char* label) {
        return window.findChild<QLabel*>(label)->text();
    }
    static QColor color(TFUpdate& window, const char* label) {
        return window.findChild<QLabel*>(label)->palette().color(QPalette::WindowText);
    }
};

TEST_F(Window, WithoutArgumentsShowsTheEmptyMaintenancePanelAndStartsNothing) {
    TFUpdate window(boot::parseUpdaterArguments(boot::UpdaterLink::Usb, {}), services);
    window.show();
    EXPECT_EQ(window.windowTitle(), "DA40510 USB Update");
    // 15595512 as a BGR value, the same in both updaters
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xF8, 0xF8, 0xED));
    EXPECT_EQ(window.size(), QSize(442, 237));
    ASSERT_NE(window.findChild<QWidget*>("maintenancePanel"), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>("P_Auto"), nullptr);
    EXPECT_FALSE(window.findChild<QTimer*>("T_Avvio_Auto")->isActive());
    EXPECT_TRUE(link.openedPorts.empty());
}

TEST_F(Window, RunsTheSequenceOnceAndShowsEveryStatusChange) {
    device.setProtectionCode(build::kExpectedProtectionCode);
    TFUpdate window(automaticRequest(), services);
    window.show();
    EXPECT_EQ(window.size(), QSize(402, 162));
    EXPECT_EQ(text(window, "LInit"), "Waiting...");
    EXPECT_TRUE(window.findChild<QLabel*>("LInit")->font().bold());
    QSignalSpy ended(&window, &TFUpdate::sequenceEnded);

    fireStartTimer(window);

    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended.front().front().toBool());
    EXPECT_EQ(text(window, "LInit"), "OK");
    EXPECT_EQ(color(window, "LInit"), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(text(window, "LFirm"), "OK");
    EXPECT_EQ(text(window, "LProj"), "OK");
    EXPECT_EQ(window.findChild<QProgressBar*>("GPB")->value(), 100);
    EXPECT_EQ(output.str(),
              "INIT: Waiting...\nFIRMWARE: Waiting...\nPROJECT: Waiting...\nINIT: OK\n"
              "FIRMWARE: Write in Progress...\nFIRMWARE: Read in Progress...\nFIRMWARE: OK\n"
              "PROJECT: Write in Progress...\nPROJECT: Read in Progress...\nPROJECT: OK\n");
    EXPECT_EQ(device.resets, 1);
    EXPECT_EQ(text(window, "LCause"), "");
    EXPECT_TRUE(window.isVisible());  // the window stays open after the sequence
}

TEST_F(Window, ShowsWhyALineEndedInAnError) {
    device.setProtectionCode(build::kExpectedProtectionCode);
    const boot::UpdateRequest request = automaticRequest();
    writeFile(request.Firm_File, "");
    TFUpdate window(request, services);
    fireStartTimer(window);
    EXPECT_EQ(text(window, "LFirm"), "Error");
    EXPECT_EQ(text(window, "LCause"),
              QString::fromStdString("FIRMWARE: firmware file \"" + request.Firm_File +
                                     "\" is empty; the firmware area takes 1 to 114687 bytes"));
    EXPECT_TRUE(device.commandsWithCode("02").empty());
}

TEST_F(Window, ShowsRefusalInRed) {
    device.setProtectionCode(0);
    TFUpdate window(automaticRequest(), services);
    fireStartTimer(window);
    for (const char* label : {"LInit", "LFirm", "LProj"}) {
        EXPECT_EQ(text(window, label), "PROTECTION");
        EXPECT_EQ(color(window, label), QColor(0xFF, 0x00, 0x00));
    }
    EXPECT_EQ(window.result()->allOk, false);
}

// A close during the sequence must not cut a write short: the window closes once it is over.
TEST_F(Window, ClosesOnlyAfterTheSequenceWhenClosedDuringIt) {
    device.setProtectionCode(build::kExpectedProtectionCode);
    TFUpdate window(automaticRequest(), services);
    window.show();
    bool visibleAtTheEnd = false;
    QObject::connect(&window, &TFUpdate::sequenceEnded,
                     [&] { visibleAtTheEnd = window.isVisible(); });
    QTimer::singleShot(0, &window, &QWidget::close);
    fireStartTimer(window);
    EXPECT_TRUE(visibleAtTheEnd);
    ASSERT_TRUE(window.result().has_value());
    EXPECT_TRUE(window.result()->allOk);
    EXPECT_EQ(device.resets, 1);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace weaver::usb
