#include <gtest/gtest.h>

#include <QApplication>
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
#include "configurator/descriptions/eds_file.h"
#include "configurator/editors/table_grid.h"
#include "configurator/shell/maker_web.h"
#include "tests/support/fake_services.h"
#include "tests/support/launcher_input.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// The J1939 / CAN converters from their main window: the tables filled in the windows their
// step buttons open, then "Update Device" compiles and its launcher starts the product's updater.
class GatewayUpdate : public ::testing::Test {
protected:
    void start(int variant) {
        app_ = std::make_unique<ConfiguratorApp>(variant, appDir_.path(),
                                                 services_.services(prompter_));
        std::filesystem::create_directories(app_->state().workspace.projectsDir / "Plant");
        app_->state().setProject("Plant");
    }
    QPushButton* button(const char* name) {
        return app_->mainWindow().findChild<QPushButton*>(name);
    }
    // Clicks a step button, lets `edit` work in the window it opens and presses OK there; the
    // name of that window.
    QString editStep(const char* step, const std::function<void(QWidget&)>& edit) {
        QString opened;
        bool saved = false;
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) return;
            opened = window->objectName();
            edit(*window);
            QTest::mouseClick(window->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
            saved = !window->isVisible();
        });
        QTest::mouseClick(button(step), Qt::LeftButton);
        EXPECT_TRUE(saved) << step << ": " << prompter_.errors.join("\n").toStdString();
        return opened;
    }
    // Clicks a step button and, in the table window it opens, fills the rows and presses OK.
    QString fillTable(const char* step, const std::vector<QStringList>& rows) {
        return editStep(step, [&](QWidget& window) {
            auto* table = qobject_cast<TableEditorWindow*>(&window);
            ASSERT_NE(table, nullptr) << step;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < rows[r].size(); ++c) {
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
            ASSERT_GT(frames->count(), 0) << step;
            QTest::mouseClick(frames->viewport(), Qt::LeftButton, {},
                              frames->visualItemRect(frames->item(0)).center());
            auto* field = window.findChild<QLineEdit*>("E_Index_Modbus");
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClicks(field, index);
            QTest::mouseClick(window.findChild<QPushButton*>("Btn_Create"), Qt::LeftButton);
        });
    }
    // Set Communication: the settings window's values as they come, on board type `boardType`
    // where the variant has board types.
    void saveSettings(std::optional<int> boardType) {
        editStep("Btn_Prm_Gen", [&](QWidget& window) {
            if (!boardType) return;
            auto* board = window.findChild<QComboBox*>("CB_Select_Device");
            ASSERT_NE(board, nullptr);
            QTest::keyClick(board, Qt::Key_Home);
            for (int step = 0; step < *boardType; ++step) QTest::keyClick(board, Qt::Key_Down);
            ASSERT_EQ(board->currentIndex(), *boardType);
        });
    }
    // Clicks an update button and, in the launcher it shows, lets `prepare` fill in the first
    // page, then presses `presses` in turn.
    void update(const char* name, std::vector<const char*> presses,
                const std::function<void(QWidget&)>& prepare = {}) {
        QTimer::singleShot(0, [&] {
            QWidget* launcher = QApplication::activeModalWidget();
            ASSERT_NE(launcher, nullptr);
            if (prepare) prepare(*launcher);
            for (const char* press : presses) {
                QTest::mouseClick(launcher->findChild<QPushButton*>(press), Qt::LeftButton);
            }
            launcher->close();
        });
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
    // The first pages of the TCP and serial launchers, for `update`.
    static std::function<void(QWidget&)> typeAddress(const std::string& address) {
        return [address](QWidget& launcher) { typeDeviceAddress(launcher, address); };
    }
    static std::function<void(QWidget&)> portItem(int index) {
        return [index](QWidget& launcher) { choosePort(launcher, index); };
    }
    // The launchers refuse to start an update whose ticked firmware is missing.
    void putFirmware(const char* firmware) {
        writeFile(app_->state().workspace.masterDir / firmware, "firmware");
    }
    std::filesystem::path appDir() { return app_->state().workspace.appDir; }
    std::filesystem::path image() { return app_->state().projectDir() / "bin" / "bank.bin"; }
    std::vector<std::string> canArguments(const char* firmware) {
        return {
            "ttyUSB0",       "0", "FW", "FR", "PW", "PR", (appDir() / "MASTER" / firmware).string(),
            image().string()};
    }

    TempDir appDir_;
    RecordingPrompter prompter_;
    FakeServices services_;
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
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_40570_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back(), canArguments("sim40570.sim"));
    const std::string bytes = readFile(image());
    ASSERT_EQ(bytes.size(), 18432u + 16 + 12);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x00\x01", 2));
    EXPECT_EQ(bytes.substr(8192, 2), std::string("\x00\x02", 2));

    update("Btn_CreateBin_USB", {"Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 2u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "USB_40570_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back().back(), image().string());
}

TEST_F(GatewayUpdate, Variant1006StartsTheCustomerUpdaterWithTheHeaderImage) {
    start(1006);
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
    EXPECT_EQ(bytes.substr(44, 8), std::string("\x14\0\0\0\x08\0\0\0", 8));
}

TEST_F(GatewayUpdate, Variant8ModuleCheckStopsTheUpdateBeforeTheCompile) {
    start(8);
    const std::filesystem::path project = app_->state().projectDir();
    writeFile(project / "ParGen.xml", "<ParGen><Profi_Module>1</Profi_Module></ParGen>");
    writeFile(project / "J1939_Receive.xml",
              R"(<R><Row DataPage="0" PGN="60000" SourceAddress="0" TransportProtocol="Y" )"
              R"(StartByte="0" NumBytes="100"/></R>)");
    writeFile(image(), "old image");
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);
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
    fillTable("Btn_Modbus_Write_Request",
              {{"1", "Holding Register", "0", "1", "0", "N", "0", "[1,2]", ""}});
    fillTable("Btn_Modbus_Read_Request",
              {{"2", "Coil Status", "0", "2", "100", "0", "[1,1][1,2]", ""}});
    putFirmware("sim40560.sim");
    update("Btn_CreateBin", {"Btn_Next", "Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_40560_Update");
    const std::filesystem::path bin = app_->state().projectDir() / "bin";
    EXPECT_EQ(services_.launcher.argumentLists.back().back(), (bin / "").string());
    const std::string bank1 = readFile(bin / "bank1.bin");
    ASSERT_EQ(bank1.size(), 4096u);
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
    services_.pinger.answers = true;
    update("Btn_CreateBin", {"Btn_Ping", "Btn_Next", "Btn_Update"}, typeAddress("10.0.0.7"));
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "Ethernet_Update");
    const std::string document = readFile(appDir() / "Ethernet_Update.xml");
    for (const char* address : {"0x8000", "0x68000", "0x58000"}) {
        EXPECT_NE(document.find(std::string("<Ope_Start_Address>") + address + "<"),
                  std::string::npos)
            << address << " in " << document;
    }
    EXPECT_NE(document.find("<IP_Address_Dev>10.0.0.7<"), std::string::npos) << document;

    const std::string bank1 = readFile(project / "bin" / "bank1.bin");
    const std::string bank2 = readFile(project / "bin" / "bank2.bin");
    ASSERT_EQ(bank1.size(), 32768u);
    ASSERT_EQ(bank2.size(), 34816u);
    EXPECT_EQ(bank1.substr(72, 4), std::string("\x03\0\0\0", 4));
    // Read, DM1 read (behind the area's first 1900 bytes) and write, in that order.
    EXPECT_EQ(bank1.substr(2048 + 16, 4), std::string("\x07\0\0\x0A", 4));
    EXPECT_EQ(bank1.substr(2048 + 32, 2), std::string("\xCF\x07", 2));
    EXPECT_EQ(bank1.substr(2048 + 64 + 9, 1), "\x05");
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
    update("Btn_CreateBin", {"Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "Ethernet_Update");
    EXPECT_EQ(readFile(image()).size(), 34816u);
    const std::string document = readFile(appDir() / "Ethernet_Update.xml");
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
    const char* mappedRegister = nullptr;  // a mapping window's register on the first frame
};

struct ImageFile {
    const char* name;
    std::size_t size;
};

// Bytes that only reach an image through the windows' entries.
struct ImageBytes {
    const char* file;
    std::size_t offset;
    std::string bytes;
};

// A variant updated over Ethernet, or on board type 0 of 7 and 9 over a serial port.
struct NetworkCase {
    const char* name;
    int variant;
    std::optional<int> boardType;
    std::vector<Step> steps;
    std::vector<ImageFile> files;
    std::vector<ImageBytes> bytes;
    bool serial;
    const char* program;
    const char* firmware;                   // as it lies in MASTER
    std::vector<std::string> variantWords;  // the serial updater's words after the operations
    const char* image;  // in the project's "bin" folder; empty: the folder itself
};

void PrintTo(const NetworkCase& test, std::ostream* out) {
    *out << test.name;
}

class NetworkGatewayUpdate : public GatewayUpdate,
                             public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(NetworkGatewayUpdate, StepsOpenTheirEditorsAndTheLauncherStartsTheUpdaterOnTheImages) {
    const NetworkCase& test = GetParam();
    start(test.variant);
    saveSettings(test.boardType);
    for (const Step& step : test.steps) {
        const QString opened = step.mappedRegister ? mapFirstFrame(step.button, step.mappedRegister)
                                                   : fillTable(step.button, step.rows);
        EXPECT_EQ(opened, step.window) << step.button;
    }

    putFirmware(test.firmware);
    services_.ports = {"ttyUSB0", "ttyUSB1"};
    services_.pinger.answers = true;
    if (test.serial) {
        update("Btn_CreateBin", {"Btn_Next", "Btn_Update"}, portItem(1));
    } else {
        update("Btn_CreateBin", {"Btn_Ping", "Btn_Next", "Btn_Update"}, typeAddress("10.0.0.7"));
    }

    const std::filesystem::path bin = app_->state().projectDir() / "bin";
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
    arguments.push_back((bin / test.image).string());
    EXPECT_EQ(services_.launcher.argumentLists.back(), arguments);
    EXPECT_TRUE(prompter_.errors.isEmpty()) << prompter_.errors.join("\n").toStdString();
}

const QStringList kReceiveRow{"0", "65265", "3", "N", "", "", "N", "N", "1000", ""};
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

Step defineReceive() {
    return {"Btn_Define_Receive_J1939", "TFDefineRecJ1939", {}, "40"};
}
Step defineTransmit() {
    return {"Btn_Define_Transmit_J1939", "TFDefineTransJ1939", {}, "50"};
}

std::vector<ImageBytes> variant7Registers() {
    std::vector<ImageBytes> bytes = kSlaveRegisters;
    // "bank_data.bin": the receive register with its frame's data offset.
    bytes.push_back({"bank_data.bin", 10000, std::string("\x28\0\0\0", 4)});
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

// The CANopen documents are written here as their own windows save them; the frames are typed in
// the frame tables, and the EDS file is written by the main window's button.
TEST_F(GatewayUpdate, Variant4CompilesItsCanopenTablesStartsItsUpdatersAndWritesItsEdsFile) {
    start(4);
    fillTable("Btn_Receive_J1939", {{"0", "65265", "0", "N", "", "", "N", "N", "1000", ""}});
    fillTable("Btn_Transmit_J1939", {{"6", "0", "61444", "0", "", "N", "Y", "N", "1000", ""}});
    const std::filesystem::path project = app_->state().projectDir();
    writeFile(project / "CANopen_TPDO.xml",
              R"(<Define_TPDO><row COB-ID="0x181" Dimension="8" Offset="1" Frame_J1939="1" )"
              R"(DataChange="Y" OnCAN="N" OnTimer="N" SendTimer="0" Mnemonic=""/></Define_TPDO>)");
    writeFile(project / "CANopen_RPDO.xml",
              R"(<Define_RPDO><row COB-ID="0x201" Dimension="2" Offset="1" Frame_J1939="1" )"
              R"(Mnemonic=""/></Define_RPDO>)");

    putFirmware("sim40550.sim");
    update("Btn_CreateBin", {"Btn_Next", "Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 1u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "CAN_40550_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back(), canArguments("sim40550.sim"));
    const std::string bytes = readFile(image());
    ASSERT_EQ(bytes.size(), 2048u + 16 + 12 + 16 + 8);
    // One TPDO at 0x6881C and one RPDO at 0x6882C.
    EXPECT_EQ(bytes.substr(72, 16),
              std::string("\x01\0\0\0\x1C\x88\x06\0\x01\0\0\0\x2C\x88\x06\0", 16));
    EXPECT_EQ(bytes.substr(2076, 2), "\x81\x01");

    update("Btn_CreateBin_USB", {"Btn_Update"});
    ASSERT_EQ(services_.launcher.programs.size(), 2u) << prompter_.errors.join("\n").toStdString();
    EXPECT_EQ(services_.launcher.programs.back(), appDir() / "USB_40550_Update");
    EXPECT_EQ(services_.launcher.argumentLists.back().back(), image().string());

    services_.fileChooser.answer = project / "node";
    QTest::mouseClick(button("Btn_CANopen_EDSFile"), Qt::LeftButton);
    EXPECT_EQ(prompter_.shown(), 0) << prompter_.errors.join("\n").toStdString();
    const std::string eds = readFile(project / "node.eds");
    EXPECT_EQ(eds, edsText(readEdsProject(project), makerEmailAddress(app_->state().workspace)));
    EXPECT_NE(eds.find("\r\nNrOfRXPDO=1\r\nNrOfTXPDO=1\r\n"), std::string::npos);
    EXPECT_NE(eds.find("\r\n[6050sub8]\r\nParameterName=l8\r\n"), std::string::npos);
}

}  // namespace
}  // namespace weaver::testing
