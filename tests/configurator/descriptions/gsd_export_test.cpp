/*
 * Checks that pressing "Btn_GSD_File" turns the project folder's settings and two J1939 tables
 * into a .gsd file, or refuses with a message. The fixture runs a whole application of variant 8
 * on a temporary folder, with a fake file chooser and a recording prompter in place of real
 * dialogs. Tests built on it put the project files in place, set the chooser's answer, press the
 * button and then look at messages and files. The derived fixture fills the project through the
 * real windows instead, and the last test drives the real file dialog.
 */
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
#include <functional>

#include "configurator/app/configurator_app.h"
#include "configurator/compiler/profibus_gsd.h"
#include "configurator/editors/table_grid.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// Only the last extension counts, in any case. Another ending is kept and extended, so
// "device.txt" becomes "device.txt.gsd" and "device.gsd.old" becomes "device.gsd.old.gsd";
// replacing it would alter the name the person chose.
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

// Repeats one row `count` times, so only the number of frames varies; a count of 0 gives a table
// without rows, for a direction with no frames.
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
    // Empty `settings` leaves ParGen.xml out altogether, while "<P/>" writes a settings file that
    // names no value. The export tells them apart: a missing file is refused, an empty one is
    // accepted.
    void writeProject(const std::string& settings, int received, int transmitted) {
        if (!settings.empty()) writeFile(project() / "ParGen.xml", settings);
        writeFile(project() / "J1939_Receive.xml", table(kFrame, received));
        writeFile(project() / "J1939_Transmit.xml", table(kTransmitFrame, transmitted));
    }
    // The click is handled before mouseClick returns, so callers can check prompts and files on
    // the next line, but must set the chooser's and prompter's answers beforehand.
    void pressGsdFile() {
        QTest::mouseClick(app.mainWindow().findChild<QPushButton*>("Btn_GSD_File"), Qt::LeftButton);
    }
    // What the writer makes of the project as it stands.
    std::string expectedText() {
        // The result holds lines only when the project can be described; otherwise std::get throws
        // and the test fails. The folder is read at the time of this call, so the project files
        // must not change between the export and the comparison.
        const auto lines = gsdLinesOfProject(project(), gsdMakerLinesOfBuild());
        return gsdText(std::get<std::vector<std::string>>(lines));
    }

    // The order of these members matters: `app` is built from the folder, the prompter and the
    // services, so they are declared before it, and they outlive it because members are destroyed
    // in reverse order.
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app{variantRecord(8), appDir.path(), services.services(prompter)};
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
        // Starts from an empty folder, since a ParGen.xml left by the first case would give the
        // second one the settings it must lack.
        std::filesystem::remove_all(project());
        std::filesystem::create_directories(project());
        if (!c.settings.empty()) writeFile(project() / "ParGen.xml", c.settings);
        writeFile(project() / "J1939_Receive.xml", "<T>" + c.received + "</T>");
        writeFile(project() / "J1939_Transmit.xml", table(kTransmitFrame, c.transmitted));
        // An answer is ready although no dialog should open: if the refusal came too late, the
        // export would go on to write device.gsd and the last check would catch it.
        services.fileChooser.answer = project() / "device";
        prompter.errors.clear();
        pressGsdFile();
        EXPECT_EQ(prompter.errors, QStringList{c.message});
        // The list of dialogs is not cleared between cases, so this holds for the cases already
        // run as well.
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
    // Without one module per frame, the frames of a direction share a module, so three received
    // and two transmitted frames need 2 modules, not 5. The line breaks in the search text make it
    // match a whole line only.
    EXPECT_NE(written.find("\r\nMax_Module=2\r\n"), std::string::npos);

    // An upper-case extension is left alone, so the file appears under exactly the chosen name and
    // with the same bytes as the first export.
    services.fileChooser.answer = project() / "Station.GSD";
    pressGsdFile();
    EXPECT_EQ(readFile(project() / "Station.GSD"), written);
    EXPECT_FALSE(std::filesystem::exists(project() / "Station.GSD.gsd"));

    services.fileChooser.answer.reset();  // Cancel
    // The first export left this file behind; it is removed so that its absence after the press
    // proves that Cancel writes nothing.
    std::filesystem::remove(project() / "device.gsd");
    pressGsdFile();
    EXPECT_FALSE(std::filesystem::exists(project() / "device.gsd"));
    EXPECT_EQ(prompter.shown(), 0);
}

TEST_F(GsdExportTest, AnExistingFileIsReplacedOnlyAfterYes) {
    writeProject("<P/>", 1, 0);
    writeFile(project() / "device.gsd", "old\r\n");
    // The chooser returns "device" while the file on disk is "device.gsd", so the question comes
    // up only if the extension is added before looking for an existing file.
    services.fileChooser.answer = project() / "device";
    prompter.answers = {false};
    pressGsdFile();
    EXPECT_EQ(prompter.questions,
              QStringList{"File already exists! Do you want to overwrite the file?"});
    EXPECT_EQ(readFile(project() / "device.gsd"), "old\r\n");

    prompter.answers = {true};
    pressGsdFile();
    // The prompter keeps earlier questions, so the refused export and this one add up to two.
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(readFile(project() / "device.gsd"), expectedText());
}

// The project set up as a person does it, in the settings window and the two frame tables, with
// mouse and keys; then exported.
class GsdFromTheWindows : public GsdExportTest {
protected:
    // Clicks a main-window button and runs `use` on the modal window it opens.
    void inWindow(const char* button, const std::function<void(QWidget&)>& use) {
        // Set by the callback after `use` has run. A failed ASSERT inside the callback leaves only
        // the callback, so this flag is what tells the calling function that the window was really
        // used.
        bool used = false;
        // Scheduled before the click because the click does not return while the modal window is
        // open; the window's own event loop then runs the callback.
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr) << button;
            // Key presses go to the focus widget, and the application has one only while one of
            // its windows is active.
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            use(*window);
            used = true;
            // `use` is expected to end with an accepted OK. A window still open here has refused
            // its input, so the prompter's errors are printed; closing it then ends the modal loop
            // that would otherwise keep the test waiting.
            EXPECT_FALSE(window->isVisible()) << button << ": " << prompter.errors.join("\n");
            window->close();
        });
        QTest::mouseClick(app.mainWindow().findChild<QPushButton*>(button), Qt::LeftButton);
        EXPECT_TRUE(used) << button;
    }
    static void keys(const QString& text) {
        for (const QChar c : text) {
            // The focus widget is looked up again for each character, because the first key typed
            // into a table cell can open an editor that takes over the focus.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    static void key(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    // Types each row's cells from the first column on, Tab between them.
    static void typeRows(QWidget& window, const std::vector<QStringList>& rows) {
        auto* grid = window.findChild<TableGrid*>();
        ASSERT_NE(grid, nullptr);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Typing starts in grid column 1; column 0 is not filled. The row is scrolled into
            // view first, as the click goes to a position in the viewport, which is the widget
            // that receives an item view's mouse events.
            QTableWidgetItem* first = grid->item(static_cast<int>(r), 1);
            grid->scrollToItem(first);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(first).center());
            for (const QString& cell : rows[r]) {
                keys(cell);
                key(Qt::Key_Tab);
            }
        }
        QTest::mouseClick(window.findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    }
};

TEST_F(GsdFromTheWindows, TheExportedFileDescribesWhatWasEntered) {
    inWindow("Btn_Prm_Gen", [](QWidget& window) {
        auto* id = window.findChild<QLineEdit*>("E_ID_DEV_PROFI_Slave");
        QTest::mouseClick(id, Qt::LeftButton);
        // Selects the present text so that "12" replaces it rather than being added to it.
        QTest::keyClick(id, Qt::Key_A, Qt::ControlModifier);
        keys("12");
        // Clicks near the left edge, where the box itself is drawn: a check box reacts only over
        // its box and label, and the middle of a wide widget can lie outside both.
        QTest::mouseClick(window.findChild<QCheckBox*>("CB_PROFIS_Send_J1939_by_PROFIBUS"),
                          Qt::LeftButton, {}, QPoint(6, 10));
        QTest::mouseClick(window.findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    });
    inWindow("Btn_Receive_J1939", [](QWidget& window) {
        // Only data page, PGN and source address are typed; the remaining cells keep what the
        // window puts there. The transmit rows below have the priority in front.
        typeRows(window, {{"0", "65265", "0"}, {"0", "65266", "0"}, {"0", "65267", "0"}});
    });
    inWindow("Btn_Transmit_J1939", [](QWidget& window) {
        typeRows(window, {{"6", "0", "61444", "0"}, {"6", "0", "61445", "0"}});
    });
    // Looks at the stored settings before exporting, so that a value lost by the settings window
    // is not mistaken for an export error.
    const std::string settings = readFile(project() / "ParGen.xml");
    EXPECT_NE(settings.find("<Profi_ID>12</Profi_ID>"), std::string::npos) << settings;
    EXPECT_NE(settings.find("<Profi_Send_J1939>1</Profi_Send_J1939>"), std::string::npos);

    services.fileChooser.answer = project() / "Station";
    pressGsdFile();
    EXPECT_EQ(prompter.shown(), 0) << prompter.errors.join("\n").toStdString();
    const std::string written = readFile(project() / "Station.gsd");
    EXPECT_EQ(written, expectedText());
    // Three 8-byte frames in and two out, each with one status byte, in one module each way.
    for (const char* line : {"\r\nModule=\"DI  (PORT1)    \" 0x42,0x18,0x00,0x01\r\n1\r\n",
                             "\r\nModule=\"DO  (PORT2)    \" 0x82,0x10,0x00,0x02\r\n2\r\n",
                             "\r\nMax_Module=2\r\n", "\r\nMax_Data_Len=42\r\n"}) {
        // In: 3 * 8 + 1 = 25 bytes, out: 2 * 8 + 1 = 17 bytes, together the 42 of Max_Data_Len.
        // The second byte of each module line is the length less one: 0x18 is 24 and 0x10 is 16.
        EXPECT_NE(written.find(line), std::string::npos) << line;
    }
}

// The real dialog opens in the project folder with the one file type and never asks about an
// existing file itself.
TEST(DialogFileChooser, ReturnsAnExistingFileWithoutAskingAboutIt) {
    TempDir folder;
    writeFile(folder.path() / "device.gsd", "old");
    // Stays false if no file dialog came up, in which case the checks inside the callback would
    // not have run either.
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
            // Without a message box the cast gives null and nothing is recorded, which leaves
            // `questions` empty as the test expects.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << box->text();
                box->reject();
            }
        });
        dialog->selectFile(qtPath(folder.path() / "device.gsd"));
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog keeps its accept() protected
    });
    // chooseSaveFile returns only once the dialog is closed, so the callback that accepts it has
    // to be scheduled before this call.
    DialogFileChooser chooser;
    const auto chosen =
        chooser.chooseSaveFile(nullptr, folder.path(), "Generic Station Description (*.gsd)");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(chosen, folder.path() / "device.gsd");
}

}  // namespace
}  // namespace weaver::testing
