#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "configurator/app/configurator_app.h"
#include "configurator/editors/table_grid.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/compiler/generated_project.h"
#include "tests/support/fake_services.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

struct OpenedEditor {
    std::string window;
    int row = -1;
    int column = -1;
};

class CheckProjectWindow : public ::testing::Test {
protected:
    CheckProjectWindow() : app(variantRecord(0), appDir.path(), services.services(prompter)) {
        std::filesystem::create_directories(app.state().workspace.projectsDir / "Plant");
        app.state().setProject("Plant");
        app.mainWindow().show();
        app.mainWindow().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
    }

    // Presses F7 on the main window; while the check window is up, reads its lines and double
    // clicks line `line`, noting the editor that comes up and its current cell, then closes both.
    void checkAndOpen(int line) {
        QTimer::singleShot(0, [this, line] {
            QWidget* check = QApplication::activeModalWidget();
            ASSERT_NE(check, nullptr);
            checkWindow = check->objectName().toStdString();
            auto* table = check->findChild<QTableWidget*>("SG_Problems");
            ASSERT_NE(table, nullptr);
            for (int r = 0; r < table->rowCount(); ++r) {
                lines.push_back(table->item(r, 0)->text().toStdString() + " row " +
                                table->item(r, 1)->text().toStdString() + " " +
                                table->item(r, 2)->text().toStdString());
            }
            // Later than the editor's own placing of the cell after its showing.
            QTimer::singleShot(100, [this] {
                QWidget* editor = QApplication::activeModalWidget();
                ASSERT_NE(editor, nullptr);
                opened.window = editor->objectName().toStdString();
                if (auto* grid = editor->findChild<TableGrid*>()) {
                    opened.row = grid->currentRow();
                    opened.column = grid->currentColumn();
                }
                editor->close();
            });
            const QRect cell = table->visualItemRect(table->item(line, 3));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            check->close();
        });
        QTest::keyClick(&app.mainWindow(), Qt::Key_F7);
    }

    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app;
    std::string checkWindow;
    std::vector<std::string> lines;
    OpenedEditor opened;
};

// F7 lists the planted problems; a double click on one opens its editor at its row and column.
TEST_F(CheckProjectWindow, ListsThePlantedProblemsAndOpensTheEditorAtOne) {
    GeneratedProject project(0, app.state().projectDir(), 4);
    const std::vector<ProjectProblem> planted = project.plant(3);
    ASSERT_EQ(planted.size(), 3U);
    // The third problem lies in the first table's second row, the list's second line: a cell no
    // showing starts at.
    const ProjectProblem& target = planted[2];
    ASSERT_EQ(target.row, 2);

    checkAndOpen(1);

    EXPECT_EQ(checkWindow, "TFCheckProject");
    std::vector<std::string> expected;
    expected.reserve(planted.size());
    for (const ProjectProblem& problem : planted) {
        expected.push_back(problem.document + " row " + std::to_string(problem.row) + " " +
                           problem.attribute);
    }
    std::ranges::sort(expected);
    EXPECT_EQ(lines, expected);
    const TableDescription& table = project.tables().at(0).table;
    const auto column = std::ranges::find(table.columns, target.attribute, &TableColumn::attribute);
    EXPECT_EQ(opened.window, project.tables().at(0).window);
    EXPECT_EQ(opened.row, target.row - 1);
    EXPECT_EQ(opened.column, static_cast<int>(column - table.columns.begin()) + 1);
}

}  // namespace
}  // namespace weaver::testing
