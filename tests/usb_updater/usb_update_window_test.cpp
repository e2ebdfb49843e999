/*
 * Drives the two Qt windows of the USB updater through their widgets, against a simulated boot
 * loader on a fake serial link. The Window fixture builds the services both windows share: link,
 * clocks, output stream and prepared dialog answers. TFUpdate tests emit the start timer's signal
 * by hand and then read labels, output and device state; ServiceWindow tests click buttons. A
 * sequence or a save runs to its end inside the call that starts it while Qt events are still
 * handled, so a zero-delay timer set beforehand acts in the middle of it.
 */
#include "usb_updater/usb_update_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <sstream>

#include "common/build_settings.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/qt_print.h"
#include "tests/support/temp_dir.h"
#include "tests/usb_updater/fake_boot_loader.h"
#include "usb_updater/usb_service_window.h"

namespace weaver::usb {
namespace {

using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

// Holds the device side and the services for one test. The link, the clocks and the output are
// declared before services because services is built from them; chosenFolder may come after, since
// its lambda reads it only when a folder is asked for.
struct Window : ::testing::Test {
    std::optional<std::filesystem::path> chosenFile;  // what the file dialogs answer
    FakeSerialLink link;
    testing::FakeBootLoader device{link};
    FakeClock workerClock;
    FakeClock windowClock;
    std::ostringstream output;
    // Both dialog lambdas capture this and read the chosen path at the time of the call, so a test
    // can change the answer between two clicks. An empty optional stands for a cancelled dialog.
    UpdaterServices services{link,
                             workerClock,
                             windowClock,
                             [](const std::string&) { return true; },
                             [] { return std::string("1"); },
                             output,
                             build::kExpectedProtectionCode,
                             [] { return std::vector<std::string>{"ttyACM0"}; },
                             [this](QWidget*, const QString&, bool) { return chosenFile; },
                             [this](QWidget*, const QString&) { return chosenFolder; },
                             &variantRecord(build::kDeviceVariant).image()};
    std::optional<std::filesystem::path> chosenFolder;  // what the folder dialog answers
    TempDir folder;

    // Writes both source files, 1000 and 3000 bytes, and asks for write and read-back of each. A
    // test that wants other file content must overwrite it after this call.
    boot::UpdateRequest automaticRequest() {
        writeFile(folder / "raz40510.ova", std::string(1000, 'f'));
        writeFile(folder / "bin" / "bank.bin", std::string(3000, 'p'));
        return boot::parseUpdaterArguments(
            boot::UpdaterLink::Usb,
            {"/dev/fake-usb", "FW", "FR", "PW", "PR", (folder / "raz40510.ova").string(),
             (folder / "bin" / "bank.bin").string()});
    }

    // Emits timeout directly instead of waiting the 300 ms. The sequence runs inside this call, so
    // on return it is over and its results can be checked.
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
    // The panel and P_Auto exclude each other: without arguments the automatic widgets are not
    // there, while the timer object exists but stays idle.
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
    // The spy has to exist before the timer fires, because the signal is emitted within
    // fireStartTimer.
    QSignalSpy ended(&window, &TFUpdate::sequenceEnded);

    fireStartTimer(window);

    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended.front().front().toBool());
    EXPECT_EQ(text(window, "LInit"), "OK");
    EXPECT_EQ(color(window, "LInit"), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(text(window, "LFirm"), "OK");
    EXPECT_EQ(text(window, "LProj"), "OK");
    EXPECT_EQ(window.findChild<QProgressBar*>("GPB")->value(), 100);
    // The three Waiting lines come before INIT is settled, and the firmware is written and read
    // back before the project starts, so the order of the text shows the order of the steps.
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
    // Empties the file after automaticRequest has written it, so the request itself stays the same
    // and only the content is refused.
    writeFile(request.Firm_File, "");
    TFUpdate window(request, services);
    fireStartTimer(window);
    EXPECT_EQ(text(window, "LFirm"), "Error");
    // The label joins the line's name and the reason. The area takes at least 1 byte, so a length
    // of 0 falls just below the range.
    EXPECT_EQ(text(window, "LCause"),
              QString::fromStdString("FIRMWARE: firmware file \"" + request.Firm_File +
                                     "\" is empty; the firmware area takes 1 to 114687 bytes"));
    EXPECT_TRUE(device.commandsWithCode("02").empty());
}

TEST_F(Window, ShowsRefusalInRed) {
    // A code of 0 is refused, and the refusal spreads from INIT to the firmware and project lines
    // although neither was tried.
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
    // Sampled inside the signal, since after fireStartTimer the window has already closed and the
    // postponement could no longer be seen.
    bool visibleAtTheEnd = false;
    QObject::connect(&window, &TFUpdate::sequenceEnded,
                     [&] { visibleAtTheEnd = window.isVisible(); });
    // A zero-delay timer fires at the next turn of the event loop, and the first loop to turn here
    // is the one inside the sequence.
    QTimer::singleShot(0, &window, &QWidget::close);
    fireStartTimer(window);
    EXPECT_TRUE(visibleAtTheEnd);
    ASSERT_TRUE(window.result().has_value());
    EXPECT_TRUE(window.result()->allOk);
    EXPECT_EQ(device.resets, 1);
    EXPECT_FALSE(window.isVisible());
}

// The service window, driven by its buttons; its logic's own cases are in service_session_test.
struct Service : Window {
    // Fills the 65536 bytes from 0x068000 with a pattern that shifts every 255 bytes: byte 0 is 0,
    // while byte 256 is (1280 + 1) modulo 256 = 1. Data read from a neighbouring block therefore
    // does not pass for the right one.
    void SetUp() override {
        device.setProtectionCode(build::kExpectedProtectionCode);
        for (std::uint32_t i = 0; i < 0x10000; ++i)
            device.programMemory[0x068000 + i] = static_cast<std::uint8_t>(i * 5 + i / 255);
    }
    // Returns once the clicked operation is over, so callers can read the result at once. A
    // disabled button does not act on the click.
    static void click(ServiceWindow& window, const char* button) {
        auto* found = window.findChild<QPushButton*>(button);
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    static QString result(ServiceWindow& window) {
        return window.findChild<QLabel*>("L_Result")->text();
    }
    std::string configurationArea() const {
        return {device.programMemory.begin() + 0x068000, device.programMemory.begin() + 0x078000};
    }
};

TEST_F(Service, EntersTheBootLoaderSavesAndComparesAnAreaAndGoesBack) {
    ServiceWindow window(services, "/dev/fake-usb");
    window.show();
    EXPECT_EQ(window.windowTitle(), "DA40510 USB Update - Service");
    EXPECT_EQ(window.findChild<QComboBox*>("CB_Port")->currentText(), "/dev/fake-usb");

    click(window, "Btn_EnterBoot");
    EXPECT_TRUE(device.inBootLoader);
    EXPECT_TRUE(result(window).startsWith("In the boot loader. Protection code "))
        << result(window);

    window.findChild<QComboBox*>("CB_Area")->setCurrentIndex(1);
    chosenFile = folder / "configuration.bin";
    click(window, "Btn_SaveArea");
    EXPECT_EQ(result(window),
              QString::fromStdString("Saved the configuration area (65536 bytes) to " +
                                     chosenFile->string()));
    // Compared inside EXPECT_TRUE so that a failure does not print both 65536-byte strings.
    EXPECT_TRUE(weaver::testing::readFile(*chosenFile) == configurationArea());
    EXPECT_EQ(window.findChild<QProgressBar*>("PB_Service")->value(), 100);

    click(window, "Btn_CompareFile");
    EXPECT_TRUE(result(window).startsWith("Equal: ")) << result(window);
    // Changes one byte in the device only, 16 bytes into the area. The saved file keeps the old
    // value, so the same comparison must now differ.
    device.programMemory[0x068010] ^= 0xFF;
    click(window, "Btn_CompareFile");
    EXPECT_TRUE(result(window).startsWith("Different: ")) << result(window);

    // a dialog the user cancels starts nothing
    chosenFile.reset();
    const std::size_t before = device.commands.size();
    click(window, "Btn_SaveArea");
    EXPECT_EQ(device.commands.size(), before);

    click(window, "Btn_GoToApplication");
    EXPECT_EQ(device.resets, 1);
    EXPECT_EQ(result(window), "Sent the device back to its application");
    EXPECT_TRUE(device.commandsWithCode("02").empty());
    EXPECT_TRUE(device.commandsWithCode("0B").empty());
}

// The configuration area against a project: equal while it holds the project's image, the field
// named once the device holds another value; the device is only read.
TEST_F(Service, ComparesTheConfigurationAreaWithAProject) {
    // Starts the device in its boot loader, so no entry step is needed and the later check for an
    // empty command list can hold.
    device.inBootLoader = true;
    const std::filesystem::path project = folder / "Plant";
    writeFile(project / "ParGen.xml", "<ParGen/>");
    ImageFiles files;
    // Builds the expected image with the configurator's own compiler from a project whose ParGen
    // element is empty. Copied to the start of the area, it replaces only as many bytes of SetUp's
    // pattern as it is long.
    BuildImage(variantRecord(build::kDeviceVariant).image(), project, files);
    const auto image = files.front().bytes();
    std::copy(image.begin(), image.end(), device.programMemory.begin() + 0x068000);
    ServiceWindow window(services, "/dev/fake-usb");
    window.show();

    chosenFolder.reset();
    click(window, "Btn_CompareProject");
    EXPECT_TRUE(device.commands.empty());
    chosenFolder = project;
    click(window, "Btn_CompareProject");
    EXPECT_EQ(result(window), "Equal: the configuration area matches the project Plant");
    device.programMemory[0x068000] ^= 0x01;
    click(window, "Btn_CompareProject");
    EXPECT_TRUE(result(window).startsWith("Different from the project Plant")) << result(window);
    EXPECT_TRUE(result(window).contains(" -> ")) << result(window);
    EXPECT_TRUE(device.commandsWithCode("02").empty());
    EXPECT_TRUE(device.commandsWithCode("0B").empty());
}

// While a save runs only Cancel is offered; a close then waits for the save to end.
TEST_F(Service, CancelEndsASaveAndACloseWaitsForItsEnd) {
    device.inBootLoader = true;
    ServiceWindow window(services, "/dev/fake-usb");
    window.show();
    chosenFile = folder / "firmware.bin";
    // the device holds its answer for the block at 0x00A000 until the save is cancelled
    std::atomic<bool> cancelled{false};
    device.dropAnswer = testing::holdAnswerAt("00A000", cancelled);
    // Both flags start at the opposite of what is expected, so the test fails if the timer's code
    // never runs.
    bool operationsOffered = true;
    bool cancelOffered = false;
    QTimer::singleShot(0, &window, [&] {
        operationsOffered = window.findChild<QPushButton*>("Btn_EnterBoot")->isEnabled();
        cancelOffered = window.findChild<QPushButton*>("Btn_Cancel")->isEnabled();
        // The order matters: the close is requested while the save runs, Cancel is pressed next,
        // and only then may the device answer. Releasing the answer first could let the save go on
        // before it is cancelled.
        window.close();
        click(window, "Btn_Cancel");
        cancelled = true;
    });
    // No area is selected here, so the box's initial entry is saved; its range includes 0x00A000,
    // where the answer is held.
    click(window, "Btn_SaveArea");
    EXPECT_FALSE(operationsOffered);
    EXPECT_TRUE(cancelOffered);
    EXPECT_EQ(result(window), "Cancelled");
    EXPECT_FALSE(std::filesystem::exists(*chosenFile));
    EXPECT_FALSE(window.isVisible()) << "closed once the save had ended";
    EXPECT_FALSE(window.findChild<QPushButton*>("Btn_Cancel")->isEnabled());
}

TEST_F(Service, TheUpdateWindowsMenuOpensItOnTheCommandLinesPort) {
    device.setProtectionCode(build::kExpectedProtectionCode);
    TFUpdate window(automaticRequest(), services);
    auto* entry = window.findChild<QAction*>("A_ServiceMode");
    ASSERT_NE(entry, nullptr);
    // If the timer never ran, the optional stays empty and does not compare equal to false, so the
    // check below would fail.
    std::optional<bool> offeredDuringTheSequence;
    QTimer::singleShot(0, &window, [&] { offeredDuringTheSequence = entry->isEnabled(); });
    fireStartTimer(window);
    EXPECT_EQ(offeredDuringTheSequence, false);
    EXPECT_TRUE(entry->isEnabled());
    // The port is still open after the sequence. Opening the service window has to close it,
    // because that window opens the same port itself.
    ASSERT_TRUE(link.isOpen());
    EXPECT_EQ(entry->text(), "Service Mode...");
    EXPECT_TRUE(window.actions().contains(entry));
    entry->trigger();
    auto* service = window.findChild<ServiceWindow*>();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->isVisible());
    EXPECT_FALSE(link.isOpen()) << "the update window gave the port up";
    EXPECT_EQ(service->findChild<QComboBox*>("CB_Port")->currentText(), "/dev/fake-usb");
    // the sequence sent the device back to its application
    click(*service, "Btn_ReadProtection");
    EXPECT_EQ(result(*service), "The device does not answer: is it in its boot loader?");
    click(*service, "Btn_EnterBoot");
    EXPECT_TRUE(result(*service).startsWith("In the boot loader. ")) << result(*service);
    EXPECT_TRUE(link.isOpen());
}

}  // namespace
}  // namespace weaver::usb
