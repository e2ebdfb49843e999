#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "configurator/app/configurator_app.h"
#include "configurator/descriptions/eds_file.h"
#include "configurator/editors/table_grid.h"
#include "configurator/shell/maker_web.h"
#include "tests/support/fake_services.h"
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
    // Clicks a step button and, in the table window it opens, fills the rows and presses OK.
    void fillTable(const char* step, const std::vector<QStringList>& rows) {
        bool filled = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TableEditorWindow*>(QApplication::activeModalWidget());
            if (!window) return;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < rows[r].size(); ++c) {
                    window->grid()->item(static_cast<int>(r), c + 1)->setText(rows[r][c]);
                }
            }
            QTest::mouseClick(window->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
            filled = !window->isVisible();
        });
        QTest::mouseClick(button(step), Qt::LeftButton);
        EXPECT_TRUE(filled) << step << ": " << prompter_.errors.join("\n").toStdString();
    }
    // Clicks an update button and, in the launcher it shows, presses `presses` in turn.
    void update(const char* name, std::vector<const char*> presses) {
        QTimer::singleShot(0, [&] {
            QWidget* launcher = QApplication::activeModalWidget();
            ASSERT_NE(launcher, nullptr);
            for (const char* press : presses) {
                QTest::mouseClick(launcher->findChild<QPushButton*>(press), Qt::LeftButton);
            }
            launcher->close();
        });
        QTest::mouseClick(button(name), Qt::LeftButton);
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
    QTimer::singleShot(0, [&] {
        QWidget* launcher = QApplication::activeModalWidget();
        ASSERT_NE(launcher, nullptr);
        const char* octets[] = {"10", "0", "0", "7"};
        for (int field = 0; field < 4; ++field) {
            const std::string name = "E_IP" + std::to_string(field + 1);
            auto* octet = launcher->findChild<QLineEdit*>(name.c_str());
            // The launcher offers the last address used; the technician types over it.
            QTest::keyClick(octet, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(octet, octets[field]);
        }
        for (const char* press : {"Btn_Ping", "Btn_Next", "Btn_Update"}) {
            QTest::mouseClick(launcher->findChild<QPushButton*>(press), Qt::LeftButton);
        }
        launcher->close();
    });
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);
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
