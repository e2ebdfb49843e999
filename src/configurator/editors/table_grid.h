#pragma once

#include <QTableWidget>

#include "configurator/shell/lang_strings.h"
#include "configurator/editors/table_document.h"

namespace weaver {

// The grid of a table editor: a fixed header row, a fixed number column (column 0) and the data
// columns with their in-place editors. It edits like a spreadsheet: typing starts editing, Enter
// moves down, Tab moves right, Space ticks a check box, Delete empties the selected cells, and a
// selected block copies and pastes as tab-separated text.
class TableGrid : public QTableWidget {
    Q_OBJECT
public:
    TableGrid(const TableDescription& table, QWidget* parent = nullptr);

    void setHeaders(const LangStrings& lang);
    void setContent(const TableContent& content);
    TableContent content() const;
    // The width that shows every column without scrolling sideways.
    int fullWidth() const;
    // The 0-based data row of the current cell (0 when there is none).
    std::size_t currentDataRow() const;

    void copySelection();
    void pasteClipboard();
    void clearSelectedCells();
    // Ends an editing in progress, keeping what was typed.
    void commitEditor();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Typed keys never move the current cell to a row that happens to begin with them.
    void keyboardSearch(const QString&) override {}

private:
    const TableDescription& table_;
    // The pressed cell was already the current, selected cell: its release starts editing.
    bool secondClick_ = false;
};

}  // namespace weaver
