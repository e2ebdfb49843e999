#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "configurator/editors/table_description.h"
#include "configurator/editors/table_grid.h"

namespace weaver::testing {

// Input to the configurator's windows as a person gives it: mouse clicks on what is shown, and
// keys to whatever has the keyboard focus at that moment.

// Each key goes to the widget that has the focus at that moment, as the window system sends it,
// and the queued work it causes is done before the next; `pauseMs` between keys lets timers run
// as they do while a person types.
inline void typeKeys(const QString& text, int pauseMs = 0) {
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
        if (pauseMs > 0) QTest::qWait(pauseMs);
        QApplication::processEvents();
    }
}

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

// Clicks into an edit, empties it and types `text`.
inline void retypeEdit(QLineEdit& edit, const QString& text) {
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
}

inline void clickListItem(QListWidget& list, int row) {
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
}

// Steps the list to `position` with the arrow keys.
inline void chooseWithKeys(QComboBox& list, int position) {
    for (int i = 0; i < list.count(); ++i) QTest::keyClick(&list, Qt::Key_Up);
    for (int i = 0; i < position; ++i) QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(list.currentIndex(), position) << list.objectName().toStdString();
}

// The centre of a grid cell, scrolled into view.
inline QPoint cellCentre(TableGrid& grid, int row, int column) {
    grid.scrollToItem(grid.item(row, column));
    return grid.visualItemRect(grid.item(row, column)).center();
}

inline void clickCell(TableGrid& grid, int row, int column,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row, column));
}

// Types one cell after the other from the row's first data cell of a grid showing `table`, Tab
// after each: "Y" ticks a check box with Space, an empty text leaves the cell as it is.
inline void typeRow(TableGrid& grid, const TableDescription& table, int row,
                    const QStringList& cells) {
    clickCell(grid, row, 1);
    for (qsizetype c = 0, column = 0; c < cells.size(); ++column) {
        if (table.columns[static_cast<std::size_t>(column)].savedAs) continue;
        const QString& text = cells[c++];
        if (table.columns[static_cast<std::size_t>(column)].editor == CellEditor::CheckBox) {
            if (text == "Y") pressKey(Qt::Key_Space);
        } else if (!text.isEmpty()) {
            typeKeys(text);
        }
        pressKey(Qt::Key_Tab);
    }
}

// Replaces one cell's text by typing into it.
inline void retypeCell(TableGrid& grid, int row, int column, const QString& text) {
    clickCell(grid, row, column);
    typeKeys(text);
    pressKey(Qt::Key_Return);
}

}  // namespace weaver::testing
