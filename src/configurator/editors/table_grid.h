#pragma once

#include <QTableWidget>
#include <functional>

#include "common/ui/prompter.h"
#include "configurator/editors/frame_renumbering.h"
#include "configurator/editors/table_document.h"
#include "configurator/editors/table_history.h"
#include "configurator/shell/lang_strings.h"

namespace weaver {

// The grid of a table editor: a fixed header row, a fixed number column (column 0) and the data
// columns with their in-place editors. It edits like a spreadsheet: typing starts editing, Enter
// moves down, Tab moves right, Space ticks a check box, Delete empties the selected cells, and a
// selected block copies and pastes as tab-separated text.
class TableGrid : public QTableWidget {
    Q_OBJECT
public:
    TableGrid(const TableDescription& table, Prompter& prompter, QWidget* parent = nullptr);

    void setHeaders(const LangStrings& lang);
    // Gives every list column the items its description holds now.
    void installListEditors();
    // Shows a table read from its document, whose first `storedRows` rows hold stored frames.
    void load(const TableContent& content, std::size_t storedRows);
    void setContent(const TableContent& content);
    // Delete Row and Insert Row: the rows below move, and so do the frames they hold.
    void deleteRow(std::size_t row);
    void insertRow(std::size_t row);
    // Which stored frame each row holds.
    const FrameOrigins& origins() const { return origins_; }
    TableContent content() const;
    // The width that shows every column without scrolling sideways.
    int fullWidth() const;
    // The 0-based data row of the current cell (0 when there is none).
    std::size_t currentDataRow() const;

    void copySelection();
    // Pastes a tab-separated block at the selection; values that fit no choice of their column
    // and rows past the table's end are left out and reported in one box.
    void pasteClipboard();
    void clearSelectedCells();
    // Makes a data cell (0-based row and data column) current and scrolls it into view.
    void showCell(std::size_t row, std::size_t column);
    // Ends an editing in progress, keeping what was typed.
    void commitEditor();
    // Tables whose cells in one data column are edited in a window of their own: a double click
    // on such a cell runs `action` with its 0-based row; clicks do not edit it in place, typing
    // into it still does.
    void setDoubleClickAction(std::size_t column, std::function<void(std::size_t row)> action) {
        doubleClickColumn_ = column;
        doubleClickAction_ = std::move(action);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Typed keys never move the current cell to a row that happens to begin with them.
    void keyboardSearch(const QString&) override {}

private:
    const TableDescription& table_;
    Prompter& prompter_;
    TableState tableState() const;
    // Shows an earlier or later state of the history (nothing happens without one).
    void restore(const TableState* state);
    // One cell changed through its editor: a step of the history.
    void recordCellChange();

    bool opensWindow(const QModelIndex& index) const;
    std::size_t doubleClickColumn_ = 0;
    std::function<void(std::size_t)> doubleClickAction_;
    FrameOrigins origins_;
    TableHistory history_;
    // Set while several cells change as one step; their changes are recorded together.
    bool batch_ = false;
    // The cell last clicked, while it stays the current cell.
    QPersistentModelIndex clicked_;
    // The pressed cell is the one clicked last: its release starts editing.
    bool secondClick_ = false;
};

}  // namespace weaver
