#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "configurator/editors/frame_table_windows.h"
#include "configurator/editors/table_grid.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

namespace weaver::testing {

inline const char* const kReceiveDocument =
    "<ReceiveJ1939>"
    "<row DataPage=\"0\" PGN=\"65262\" SourceAddress=\"0\" TransportProtocol=\"N\" "
    "StartByte=\"\" NumBytes=\"\" CancelData=\"N\" Mnemonic=\"temp\"/>"
    "<row DataPage=\"1\" PGN=\" 0xFEEE\" SourceAddress=\"3\" TransportProtocol=\"Y\" "
    "StartByte=\"1\" NumBytes=\"20\" CancelData=\"Y\" Mnemonic=\"\"/>"
    "</ReceiveJ1939><!--SW_VERSION = 1.101-->";

// A receive table document with `count` valid rows, whose PGNs are 1 to `count`.
inline std::string receiveDocumentWithRows(int count) {
    std::string rows;
    for (int r = 1; r <= count; ++r) {
        rows += "<row DataPage=\"0\" PGN=\"" + std::to_string(r) +
                "\" SourceAddress=\"0\" TransportProtocol=\"N\" StartByte=\"\" NumBytes=\"\" "
                "CancelData=\"N\" Mnemonic=\"\"/>";
    }
    return "<ReceiveJ1939>" + rows + "</ReceiveJ1939><!--SW_VERSION = 1.101-->";
}

// The window's grid; none for a window without one.
template <typename Window>
TableGrid* gridOf(Window& window) {
    if constexpr (requires { window.grid(); }) {
        return window.grid();
    } else {
        return nullptr;
    }
}

// A table window (the receive table unless given) of product variant `Variant` in a fresh
// project, with the means to use it as a person does: mouse clicks on the grid's cells and keys
// typed into whatever has the keyboard focus. Other windows use it too, without the grid.
template <typename Window = TFReceiveJ1939, int Variant = 0>
class TableWindowFixture : public ::testing::Test {
public:
    TempDir appDir;
    ConfiguratorState state{variantRecord(Variant), appDir.path()};
    RecordingPrompter prompter;
    Window window{state, prompter};
    TableGrid* grid = gridOf(window);
    std::filesystem::path document;

    void SetUp() override {
        state.startUp();
        ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "P"),
                  NewProjectVerdict::Created);
        state.setProject("P");
        if constexpr (requires { window.description(); }) {
            document = state.files().document(window.description().document);
        }
    }

    void show() {
        window.hide();
        window.show();
    }
    // Shown and active, so that typed keys reach the focused widget.
    void showActive() {
        show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QString cell(int row, int column) const { return grid->item(row, column)->text(); }
    void setCell(int row, int column, const char* text) { grid->item(row, column)->setText(text); }
    void setRow(int row, QStringList cells) {
        for (int c = 0; c < cells.size(); ++c) setCell(row, c + 1, cells[c].toUtf8().constData());
    }
    void press(const char* name) { window.template findChild<QPushButton*>(name)->click(); }
    // A mouse click on a button of the window, as a person presses it.
    void clickButton(const char* name) {
        QTest::mouseClick(window.template findChild<QPushButton*>(name), Qt::LeftButton);
    }

    QPoint centreOf(int row, int column) const { return cellCentre(*grid, row, column); }
    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        clickCell(*grid, row, column, modifiers);
    }
    void doubleClick(int row, int column) {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centreOf(row, column));
    }
    void type(const QString& text, int pauseMs = 0) { typeKeys(text, pauseMs); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        pressKey(key, modifiers);
    }
    void typeRow(int row, const QStringList& cells) {
        testing::typeRow(*grid, window.description(), row, cells);
    }
    void retype(int row, int column, const QString& text) { retypeCell(*grid, row, column, text); }
    // OK, and the error it showed ("" for none).
    QString ok() {
        prompter.errors.clear();
        clickButton("Btn_OK");
        return prompter.errors.isEmpty() ? QString() : prompter.errors.last();
    }
};

}  // namespace weaver::testing
