/*
 * Presses the EDS button of a configurator set up on a temporary folder and checks what reaches
 * the file chooser, the prompter and the disk. The fixture writes a small project, and each test
 * scripts the fakes, clicks, and then reads what they recorded. The expected text comes from the
 * same reader and writer that the export relies on, so the tests mainly pin the flow around them:
 * refusal, file naming, cancelling and overwriting.
 */
#include "configurator/descriptions/eds_export.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "configurator/app/configurator_app.h"
#include "configurator/descriptions/eds_file.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

constexpr const char* kMaker = "eds@maker.example";

// "EDS File" of the J1939 / CANopen converter's main window.
class EdsExportTest : public ::testing::Test {
protected:
    EdsExportTest() {
        std::filesystem::create_directories(app.state().workspace.projectsDir / "Plant");
        app.state().setProject("Plant");
        writeFile(app.state().workspace.home / "WeaverWeb.xml",
                  std::string("<WeaverWeb><email>") + kMaker + "</email></WeaverWeb>");
        writeFile(project() / "CANopen_TPDO.xml",
                  R"(<Define_TPDO><row COB-ID="0x181" Dimension="4"/></Define_TPDO>)");
        writeFile(project() / "CANopen_Define_Server_SDO_Read.xml",
                  R"(<R><row NrPdo="1" Index="0x2000" SubIndex="1" Dimension="2"/></R>)");
    }
    std::filesystem::path project() { return app.state().projectDir(); }
    void pressEdsFile() {
        QTest::mouseClick(app.mainWindow().findChild<QPushButton*>("Btn_CANopen_EDSFile"),
                          Qt::LeftButton);
    }
    std::string expectedText() { return edsText(readEdsProject(project()), kMaker); }

    // The order of these members matters: the app is built last from the folder and the services,
    // and is destroyed first, while both still exist.
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{variantRecord(4), appDir.path(), services.services(prompter)};
};

TEST_F(EdsExportTest, AProjectThatCannotBeDescribedIsRefusedBeforeAnyDialog) {
    // 8192 is 0x2000, so this row clashes with row 1 of the fixture's read mapping, although it is
    // written in decimal and has another Dimension.
    writeFile(project() / "CANopen_Define_Server_SDO_Write.xml",
              R"(<W><row NrPdo="1" Index="8192" SubIndex="1" Dimension="0"/></W>)");
    // With an answer ready, an export that went ahead would leave device.eds behind, which the
    // last check would notice.
    services.fileChooser.answer = project() / "device";
    pressEdsFile();
    EXPECT_EQ(prompter.errors,
              QStringList{"Index 0x2000 with SubIndex 1 is defined twice, in "
                          "CANopen_Define_Server_SDO_Read.xml row 1 and in "
                          "CANopen_Define_Server_SDO_Write.xml row 1: the EDS file can describe "
                          "it only once."});
    EXPECT_TRUE(services.fileChooser.dialogs.empty());
    EXPECT_FALSE(std::filesystem::exists(project() / "device.eds"));
}

TEST_F(EdsExportTest, TheChosenNameGetsItsExtensionAndTheFileTheWritersText) {
    services.fileChooser.answer = project() / "device";
    pressEdsFile();
    EXPECT_EQ(prompter.shown(), 0) << prompter.errors.join("\n").toStdString();
    ASSERT_EQ(services.fileChooser.dialogs.size(), 1u);
    EXPECT_EQ(services.fileChooser.dialogs[0].folder, project());
    EXPECT_EQ(services.fileChooser.dialogs[0].fileType, "Electronic Data Sheet (*.eds)");
    const std::string written = readFile(project() / "device.eds");
    EXPECT_EQ(written, expectedText());
    // expectedText() runs the reader and writer too, so a few literal lines are checked as well.
    // The line breaks around each part make it match a whole line.
    for (const char* part :
         {"\r\nCreatedBy=eds@maker.example\r\n", "\r\nNrOfTXPDO=1\r\n", "\r\n[2000sub1]\r\n"}) {
        EXPECT_NE(written.find(part), std::string::npos) << part;
    }

    // An extension in capitals already counts, so no second one is added.
    services.fileChooser.answer = project() / "Node.EDS";
    pressEdsFile();
    EXPECT_EQ(readFile(project() / "Node.EDS"), written);
    EXPECT_FALSE(std::filesystem::exists(project() / "Node.EDS.eds"));

    services.fileChooser.answer.reset();  // Cancel
    // Removed first, because the file from the first click would otherwise hide whether a
    // cancelled dialog still writes.
    std::filesystem::remove(project() / "device.eds");
    pressEdsFile();
    EXPECT_FALSE(std::filesystem::exists(project() / "device.eds"));
    EXPECT_EQ(prompter.shown(), 0);
}

TEST_F(EdsExportTest, AnExistingFileIsReplacedOnlyAfterYes) {
    writeFile(project() / "device.eds", "old\r\n");
    services.fileChooser.answer = project() / "device.eds";
    prompter.answers = {false};
    pressEdsFile();
    EXPECT_EQ(prompter.questions,
              QStringList{"File already exists! Do you want to overwrite the file?"});
    EXPECT_EQ(readFile(project() / "device.eds"), "old\r\n");

    // The chooser still gives the same path, so only the prompter's answer differs from the first
    // click.
    prompter.answers = {true};
    pressEdsFile();
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(readFile(project() / "device.eds"), expectedText());
}

}  // namespace
}  // namespace weaver::testing
