/*
 * Drives the configurator through its own windows, one product variant at a time, and checks the
 * images on disk and the command line of the updater it starts. A test calls start first, because
 * the other helpers work on the app created there. It then fills in steps through their windows,
 * puts the firmware in place and lets update go through the launcher. The app writes its images
 * into the project's "bin" folder, and the fake launcher keeps the program and arguments for
 * comparison. A modal window blocks the click that opens it, so the helpers queue their work on a
 * timer before they click.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <set>

#include "configurator/app/configurator_app.h"
#include "configurator/editors/table_grid.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/launcher_input.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

namespace weaver::testing {
namespace {

// The J1939 / CAN converters from their main window: the tables filled in the windows their
// step buttons open, then "Update Device" compiles and its launcher starts the product's updater.
class GatewayUpdate : public ::testing::Test {
protected:
    // Has to run before any other helper, since app_ is null until then. The variant is an
    // argument because one fixture serves tests of several products.
    void start(int variant) {
        app_ = std::make_unique<ConfiguratorApp>(variantRecord(variant), appDir_.path(),
                                                 services_.services(prompter_));
        // The project folder is made before setProject selects it, so the editors and the compile
        // have a place to write to.
        std::filesystem::create_directories(app_->state().workspace.projectsDir / "Plant");
        app_->state().setProject("Plant");
    }
    // Finds a button by its object name among the children of the main window, which start must
    // already have created.
    QPushButton* button(const char* name) {
        return app_->mainWindow().findChild<QPushButton*>(name);
    }
    // Clicks a step button, lets `edit` work in the window it opens and presses OK there; the
    // name of that window.
    QString editStep(const char* step, const std::function<void(QWidget&)>& edit) {
        // Stays empty when no modal window comes up, so a comparison with the expected window name
        // fails too.
        QString opened;
        bool saved = false;
        // Queued before the click: the click does not return until the modal window closes, and
        // the timer fires inside that window's own event loop. The reference captures hold because
        // both locals outlive the blocked click.
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) return;
            opened = window->objectName();
            // Active, so that typed keys reach its focused widget.
            QApplication::setActiveWindow(window);
            if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << step << " is not active";
            edit(*window);
            QTest::mouseClick(window->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
            // Success is read from the window itself: one that turns the entries down stays
            // visible after OK, and saved stays false. The check after the click then reports the
            // messages the prompter collected.
            saved = !window->isVisible();
        });
        QTest::mouseClick(button(step), Qt::LeftButton);
        EXPECT_TRUE(saved) << step << ": " << prompter_.errors.join("\n").toStdString();
        return opened;
    }
    // Clicks a step button and, in the table window it opens, fills the rows and presses OK.
    QString fillTable(const char* step, const std::vector<QStringList>& rows) {
        // Sets the cell texts directly instead of typing them, so nothing that depends on key
        // input takes part; typeTable is the variant that types. The grid must already have an
        // item in each cell that is filled.
        return editStep(step, [&](QWidget& window) {
            auto* table = qobject_cast<TableEditorWindow*>(&window);
            // A fatal assertion leaves just this lambda. editStep goes on to press OK, which gives
            // the modal window its chance to close and the test its chance to end.
            ASSERT_NE(table, nullptr) << step;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < rows[r].size(); ++c) {
                    // Grid column 0 is not part of the row data, hence c + 1: for {"0", "65265"}
                    // the "0" goes to column 1 and "65265" to column 2.
                    table->grid()->item(static_cast<int>(r), c + 1)->setText(rows[r][c]);
                }
            }
        });
    }
    // Clicks a step button and, in the mapping window it opens, gives the first frame the
    // register `index` from its first bytes, then presses OK.
    QString mapFirstFrame(const char* step, const char* index) {
        return editStep(step, [&](QWidget& window) {
            auto* frames = window.findChild<QListWidget*>("LB_J1939_Frames");
            ASSERT_NE(frames, nullptr) << step;
            // The list offers the frames of the table saved earlier, so the step that fills the
            // frame table has to run before its mapping step.
            ASSERT_GT(frames->count(), 0) << step;
            clickListItem(*frames, 0);
            retypeEdit(*window.findChild<QLineEdit*>("E_Index_Modbus"), index);
            // "Btn_Create" takes over the mapping for the selected frame; the OK that editStep
            // presses afterwards saves the window. Selecting the frame and typing the register
            // therefore come first.
            QTest::mouseClick(window.findChild<QPushButton*>("Btn_Create"), Qt::LeftButton);
        });
    }
    // Clicks a step button and, in the table window it opens, types the rows cell by cell
    // (see typeRow) and presses OK.
    QString typeTable(const char* step, const std::vector<QStringList>& rows) {
        return editStep(step, [&](QWidget& window) {
            auto* table = qobject_cast<TableEditorWindow*>(&window);
            ASSERT_NE(table, nullptr) << step;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // typeRow gets the table's description along with the grid, so it can enter a cell
                // in the way its column needs, such as picking from a list.
                typeRow(*table->grid(), table->description(), static_cast<int>(r), rows[r]);
            }
        });
    }
    // Set Communication: the settings window's values as they come, on board type `boardType`
    // where the variant has board types.
    void saveSettings(std::optional<int> boardType) {
        editStep("Btn_Prm_Gen", [&](QWidget& window) {
            // Without a board type nothing is changed, but editStep still presses OK, so the
            // settings are saved with the values the window came up with.
            if (!boardType) return;
            auto* board = window.findChild<QComboBox*>("CB_Select_Device");
            ASSERT_NE(board, nullptr);
            // Home goes to the first entry whatever was selected before, then each Down moves one
            // further: for board type 1 that is Home and one Down. The index is checked
            // afterwards, so a key that had no effect is noticed here and not later in a wrong
            // window or image.
            QTest::keyClick(board, Qt::Key_Home);
            for (int step = 0; step < *boardType; ++step) QTest::keyClick(board, Qt::Key_Down);
            ASSERT_EQ(board->currentIndex(), *boardType);
        });
    }
    // Clicks an update button and, in the launcher it shows, lets `prepare` fill in the first
    // page, then presses `presses` in turn.
    void update(const char* name, std::vector<const char*> presses,
                const std::function<void(QWidget&)>& prepare = {}) {
        // The same order as in editStep: the work is queued first, then the click blocks until the
        // launcher closes. That also keeps the captured parameters alive while the timer's
        // function uses them.
        QTimer::singleShot(0, [&] {
            QWidget* launcher = QApplication::activeModalWidget();
            ASSERT_NE(launcher, nullptr);
            // An omitted prepare is an empty function and counts as false. It runs before the
            // first press because the address or port belongs to the launcher's first page.
            if (prepare) prepare(*launcher);
            for (const char* press : presses) {
                QTest::mouseClick(launcher->findChild<QPushButton*>(press), Qt::LeftButton);
            }
            // Ends the launcher's event loop, without which the click below would never return.
            launcher->close();
        });
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
    // The first pages of the TCP and serial launchers, for `update`.
    static std::function<void(QWidget&)> typeAddress(const std::string& address) {
        // The address is copied into the returned function, because that runs later, from the
        // timer in update.
        return [address](QWidget& launcher) { typeDeviceAddress(launcher, address); };
    }
    // The index counts from 0 in the list of ports: with "ttyUSB0" and "ttyUSB1", index 1 is
    // "ttyUSB1".
    static std::function<void(QWidget&)> portItem(int index) {
        return [index](QWidget& launcher) { choosePort(launcher, index); };
    }
    // The launchers refuse to start an update whose ticked firmware is missing.
    void putFirmware(const char* firmware) {
        // The content does not matter to these tests, which compare the path passed on. Call it
        // after start and before update.
        writeFile(app_->state().workspace.masterDir / firmware, "firmware");
    }
    std::filesystem::path appDir() { return app_->state().workspace.appDir; }
    // The single image of the variants that write one "bank.bin"; the tests of variants with
    // several banks build their paths themselves.
    std::filesystem::path image() { return app_->state().projectDir() / "bin" / "bank.bin"; }
    // The whole command line of a CAN updater in its order: port, "0", the four operation words,
    // firmware, image. The tests that use it leave the launcher's first page as it comes, so
    // "ttyUSB0" is the port passed without a choice.
    std::vector<std::string> canArguments(const char* firmware) {
        return {
            "ttyUSB0",       "0", "FW", "FR", "PW", "PR", (appDir() / "MASTER" / firmware).string(),
            image().string()};
    }

    // The order of the fields matters: members are destroyed in reverse, so app_, which is built
    // from the three above it, goes first while they still exist.
    TempDir appDir_;
    RecordingPrompter prompter_;
    FakeServices services_;
    // A pointer, because the variant is known only once the test calls start.
    std::unique_ptr<ConfiguratorApp> app_;
};

TEST_F(GatewayUpdate, Variant6CompilesTheTablesAndStartsItsCanAndUsbUpdaters) {
    start(6);
    fillTable("Btn_Receive_J1939", {{"0", "65265", "0", "N", "", "", "N", "N", "1000", ""}});
    fillTable("Btn_Transmit_J1939", {{"6", "0", "61444", "0", "", "N", "Y", "N", "1000", ""}});
    fillTable("Btn_Receive_CAN",
              {{"0x100", "2.0A (11bits)", "1", "0", "", "", "", "", "", "", "", "100", ""}});
    fillTable("Btn_Transmit_CAN",
              {{"0x200", "2.0A (11bits)", "1", "8", "", "", "", "", "", "", "", "Y", "N", "", ""}});

    putFirmware("sim40570.sim");
    update("Btn_CreateBin", {"Btn_Next", "Btn_Update"});
    // A count of one shows that the update got through to the updater; when it did not, the
    // prompter's messages say what stopped it.
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_40570_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back(), canArguments("sim40570.sim"));
    const std::string bytes = readFile(image());
    ASSERT_EQ(bytes.size(), 18432u + 16 + 12);
    // CAN identifiers are stored low byte first: the receive frame's 0x100 appears as 00 01 at the
    // start of the image, and the transmit frame's 0x200 as 00 02 at offset 8192.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x00\x01", 2));
    EXPECT_EQ(bytes.substr(8192, 2), std::string("\x00\x02", 2));

    update("Btn_CreateBin_USB", {"Btn_Update"});
    // The fake launcher keeps the earlier CAN start, so the count rises to 2 and back() is the USB
    // updater. Its launcher is gone through without "Btn_Next".
    ASSERT_EQ(services_.launcher.programs.size(), 2u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "USB_40570_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back().back(), image().string());
}

TEST_F(GatewayUpdate, Variant1006StartsTheCustomerUpdaterWithTheHeaderImage) {
    start(1006);
    // No table is filled here: the image is expected to be just 2048 bytes, and the update has to
    // start all the same.
    putFirmware("simQRT001.sim");
    update("Btn_CreateBin", {"Btn_Next", "Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_QRT001_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back(), canArguments("simQRT001.sim"));
    EXPECT_EQ(readFile(image()).size(), 2048u);
}

TEST_F(GatewayUpdate, Variant8WritesItsFixedImageAndStartsItsCanUpdater) {
    start(8);
    fillTable("Btn_Receive_J1939", {{"0", "65265", "0", "Y", "0", "20", "N", "N", "1000", ""}});
    fillTable("Btn_Transmit_J1939", {{"6", "0", "61444", "0", "", "N", "Y", "N", "1000", ""}});
    putFirmware("sim40590.sim");
    update("Btn_CreateBin", {"Btn_Next", "Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_40590_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back(), canArguments("sim40590.sim"));
    const std::string bytes = readFile(image());
    ASSERT_EQ(bytes.size(), 3968u);
    // Two little-endian 32-bit words, 20 and 8. The 0x14 is the 20 bytes typed for the receive
    // frame above.
    EXPECT_EQ(bytes.substr(44, 8), std::string("\x14\0\0\0\x08\0\0\0", 8));
}

TEST_F(GatewayUpdate, Variant8ModuleCheckStopsTheUpdateBeforeTheCompile) {
    start(8);
    const std::filesystem::path project = app_->state().projectDir();
    // Settings and table are written as files, so no window gets to check them and the update
    // meets the combination itself: one module for each frame, and a frame of 100 bytes where 64
    // is the limit.
    writeFile(project / "ParGen.xml", "<ParGen><Profi_Module>1</Profi_Module></ParGen>");
    writeFile(project / "J1939_Receive.xml",
              R"(<R><Row DataPage="0" PGN="60000" SourceAddress="0" TransportProtocol="Y" )"
              R"(StartByte="0" NumBytes="100"/></R>)");
    // A marker that a compile would overwrite. Finding it unchanged at the end shows that the
    // check came before any image was written.
    writeFile(image(), "old image");
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);
    // The click is expected to return without opening a modal window, so the timer may still be
    // waiting. Running it here makes the empty name meaningful and lets the function finish while
    // the locals it refers to still exist.
    QApplication::processEvents();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(prompter_.errors,
              QStringList{"Error!! Is not possible to create a module greater of 64 byte. Please, "
                          "uncheck the \"Module for every J1939 Frame\" option"});
    EXPECT_EQ(readFile(image()), "old image");
    EXPECT_TRUE(services_.launcher.programs.empty());
}

TEST_F(GatewayUpdate, Variant5CompilesBothBanksAndPassesTheBinFolderToItsUpdaters) {
    start(5);
    fillTable("Btn_Receive_J1939", {{"0", "65265", "0", "N", "", "", "N"}});
    fillTable("Btn_Transmit_J1939", {{"6", "0", "61444", "0", "2", "N", "Y", "N", "", "7,9", ""}});
    // The last bracket list decides the number of status map points: "[1,2]" is one point, and
    // "[1,1][1,2]" in the read request is two, which makes the 3 in the size of "bank2.bin" below.
    fillTable("Btn_Modbus_Write_Request",
              {{"1", "Holding Register", "0", "1", "0", "N", "0", "[1,2]", ""}});
    fillTable("Btn_Modbus_Read_Request",
              {{"2", "Coil Status", "0", "2", "100", "0", "[1,1][1,2]", ""}});
    putFirmware("sim40560.sim");
    update("Btn_CreateBin", {"Btn_Next", "Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_40560_Update");
    const std::filesystem::path bin = app_->state().projectDir() / "bin";
    // Joining an empty name adds the trailing separator, so the expected argument is the folder
    // ending in "bin/" and not in "bin".
    EXPECT_EQ(services_.launcher.argumentLists.back().back(), (bin / "").string());
    const std::string bank1 = readFile(bin / "bank1.bin");
    ASSERT_EQ(bank1.size(), 4096u);
    // The "7,9" typed in the transmit row arrives as the bytes 07 and 09, with FF behind the last
    // one.
    EXPECT_EQ(bank1.substr(2048, 3), std::string("\x07\x09\xFF", 3));
    // Two frames, a request of each kind, one point and two points in the status map.
    EXPECT_EQ(readFile(bin / "bank2.bin").size(), 2 * 32 + 2 * 20 + 3 * 4u);

    update("Btn_CreateBin_USB", {"Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 2u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "USB_40560_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back().back(), (bin / "").string());
}

TEST_F(GatewayUpdate, Variant2TablesReachBothBanksAndTheEthernetUpdater) {
    start(2);
    const std::filesystem::path project = app_->state().projectDir();
    // Has to be there before the two DM1 steps below, which act only while the project's settings
    // send DM1 messages.
    writeFile(project / "ParGen.xml", "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>");
    fillTable("Btn_Receive_J1939", {{"0", "65265", "0", "N", "", "", "N"}});
    fillTable("Btn_Transmit_J1939", {{"6", "0", "61444", "0", "8", "N", "Y", "N", ""}});
    fillTable("Btn_Modbus_Read_Request", {{"10.0.0.7", "502", "1", "Holding Register", "0", "2",
                                           "100", "0", "1899", "", "N", ""}});
    fillTable("Btn_Modbus_Write_Request", {{"10.0.0.8", "502", "1", "Coil Status", "0", "1", "0",
                                            "N", "0", "5", "3", "N", ""}});
    fillTable("Btn_Modbus_Read_DM1",
              {{"10.0.0.9", "502", "1", "Coil Status", "0", "8", "100", "0", "99", "0", "N", ""}});
    fillTable("Btn_Define_Alarms_DM1",
              {{"99", "7", "74565", "3", "0", "4", "1", "0", "0", "0", "0", "0", "0", "0", ""}});
    putFirmware("sim40530.sim");
    // Without an answer to the ping the launcher has no reachable device; the answer is set before
    // "Btn_Ping" is pressed.
    services_.pinger.answers = true;
    update("Btn_CreateBin", {"Btn_Ping", "Btn_Next", "Btn_Update"}, typeAddress("10.0.0.7"));
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "Ethernet_Update");
    const std::string document = readFile(appDir() / "Ethernet_Update.xml");
    for (const char* address : {"0x8000", "0x68000", "0x58000"}) {
        // The opening tag in front and the "<" behind make the search match the whole value, so a
        // longer address that starts with the same digits does not count.
        EXPECT_NE(document.find(std::string("<Ope_Start_Address>") + address + "<"),
                  std::string::npos)
            << address << " in " << document;
    }
    EXPECT_NE(document.find("<IP_Address_Dev>10.0.0.7<"), std::string::npos) << document;

    const std::string bank1 = readFile(project / "bin" / "bank1.bin");
    const std::string bank2 = readFile(project / "bin" / "bank2.bin");
    ASSERT_EQ(bank1.size(), 32768u);
    ASSERT_EQ(bank2.size(), 34816u);
    // A little-endian 3, the same as the number of Modbus requests typed above: one read, one
    // write and one DM1 read. Their records follow from offset 2048, 32 bytes apart.
    EXPECT_EQ(bank1.substr(72, 4), std::string("\x03\0\0\0", 4));
    // Read, DM1 read (behind the area's first 1900 bytes) and write, in that order.
    EXPECT_EQ(bank1.substr(2048 + 16, 4), std::string("\x07\0\0\x0A", 4));
    // 0x07CF is 1999, that is the 1900 bytes of the area in front plus the 99 typed in the DM1
    // row.
    EXPECT_EQ(bank1.substr(2048 + 32, 2), std::string("\xCF\x07", 2));
    // The third record starts at 2048 + 64, and its byte 9 is the 5 typed in the write request.
    // The DM1 read thus sits between the two although it was entered last.
    EXPECT_EQ(bank1.substr(2048 + 64 + 9, 1), "\x05");
    // The alarm row, byte by byte: 99 becomes 1999 (CF 07) as above, and 7 follows as 07. The
    // number 74565 is 0x12345; its top bits, 1, share a byte with the typed 3, as 1 × 32 + 3 =
    // 0x23, followed by 23 and 45.
    EXPECT_EQ(bank2.substr(32768, 8), std::string("\xCF\x07\x07\0\0\x23\x23\x45", 8));
}

TEST_F(GatewayUpdate, Variant10WritesTheEthernetUpdateDocumentForItsImage) {
    start(10);
    // The device's address, without which "Update Device" asks for the settings first.
    writeFile(app_->state().projectDir() / "ParGen.xml",
              "<ParGen><IP1>192</IP1><IP2>168</IP2><IP3>2</IP3><IP4>205</IP4></ParGen>");
    services_.pinger.answers = true;
    fillTable("Btn_Receive_CAN",
              {{"0x100", "2.0A (11bits)", "1", "0", "", "", "", "", "", "", "", "100", ""}});
    // No address is typed and no firmware is put in place: the address comes from the settings
    // written above, and the launcher is ready for "Btn_Update" at once.
    update("Btn_CreateBin", {"Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "Ethernet_Update");
    EXPECT_EQ(readFile(image()).size(), 34816u);
    const std::string document = readFile(appDir() / "Ethernet_Update.xml");
    // Both tags are part of the search, so the path must be the whole file name entry and not the
    // beginning of a longer one.
    EXPECT_NE(document.find("<Ope_FileName>" + image().string() + "</Ope_FileName>"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("0x60000"), std::string::npos) << document;
}

// One step of the main window: the window its button opens and what is entered there.
struct Step {
    const char* button;
    const char* window;
    std::vector<QStringList> rows = {};    // a table's rows
    // Null marks a table step, which enters rows. Any other value marks a mapping step, for which
    // rows is left empty and not looked at.
    const char* mappedRegister = nullptr;  // a mapping window's register on the first frame
};

// A file the update must leave in "bin", with its exact size. A case has to list all of them,
// because the test compares the names with the folder's content.
struct ImageFile {
    const char* name;
    std::size_t size;
};

// Bytes that only reach an image through the windows' entries.
struct ImageBytes {
    const char* file;
    std::size_t offset;
    // Entries that contain zero bytes need the constructor with a length; a plain literal would
    // end at the first zero and compare too little.
    std::string bytes;
};

// A variant updated over Ethernet, or on board type 0 of 7 and 9 over a serial port.
struct NetworkCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and made
    // of letters and digits.
    const char* name;
    int variant;
    // Without a value the settings are saved as they come; with one, saveSettings selects that
    // entry first.
    std::optional<int> boardType;
    std::vector<Step> steps;
    std::vector<ImageFile> files;
    std::vector<ImageBytes> bytes;
    // Selects the way through the launcher as well as the form of the arguments: a port's device
    // path, or an address followed by a port number.
    bool serial;
    const char* program;
    // The letter case counts, since the file is created and expected under exactly this name; the
    // second board of variant 9 has a capital "S".
    const char* firmware;                   // as it lies in MASTER
    std::vector<std::string> variantWords;  // the serial updater's words after the operations
    const char* image;  // in the project's "bin" folder; empty: the folder itself
};

// GoogleTest finds this overload through the type's namespace. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const NetworkCase& test, std::ostream* out) {
    *out << test.name;
}

// Adds the parameter to the fixture, so the cases share the helpers of the tests above.
class NetworkGatewayUpdate : public GatewayUpdate,
                             public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(NetworkGatewayUpdate, StepsOpenTheirEditorsAndTheLauncherStartsTheUpdaterOnTheImages) {
    const NetworkCase& test = GetParam();
    start(test.variant);
    // Comes before the steps because the board type decides which window a step opens: on variant
    // 7 the receive step opens "TFReceiveJ1939" for board 0 and "TFReceive_J1939_Frame_550" for
    // board 1.
    saveSettings(test.boardType);
    for (const Step& step : test.steps) {
        // The steps run in the order of the case, so a mapping step finds the frames that the
        // table step before it saved.
        const QString opened = step.mappedRegister ? mapFirstFrame(step.button, step.mappedRegister)
                                                   : fillTable(step.button, step.rows);
        EXPECT_EQ(opened, step.window) << step.button;
    }

    putFirmware(test.firmware);
    // Ports and ping answer are set for both kinds of case. Choosing the second port tells a real
    // choice from a launcher that just takes the first.
    services_.ports = {"ttyUSB0", "ttyUSB1"};
    services_.pinger.answers = true;
    if (test.serial) {
        update("Btn_CreateBin", {"Btn_Next", "Btn_Update"}, portItem(1));
    } else {
        update("Btn_CreateBin", {"Btn_Ping", "Btn_Next", "Btn_Update"}, typeAddress("10.0.0.7"));
    }

    const std::filesystem::path bin = app_->state().projectDir() / "bin";
    // Compared as sets, so a missing file and an unexpected one both fail the test, whatever order
    // the folder is read in.
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(bin)) {
        written.insert(entry.path().filename().string());
    }
    std::set<std::string> expectedFiles;
    for (const ImageFile& file : test.files) {
        expectedFiles.insert(file.name);
        EXPECT_EQ(readFile(bin / file.name).size(), file.size) << file.name;
    }
    EXPECT_EQ(written, expectedFiles);
    for (const ImageBytes& expected : test.bytes) {
        // Cuts out exactly as many bytes as the case expects; the rest of the file is covered by
        // its size alone.
        EXPECT_EQ(readFile(bin / expected.file).substr(expected.offset, expected.bytes.size()),
                  expected.bytes)
            << expected.file << " at " << expected.offset;
    }

    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / test.program);
    std::vector<std::string> arguments{test.serial ? "/dev/ttyUSB1" : "10.0.0.7"};
    if (!test.serial) arguments.emplace_back("2007");
    arguments.insert(arguments.end(), {"FW", "FR", "PW", "PR"});
    arguments.insert(arguments.end(), test.variantWords.begin(), test.variantWords.end());
    arguments.push_back((appDir() / "MASTER" / test.firmware).string());
    // An empty image name leaves the folder with a trailing separator, which is how these updaters
    // are given several files at once.
    arguments.push_back((bin / test.image).string());
    EXPECT_EQ(services_.launcher.argumentLists.back(), arguments);
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

const QStringList kReceiveRow{"0", "65265", "3", "N", "", "", "N", "N", "1000", ""};
// Differs from the row above in the "Y" with "1" and "20": a frame of 20 bytes in several parts.
// Both rows together show that the image still grows by the same size for each frame.
const QStringList kMultiFrameReceiveRow{"0", "61444", "0", "Y", "1", "20", "N", "N", "1000", ""};
const QStringList kTransmitRow{"6", "0", "61444", "0", "8", "N", "Y", "N", "1000", ""};
// Board type 0 of 7 and 9: the narrower receive table and variant 7's reduced transmit table.
const QStringList kBoardReceiveRow{"0", "65265", "3", "N", "", "", "N", ""};
const QStringList kBoardMultiFrameReceiveRow{"0", "61444", "0", "Y", "1", "20", "N", ""};
const QStringList kBoardTransmitRow{"6", "0", "61444", "0", ""};

// Registers 40 (receive) and 50 (transmit) on the first frames, as "bank.bin" of 1 and 7 keeps
// them in the first receive and transmit mapping records.
const std::vector<ImageBytes> kSlaveRegisters{{"bank.bin", 16384, std::string("\x28\0\0\0", 4)},
                                              {"bank.bin", 49152, std::string("\x32\0\0\0", 4)}};

// Belongs behind the receive table in a case's steps, because it maps the first frame of that
// table.
Step defineReceive() {
    return {"Btn_Define_Receive_J1939", "TFDefineRecJ1939", {}, "40"};
}
// Likewise belongs behind the transmit table. The register differs from the receive one, so a
// mix-up of the two mappings would show in the image.
Step defineTransmit() {
    return {"Btn_Define_Transmit_J1939", "TFDefineTransJ1939", {}, "50"};
}

std::vector<ImageBytes> variant7Registers() {
    std::vector<ImageBytes> bytes = kSlaveRegisters;
    // "bank_data.bin": the receive register with its frame's data offset.
    bytes.push_back({"bank_data.bin", 10000, std::string("\x28\0\0\0", 4)});
    // A copy of the shared list with one more entry, so the cases of variant 1 keep theirs without
    // "bank_data.bin", a file that variant does not write.
    return bytes;
}

// 1 and 7 keep a fixed-size "bank.bin"; 3 and 9 a 2048-byte header and 32 bytes per receive
// frame, and 9's packed "bank.bin" 8 + 11 bytes per frame, the 21 bytes of settings, the
// 32-byte delete bitmask and 4 bytes per frame.
INSTANTIATE_TEST_SUITE_P(
    Variants, NetworkGatewayUpdate,
    ::testing::Values(
        NetworkCase{"Variant1",
                    1,
                    std::nullopt,
                    {{"Btn_Receive_J1939", "TFReceive_J1939_Frame_550", {kReceiveRow}},
                     defineReceive(),
                     {"Btn_Transmit_J1939", "TFTransmit_J1939_Frame_550", {kTransmitRow}},
                     defineTransmit()},
                    {{"bank.bin", 83968}},
                    kSlaveRegisters,
                    false,
                    "TCP_40520_Update",
                    "sim40520.sim",
                    {},
                    "bank.bin"},
        NetworkCase{"Variant3",
                    3,
                    std::nullopt,
                    {{"Btn_Receive_J1939",
                      "TFReceive_J1939_Frame_550",
                      {kReceiveRow, kMultiFrameReceiveRow}}},
                    {{"bank.bin", 2048 + 2 * 32}},
                    {},
                    false,
                    "TCP_40540_Update",
                    "sim40540.sim",
                    {},
                    "bank.bin"},
        NetworkCase{
            "Variant7Board0",
            7,
            0,
            {{"Btn_Receive_J1939", "TFReceiveJ1939", {kBoardReceiveRow}},
             defineReceive(),
             {"Btn_Transmit_J1939", "TFTransmit_J1939_Frame_Atmel_580", {kBoardTransmitRow}},
             defineTransmit()},
            {{"bank_pg.bin", 3000}, {"bank_data.bin", 65535}, {"bank.bin", 83968}},
            variant7Registers(),
            true,
            "Ser_40580_Update",
            "sim40580.sim",
            {"PG", "LP"},
            ""},
        NetworkCase{"Variant7Board1",
                    7,
                    1,
                    {{"Btn_Receive_J1939", "TFReceive_J1939_Frame_550", {kReceiveRow}},
                     defineReceive(),
                     {"Btn_Transmit_J1939", "TFTransmit_J1939_Frame_550", {kTransmitRow}},
                     defineTransmit()},
                    {{"bank_pg.bin", 3000}, {"bank_data.bin", 65535}, {"bank.bin", 83968}},
                    variant7Registers(),
                    false,
                    "TCP_40580_Update",
                    "sim40580K.sim",
                    {},
                    "bank.bin"},
        NetworkCase{"Variant9Board0",
                    9,
                    0,
                    {{"Btn_Receive_J1939",
                      "TFReceiveJ1939",
                      {kBoardReceiveRow, kBoardMultiFrameReceiveRow}}},
                    {{"bank_k.bin", 2048 + 2 * 32}, {"bank.bin", 8 + 2 * 11 + 21 + 32 + 2 * 4}},
                    {},
                    true,
                    "Ser_40600_Update",
                    "sim40600.sim",
                    {},
                    ""},
        NetworkCase{"Variant9Board1",
                    9,
                    1,
                    {{"Btn_Receive_J1939",
                      "TFReceive_J1939_Frame_550",
                      {kReceiveRow, kMultiFrameReceiveRow}}},
                    {{"bank_k.bin", 2048 + 2 * 32}, {"bank.bin", 8 + 2 * 11 + 21 + 32 + 2 * 4}},
                    {},
                    false,
                    "TCP_40600K_Update",
                    "Sim40540.sim",
                    {},
                    "bank_k.bin"}),
    [](const auto& info) { return std::string(info.param.name); });

// A child of a step's window; the test fails where it is missing.
template <typename Child>
Child& child(QWidget& window, const char* name) {
    Child* found = window.findChild<Child*>(name);
    if (!found) ADD_FAILURE() << name << " is missing in " << window.objectName().toStdString();
    return *found;
}

// In an SDO server window: frame `frame` (from 0) gets the variable `index` / `subIndex` of
// dimension list position `dimension` from the bytes at list positions `bytes`; in the write
// window `sendOnWrite` chooses "True".
void createSdo(QWidget& window, int frame, const char* index, const char* subIndex, int dimension,
               const std::vector<int>& bytes, bool sendOnWrite = false) {
    // The frame is selected first, as the entries below apply to it.
    clickListItem(child<QListWidget>(window, "LB_J1939_Frames"), frame);
    retypeEdit(child<QLineEdit>(window, "E_Index_SDO"), index);
    retypeEdit(child<QLineEdit>(window, "E_Sub_SDO"), subIndex);
    // The dimension must fit the number of bytes passed: the test uses position 1 for two bytes
    // and position 2 for one.
    chooseWithKeys(child<QComboBox>(window, "CB_Dim_SDO"), dimension);
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        // The lists are numbered from 1: {3, 4} sets "CB_Byte1_SDO" to position 3 and
        // "CB_Byte2_SDO" to position 4, which reach the image as bytes 3 and 4.
        const std::string list = "CB_Byte" + std::to_string(b + 1) + "_SDO";
        chooseWithKeys(child<QComboBox>(window, list.c_str()), bytes[b]);
    }
    // The list is looked up only on request, so the read window can be filled by the same
    // function.
    if (sendOnWrite) chooseWithKeys(child<QComboBox>(window, "CB_SDO_Send_on_Write"), 1);
    QTest::mouseClick(&child<QPushButton>(window, "Btn_Create"), Qt::LeftButton);
}

// The little-endian word at `offset`.
std::uint32_t wordAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Runs from the highest byte, b = 3, down to 0. The comparison comes before the decrement,
    // because an unsigned b can never be below zero.
    for (std::size_t b = 4; b-- > 0;) {
        // The cast keeps bytes from 0x80 up from being extended with their sign: 03 04 F0 00 gives
        // 0x00F00403. at() throws when the image is too short, instead of reading past its end.
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(offset + b));
    }
    return value;
}

// Every CANopen window filled from the main window's steps as a person fills it; the expected
// bytes and lines follow from what was typed.
TEST_F(GatewayUpdate, Variant4CompilesWhatItsCanopenWindowsWereGivenAndWritesItsEdsFile) {
    start(4);
    const std::filesystem::path project = app_->state().projectDir();
    editStep("Btn_Prm_Gen", [](QWidget& window) {
        for (const char* name : {"CB_En_SDO_Client_CANopen", "CB_En_NodeGuard_CANopen"}) {
            auto& box = child<QCheckBox>(window, name);
            // Space toggles the box that has the focus. Both boxes are expected to come up clear,
            // so one press must leave them checked.
            box.setFocus();
            QTest::keyClick(&box, Qt::Key_Space);
            EXPECT_TRUE(box.isChecked()) << name;
        }
    });
    // Receive frame 2 carries 20 bytes, behind the 8 of frame 1.
    EXPECT_EQ(
        typeTable("Btn_Receive_J1939", {{"0", "65265", "0"}, {"0", "61444", "3", "Y", "1", "20"}}),
        "TFReceive_J1939_Frame_550");
    // Short rows leave the remaining cells as the window offers them. The two rows differ in
    // priority and data page, so that both can be recognised in the frame identifiers below.
    EXPECT_EQ(typeTable("Btn_Transmit_J1939",
                        {{"6", "0", "61444", "0", "", "Y"}, {"3", "1", "65226", "7"}}),
              "TFTransmit_J1939_Frame_550");
    // The same index in both mappings, once in hexadecimal and once in decimal.
    EXPECT_EQ(editStep("Btn_Define_Receive_SDO",
                       [](QWidget& window) {
                           // Frame 1 counted from 0 is the multi-frame one, whose data starts at
                           // offset 8. A first frame with offset 0 would not show whether the
                           // offset is written.
                           createSdo(window, 1, "0x2000", "1", 1, {3, 4});
                       }),
              "TFDefine_Server_SDO_Read");
    EXPECT_EQ(editStep("Btn_Define_Transmit_SDO",
                       [](QWidget& window) { createSdo(window, 1, "8192", "2", 2, {5}, true); }),
              "TFDefine_Server_SDO_Write");
    // "2" typed in the "J1939 Frame" cells picks each list's second frame.
    EXPECT_EQ(typeTable("Btn_Define_Receive_TPDO", {{"0x181", "4", "3", "2", "Y", "", "Y", "500"}}),
              "TFDefine_TPDO");
    EXPECT_EQ(typeTable("Btn_Define_Transmit_RPDO", {{"0x201", "2", "1", "2", "rpm"}}),
              "TFDefine_RPDO");
    EXPECT_EQ(editStep("Btn_Set_SDO_Client",
                       [](QWidget& window) {
                           // Two of the five frames are changed and the other three left alone, so
                           // the image must show both typed and preset identifiers.
                           chooseWithKeys(child<QComboBox>(window, "CB_DP_1"), 1);
                           retypeEdit(child<QLineEdit>(window, "E_PGN_1"), "0xFEF1");
                           retypeEdit(child<QLineEdit>(window, "E_SA_1"), "3");
                           chooseWithKeys(child<QComboBox>(window, "CB_Pri_Res_Read"), 6);
                           retypeEdit(child<QLineEdit>(window, "E_PGN_2"), "0xFF00");
                           retypeEdit(child<QLineEdit>(window, "E_SA_2"), "0x80");
                       }),
              "TFDefine_Client_SDO");
    EXPECT_EQ(editStep("Btn_Set_NodeGuard",
                       [](QWidget& window) {
                           auto* grid = window.findChild<TableGrid*>();
                           ASSERT_NE(grid, nullptr);
                           // Columns 1 to 3 of the first row. They arrive in another order in the
                           // image: 5, then 3, then 1000 as E8 03.
                           retypeCell(*grid, 0, 1, "5");
                           retypeCell(*grid, 0, 2, "1000");
                           retypeCell(*grid, 0, 3, "3");
                           chooseWithKeys(child<QComboBox>(window, "CB_Pri_3"), 7);
                           retypeEdit(child<QLineEdit>(window, "E_SA_3"), "253");
                       }),
              "TFDefine_NodeGuard");

    putFirmware("sim40550.sim");
    update("Btn_CreateBin", {"Btn_Next", "Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_40550_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back(), canArguments("sim40550.sim"));

    // Receive 2 × 16, transmit 2 × 12, SDOs 16 and 20, TPDO 16, RPDO 8, node 4 bytes; each
    // table's device address is 0x68000 + its image offset.
    const std::string bytes = readFile(image());
    ASSERT_EQ(bytes.size(), 2048u + 32 + 24 + 16 + 20 + 16 + 8 + 4);
    // Entry count and device address of each table, in image order. The second one starts behind
    // two receive frames of 16 bytes: 2048 + 32 = 2080 = 0x820, so its address is 0x68820.
    const std::pair<std::uint32_t, std::uint32_t> tables[] = {
        {2, 0x68800}, {2, 0x68820}, {1, 0x68838}, {1, 0x68848},
        {1, 0x6885C}, {1, 0x6886C}, {1, 0x68874}};
    for (std::size_t t = 0; t < std::size(tables); ++t) {
        // The directory starts at offset 40 with 8 bytes per table, count first and address 4
        // bytes later. Table 7 ends at 40 + 7 × 8 = 96, where the client frames begin.
        EXPECT_EQ(wordAt(bytes, 40 + 8 * t), tables[t].first) << "table " << t + 1;
        EXPECT_EQ(wordAt(bytes, 44 + 8 * t), tables[t].second) << "table " << t + 1;
    }
    // The mask picks out the two bits in question; the other settings in this word are not
    // checked.
    EXPECT_EQ(wordAt(bytes, 24) & 0x0C, 0x0Cu) << "SDO client and node guarding on";
    // (data page × 65536 + PGN) × 256 + SA, the priority in front in the answer frames and in
    // every node-guarding frame.
    const std::uint32_t clientIds[] = {0x01FEF103, 0x18FF0080, 0x303, 0x404, 0x505};
    // The third has priority 7, 0x1C000000, the preset PGN 3 and the typed SA 253 = 0xFD. The
    // others are untouched presets.
    const std::uint32_t guardIds[] = {0x101, 0x202, 0x1C0003FD, 0x404, 0x505};
    for (std::size_t n = 0; n < 5; ++n) {
        EXPECT_EQ(wordAt(bytes, 96 + 4 * n), clientIds[n]) << "client frame " << n + 1;
        EXPECT_EQ(wordAt(bytes, 116 + 4 * n), guardIds[n]) << "node guarding frame " << n + 1;
    }
    // Receive frame 2: multi-frame, 20 bytes at data offset 8.
    EXPECT_EQ(wordAt(bytes, 2064), 0x00F00403u);
    EXPECT_EQ(bytes.substr(2068, 8), std::string("\x01\0\x01\0\x14\0\x08\0", 8));
    // Transmit frames: the first sent on data change, the second with data page 1.
    EXPECT_EQ(wordAt(bytes, 2080), 0x18F00400u);
    EXPECT_EQ(bytes[2084], '\x02');
    // Priority 3 is 0x0C000000, and data page 1 adds 0x01000000; PGN 65226 is 0xFECA, and SA 7 is
    // the low byte.
    EXPECT_EQ(wordAt(bytes, 2092), 0x0DFECA07u);
    // SDOs on the second frames (data offset 8): 2 bytes from bytes 3 and 4; 1 byte from byte 5,
    // sent on write.
    EXPECT_EQ(bytes.substr(2104, 12), std::string("\x01\0\x08\0\x00\x20\x01\x02\x03\0\x04\0", 12));
    // The same layout, with "8192" stored as 0x2000 like the hexadecimal entry, sub-index 2, size
    // 1 and byte 5. The flag for sending on write lies 16 bytes into this 20-byte record.
    EXPECT_EQ(bytes.substr(2120, 10), std::string("\x01\0\x08\0\x00\x20\x02\x01\x05\0", 10));
    EXPECT_EQ(bytes[2136], '\x01');
    // TPDO 0x181: 4 bytes from byte 3 of receive frame 2, on data change and every 500 ms.
    EXPECT_EQ(bytes.substr(2140, 16),
              std::string("\x81\x01\x04\x05\x03\0\x01\0\x08\0\0\0\xF4\x01\0\0", 16));
    // RPDO 0x201: 2 bytes into transmit frame 2.
    EXPECT_EQ(bytes.substr(2156, 8), std::string("\x01\x02\x02\0\x01\0\x08\0", 8));
    EXPECT_EQ(bytes.substr(2164, 4), std::string("\x05\x03\xE8\x03", 4));

    update("Btn_CreateBin_USB", {"Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 2u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "USB_40550_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back().back(), image().string());

    // Given without an extension, while the file is read back as "node.eds": the export has to add
    // it.
    services_.fileChooser.answer = project / "node";
    QTest::mouseClick(button("Btn_CANopen_EDSFile"), Qt::LeftButton);
    // Covers the whole test: no box may have appeared in the steps, the two updates or the export.
    EXPECT_EQ(prompter_.shown(), 0) << prompter_.errors.join("\n").toStdString();
    ASSERT_EQ(services_.fileChooser.dialogs.size(), 1u);
    EXPECT_EQ(services_.fileChooser.dialogs[0].folder, project);
    const std::string eds = readFile(project / "node.eds");
    const char* const cobIdOfTheReceivePdo =
        "[1400sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\n"
        "AccessType=rw\r\nDefaultValue=0x00000201\r\n";
    // A mapping entry holds index, sub-index and length in bits: 0x60000108 is 0x6000, sub 1, 8
    // bits. SubNumber counts sub-index 0 as well, so two mapped bytes give 3 and four give 5. In
    // 0x40000181 bit 30 is set on identifier 0x181, which in CANopen rules out remote requests for
    // the PDO.
    for (const char* expected : {
             "\r\nNrOfRXPDO=1\r\nNrOfTXPDO=1\r\n",
             cobIdOfTheReceivePdo,
             "[1600]\r\nSubNumber=3\r\n",
             "DefaultValue=0x60000108\r\n",
             "DefaultValue=0x60000208\r\n",
             "AccessType=rw\r\nDefaultValue=0x40000181\r\n",
             "[1A00]\r\nSubNumber=5\r\n",
             "[6050sub4]\r\n",
         }) {
        EXPECT_NE(eds.find(expected), std::string::npos) << expected;
    }
    // The transmit PDO carries 4 bytes, so its group has to end at sub-index 4.
    EXPECT_EQ(eds.find("[6050sub5]"), std::string::npos);
    // One group for 0x2000: the read-only variable of 2 bytes, then the written one of 1 byte,
    // and the file's closing empty line.
    const std::string variables =
        "[2000sub1]\r\nParameterName=Application Variable\r\nObjectType=0x7\r\n"
        "DataType=0x0006\r\nLowLimit=0x0000\r\nHighLimit=0xFFFF\r\nDefaultValue=0x0000\r\n"
        "AccessType=ro\r\nPDOMapping=0\r\n\r\n"
        "[2000sub2]\r\nParameterName=Application Variable\r\nObjectType=0x7\r\n"
        "DataType=0x0005\r\nLowLimit=0x00\r\nHighLimit=0xFF\r\nDefaultValue=0x00\r\n"
        "AccessType=rw\r\nPDOMapping=0\r\n\r\n\r\n";
    // Keeps the unsigned subtraction below from wrapping when the file is too short. Comparing the
    // end of the file also proves that nothing follows the variables.
    ASSERT_GE(eds.size(), variables.size());
    EXPECT_EQ(eds.substr(eds.size() - variables.size()), variables);
}

}  // namespace
}  // namespace weaver::testing
