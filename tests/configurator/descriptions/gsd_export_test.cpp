#include "configurator/descriptions/gsd_export.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "configurator/app/configurator_app.h"
#include "configurator/compiler/profibus_gsd.h"
#include "configurator/editors/table_grid.h"
#include "tests/support/fake_services.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

TEST(GsdFileName, AddsTheExtensionUnlessTheNameEndsInItInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/p/device", "/p/device.gsd"},         {"/p/device.gsd", "/p/device.gsd"},
        {"/p/DEVICE.GSD", "/p/DEVICE.GSD"},     {"/p/device.Gsd", "/p/device.Gsd"},
        {"/p/device.txt", "/p/device.txt.gsd"}, {"/p/device.gsd.old", "/p/device.gsd.old.gsd"},
    };
    for (const auto& [chosen, saved] : cases) {
        EXPECT_EQ(gsdFileName(chosen), std::filesystem::path(saved)) << chosen;
    }
}

const std::string kFrame =
    R"(<Row DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N"/>)";
const std::string kTransmitFrame = R"(<Row Priority="6" DataPage="0" PGN="61444"/>)";

std::string table(const std::string& row, int count) {
    std::string rows;
    for (int n = 0; n < count; ++n) rows += row;
    return "<Table>" + rows + "</Table>";
}

// "GSD File" of the J1939 / PROFIBUS slave's main window.
class GsdExportTest : public ::testing::Test {
protected:
    GsdExportTest() {
        std::filesystem::create_directories(app.state().workspace.projectsDir / "Plant");
        app.state().setProject("Plant");
    }
    std::filesystem::path project() { return app.state().projectDir(); }
    void writeProject(const std::string& settings, int received, int transmitted) {
        if (!settings.empty()) writeFile(project() / "ParGen.xml", settings);
        writeFile(project() / "J1939_Receive.xml", table(kFrame, received));
        writeFile(project() / "J1939_Transmit.xml", table(kTransmitFrame, transmitted));
    }
    void pressGsdFile() {
        QTest::mouseClick(app.mainWindow().findChild<QPushButton*>("Btn_GSD_File"),
                          Qt::LeftButton);
    }
    // What the writer makes of the project as it stands.
    std::string expectedText() {
        const auto lines = gsdLinesOfProject(project(), gsdMakerLinesOfBuild());
        return gsdText(std::get<std::vector<std::string>>(lines));
    }

    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{8, appDir.path(), services.services(prompter)};
};

TEST_F(GsdExportTest, AProjectThatCannotBeDescribedIsRefusedBeforeAnyDialog) {
    const struct {
        const char* what;
        std::string settings;
        std::string received;
        int transmitted;
        QString message;
    } cases[] = {
        {"a 100-byte module with one module per frame", "<P><Profi_Module>1</Profi_Module></P>",
         R"(<Row TransportProtocol="Y" NumBytes="100"/>)", 0,
         "Error!! Is not possible to create a module greater of 64 byte. Please, uncheck the "
         "\"Module for every J1939 Frame\" option"},
        {"no communication settings", "", kFrame, 0,
         "Error! Please set the Set Communication Parameter before to create the GSD file"},
        {"a transport frame without its byte count", "<P><Profi_Module>1</Profi_Module></P>",
         R"(<Row TransportProtocol="Y"/>)", 0,
         "The GSD file cannot be written: a module would hold fewer than 1 byte."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(project());
        std::filesystem::create_directories(project());
        if (!c.settings.empty()) writeFile(project() / "ParGen.xml", c.settings);
        writeFile(project() / "J1939_Receive.xml", "<T>" + c.received + "</T>");
        writeFile(project() / "J1939_Transmit.xml", table(kTransmitFrame, c.transmitted));
        services.fileChooser.answer = project() / "device";
        prompter.errors.clear();
        pressGsdFile();
        EXPECT_EQ(prompter.errors, QStringList{c.message});
        EXPECT_TRUE(services.fileChooser.dialogs.empty());
        EXPECT_FALSE(std::filesystem::exists(project() / "device.gsd"));
    }
}

TEST_F(GsdExportTest, TheChosenNameGetsItsExtensionAndTheFileTheWritersLines) {
    writeProject("<P/>", 3, 2);
    services.fileChooser.answer = project() / "device";
    pressGsdFile();
    EXPECT_EQ(prompter.shown(), 0) << prompter.errors.join("\n").toStdString();
    ASSERT_EQ(services.fileChooser.dialogs.size(), 1u);
    EXPECT_EQ(services.fileChooser.dialogs[0].folder, project());
    EXPECT_EQ(services.fileChooser.dialogs[0].fileType, "Generic Station Description (*.gsd)");
    const std::string written = readFile(project() / "device.gsd");
    EXPECT_EQ(written, expectedText());
    EXPECT_NE(written.find("\r\nMax_Module=2\r\n"), std::string::npos);

    services.fileChooser.answer = project() / "Station.GSD";
    pressGsdFile();
    EXPECT_EQ(readFile(project() / "Station.GSD"), written);
    EXPECT_FALSE(std::filesystem::exists(project() / "Station.GSD.gsd"));

    services.fileChooser.answer.reset();  // Cancel
    std::filesystem::remove(project() / "device.gsd");
    pressGsdFile();
    EXPECT_FALSE(std::filesystem::exists(project() / "device.gsd"));
    EXPECT_EQ(prompter.shown(), 0);
}

TEST_F(GsdExportTest, AnExistingFileIsReplacedOnlyAfterYes) {
    writeProject("<P/>", 1, 0);
    writeFile(project() / "device.gsd", "old\r\n");
    services.fileChooser.answer = project() / "device";
    prompter.answers = {false};
    pressGsdFile();
    EXPECT_EQ(prompter.questions,
              QStringList{"File already exists! Do you want to overwrite the file?"});
    EXPECT_EQ(readFile(project() / "device.gsd"), "old\r\n");

    prompter.answers = {true};
    pressGsdFile();
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(readFile(project() / "device.gsd"), expectedText());
}

// The real dialog opens in the project folder with the one file type and never asks about an
// existing file itself.
TEST(DialogFileChooser, ReturnsAnExistingFileWithoutAskingAboutIt) {
    TempDir folder;
    writeFile(folder.path() / "device.gsd", "old");
    bool checked = false;
    QStringList questions;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Generic Station Description (*.gsd)"});
        EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()),
                  folder.path());
        checked = true;
        // Should Qt ask, its box is answered No and recorded, so the test cannot hang.
        QTimer::singleShot(200, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << box->text();
                box->reject();
            }
        });
        dialog->selectFile(qtPath(folder.path() / "device.gsd"));
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog keeps its accept() protected
    });
    DialogFileChooser chooser;
    const auto chosen =
        chooser.chooseSaveFile(nullptr, folder.path(), "Generic Station Description (*.gsd)");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(chosen, folder.path() / "device.gsd");
}

}  // namespace
}  // namespace weaver::testing
