/*
 * Turns a Qt table widget into a spreadsheet-like editor with undo, block copy and paste, and list
 * and check box cells. The cell items hold the working text: content() reads them all back and
 * setContent() writes them. A change to one cell reaches the history through the itemChanged
 * signal, while code that changes many cells sets batch_ first and lets the finished table be
 * recorded as one step. A recorded state pairs the cells with the row origins, so both must be up
 * to date before a step is recorded. Undo and redo write such a state back through setContent().
 */
#include "configurator/editors/table_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <utility>

#include "configurator/editors/prefix_list_box.h"
#include "configurator/editors/table_clipboard.h"
#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

const QColor kFixedCell(236, 233, 216);

// A fixed drop-down list; only an item can be chosen.
class ListDelegate : public QStyledItemDelegate {
public:
    // The items are copied here, so a later change to them shows only after installListEditors()
    // builds a new delegate.
    ListDelegate(const std::vector<std::string>& items, QObject* parent)
        : QStyledItemDelegate(parent) {
        for (const std::string& item : items) items_ << qt(item);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = new PrefixListBox(parent);
        box->addItems(items_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Text that is not among the items gives index -1, which leaves the box without a choice.
        static_cast<QComboBox*>(editor)->setCurrentIndex(items_.indexOf(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const auto* box = static_cast<QComboBox*>(editor);
        // With nothing chosen the cell keeps its text, so opening and closing the list over a
        // value it does not offer does not erase that value.
        if (box->currentIndex() >= 0) model->setData(index, box->currentText());
    }

private:
    QStringList items_;
};

// A check box whose cell text is "Y" when ticked and "N" when unticked; an empty cell shows
// unticked. A click or Space toggles it; the keys Y and N set it.
class CheckTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // Only this copy of the option loses its text: the style still draws the cell's background
        // and selection, but no letter under the box.
        cell.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        QStyleOptionButton box;
        // The comparison is exact: "y", "N" and empty text all draw an empty box.
        box.state = QStyle::State_Enabled |
                    (index.data().toString() == "Y" ? QStyle::State_On : QStyle::State_Off);
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
        box.rect =
            QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }

    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        // With no editor widget to open, changes by mouse and keyboard are made in editorEvent().
        return nullptr;
    }

    // Writes through the model, so a toggle raises itemChanged and becomes one undo step.
    // Returning true tells the view that the event is used up; false leaves it to the view's own
    // handling.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!(index.flags() & Qt::ItemIsEditable)) return false;
        const QString text = index.data().toString();
        switch (event->type()) {
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton ||
                    !option.rect.contains(mouse->position().toPoint())) {
                    return false;
                }
                // Any text but "Y" counts as unticked, so an empty cell becomes "Y" at the first
                // click and "N" at the next.
                return model->setData(index, text == "Y" ? "N" : "Y");
            }
            // Claimed as handled, so that the view does not go on to try opening an editor.
            case QEvent::MouseButtonDblClick: return true;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Space) return model->setData(index, text == "Y" ? "N" : "Y");
                // Ctrl+Y does not arrive here as a tick, because TableGrid::keyPressEvent takes it
                // as redo first.
                if (key == Qt::Key_Y) return model->setData(index, "Y");
                if (key == Qt::Key_N) return model->setData(index, "N");
                return false;
            }
            default: return false;
        }
    }
};

// Grid column 0 holds the row numbers, so data column 0 sits in grid column 1. Code going the
// other way subtracts 1 and must rule out column 0 first.
int gridColumn(std::size_t dataColumn) {
    return static_cast<int>(dataColumn) + 1;
}

}  // namespace

// Keeps references to `table` and `prompter`, so both must outlive the grid. Every cell gets its
// item here, which lets the other methods use item() without a null check.
TableGrid::TableGrid(const TableDescription& table, Prompter& prompter, QWidget* parent)
    : QTableWidget(table.rowCount, static_cast<int>(table.columns.size()) + 1, parent),
      table_(table),
      prompter_(prompter),
      history_({TableContent(table), FrameOrigins()}) {
    setObjectName("sga");
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(table.rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumHeight(table.rowHeight);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A second click on the current cell starts editing at once (see mouseReleaseEvent), not
    // after the double-click interval: keys typed within that delay would not reach the cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setColumnWidth(0, 40);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);

    QFont bold = font();
    bold.setBold(true);
    setHorizontalHeaderItem(0, new QTableWidgetItem);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const TableColumn& column = table.columns[c];
        auto* header = new QTableWidgetItem;
        header->setFont(bold);
        setHorizontalHeaderItem(gridColumn(c), header);
        setColumnWidth(gridColumn(c), column.width);
        // A hidden column still gets its items below, so content() and setContent() carry its
        // values along; copy and paste pass over it.
        setColumnHidden(gridColumn(c), column.savedAs.has_value() || column.hidden);
        if (column.editor == CellEditor::CheckBox) {
            setItemDelegateForColumn(gridColumn(c), new CheckTextDelegate(this));
        }
    }
    installListEditors();
    for (int r = 0; r < table.rowCount; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // Leaving out ItemIsEditable lets the number be selected but not typed over.
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        number->setBackground(kFixedCell);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(r, 0, number);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const CellColour colour = table.columns[c].colour;
            auto* item = new QTableWidgetItem;
            item->setBackground(QColor(colour.red, colour.green, colour.blue));
            if (table.columns[c].editor != CellEditor::Text) {
                item->setTextAlignment(Qt::AlignCenter);
            }
            setItem(r, gridColumn(c), item);
        }
    }
    // Connected last, so that filling the grid with its first items records no undo steps.
    connect(this, &QTableWidget::itemChanged, this, &TableGrid::recordCellChange);
}

void TableGrid::installListEditors() {
    for (std::size_t c = 0; c < table_.columns.size(); ++c) {
        if (table_.columns[c].editor != CellEditor::List) continue;
        // The view does not own its column delegates, so the replaced one is deleted here, and
        // only after the new one is in place. On the first call there is none, and deleting null
        // does nothing.
        QAbstractItemDelegate* replaced = itemDelegateForColumn(gridColumn(c));
        setItemDelegateForColumn(gridColumn(c), new ListDelegate(table_.columns[c].items, this));
        delete replaced;
    }
}

void TableGrid::setHeaders(const LangStrings& lang) {
    horizontalHeaderItem(0)->setText(qt(lang.get(table_.numberHeaderRow)));
    for (std::size_t c = 0; c < table_.columns.size(); ++c) {
        QTableWidgetItem* header = horizontalHeaderItem(gridColumn(c));
        header->setText(qt(lang.get(table_.columns[c].headerRow)));
        // A column is widened where its header would be cut off in the font at hand.
        const int needed = QFontMetrics(header->font()).horizontalAdvance(header->text()) + 12;
        // Starts from the described width each time, so a shorter text after a language change
        // narrows the column again. With a described width of 60, a header 70 wide needs 82 and
        // gets it, while one 40 wide needs 52 and the column stays at 60.
        setColumnWidth(gridColumn(c), std::max(table_.columns[c].width, needed));
    }
}

// Each setText raises itemChanged; batch_ keeps those signals from recording half-written tables.
// The rollback restores the earlier value, so a caller that has already set batch_ keeps it set.
// Recording the result, where wanted, is left to the caller.
void TableGrid::setContent(const TableContent& content) {
    const QScopedValueRollback<bool> batch(batch_, true);
    for (std::size_t r = 0; r < content.rowCount(); ++r) {
        for (std::size_t c = 0; c < content.columnCount(); ++c) {
            // `content` must not have more rows or columns than the grid, as there is no item
            // beyond them.
            item(static_cast<int>(r), gridColumn(c))->setText(qt(content.cell(r, c)));
        }
    }
}

void TableGrid::load(const TableContent& content, std::size_t storedRows) {
    setContent(content);
    origins_ = FrameOrigins(content.rowCount(), storedRows);
    // Comes last because tableState() reads the cells and origins just set; undo cannot go back
    // behind this state.
    history_.reset(tableState());
}

// Works on a copy of the cells and writes the whole table back, so the grid's own rows, with their
// numbers and colours, stay where they are.
void TableGrid::deleteRow(std::size_t row) {
    TableContent rows = content();
    rows.Delete_Row(row);
    setContent(rows);
    // The origins must shift by the same row before the step is recorded, or undo and redo would
    // pair rows with the wrong stored frames.
    origins_.deleteRow(row);
    history_.record(tableState());
}

void TableGrid::insertRow(std::size_t row) {
    TableContent rows = content();
    rows.insertRow(row);
    setContent(rows);
    origins_.insertRow(row);
    history_.record(tableState());
}

TableState TableGrid::tableState() const {
    return {content(), origins_};
}

// `state` points into the history itself. setContent() keeps batch_ set while it writes, which
// stops recordCellChange() from replacing that state in the middle of the copy and from clearing
// the redo steps.
void TableGrid::restore(const TableState* state) {
    if (!state) return;
    setContent(state->content);
    origins_ = state->origins;
}

void TableGrid::recordCellChange() {
    // A signal that left the text as it was adds no step, since the history drops a state equal to
    // the last one.
    if (!batch_) history_.record(tableState());
}

// Reads the cell items, hidden columns included. Text still being typed in an open editor is not
// among them until the editor commits it; see commitEditor().
TableContent TableGrid::content() const {
    TableContent content(table_);
    for (std::size_t r = 0; r < content.rowCount(); ++r) {
        for (std::size_t c = 0; c < content.columnCount(); ++c) {
            content.setCell(r, c, fromQt(item(static_cast<int>(r), gridColumn(c))->text()));
        }
    }
    return content;
}

int TableGrid::fullWidth() const {
    // Room for the vertical scroll bar is counted in whether or not it is showing. Hidden columns
    // add nothing, as their width reads as 0.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c) width += columnWidth(c);
    return width;
}

std::size_t TableGrid::currentDataRow() const {
    return currentRow() < 0 ? 0 : static_cast<std::size_t>(currentRow());
}

void TableGrid::copySelection() {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) return;
    // Contiguous selection mode keeps the selection to one block, so the first range stands for
    // all of it.
    const QTableWidgetSelectionRange range = ranges.first();
    std::vector<RowCells> block;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        RowCells cells;
        // Starts at column 1 at the least, which keeps row numbers out of the copied text.
        for (int c = std::max(range.leftColumn(), 1); c <= range.rightColumn(); ++c) {
            if (!isColumnHidden(c)) cells.push_back(fromQt(item(r, c)->text()));
        }
        if (!cells.empty()) block.push_back(std::move(cells));
    }
    // A selection of row numbers alone yields no cells and leaves the clipboard as it was.
    if (!block.empty()) QApplication::clipboard()->setText(qt(toTabSeparated(block)));
}

void TableGrid::pasteClipboard() {
    const std::vector<RowCells> block = fromTabSeparated(fromQt(QApplication::clipboard()->text()));
    if (block.empty()) return;
    const QScopedValueRollback<bool> batch(batch_, true);
    QStringList unmatched;
    const auto pasteInto = [&](int row, int gridCol, const std::string& value) {
        // Values falling on the number column, a hidden column or past the right edge are dropped
        // here and do not enter the report.
        if (gridCol < 1 || gridCol >= columnCount() || isColumnHidden(gridCol)) return;
        const std::optional<std::string> text =
            pastedCellText(table_.columns[static_cast<std::size_t>(gridCol - 1)], value);
        if (text) {
            item(row, gridCol)->setText(qt(*text));
        } else {
            // The last two texts go in with one call, so a percent sign followed by a digit in the
            // header is not taken for the place of the value.
            unmatched << QString("row %1, %2: \"%3\"")
                             .arg(row + 1)
                             .arg(horizontalHeaderItem(gridCol)->text().trimmed(), qt(value));
        }
    };
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    int leftOut = 0;
    if (block.size() == 1 && block.front().size() == 1 && !ranges.isEmpty()) {
        // One copied cell fills the whole selected block, as in a spreadsheet.
        for (QTableWidgetItem* cell : selectedItems()) {
            pasteInto(cell->row(), cell->column(), block.front().front());
        }
    } else {
        const int top = ranges.isEmpty() ? currentRow() : ranges.first().topRow();
        const int left =
            std::max(1, ranges.isEmpty() ? currentColumn() : ranges.first().leftColumn());
        // Without a selection or a current cell there is no place to paste to.
        if (top < 0) return;
        for (std::size_t r = 0; r < block.size(); ++r) {
            const int row = top + static_cast<int>(r);
            // Three rows pasted at row index 98 of a 100-row table fill rows 98 and 99; the third
            // is counted in leftOut.
            if (row >= rowCount()) {
                ++leftOut;
                continue;
            }
            // The values go to the columns shown, as they were copied from them.
            int gridCol = left;
            for (const std::string& value : block[r]) {
                while (gridCol < columnCount() && isColumnHidden(gridCol)) ++gridCol;
                // Steps on even when the value is refused, so the values after it stay in their
                // own columns. With column 3 hidden, two values pasted at column 2 land in columns
                // 2 and 4.
                pasteInto(row, gridCol++, value);
            }
        }
    }
    QStringList report;
    if (leftOut > 0) {
        report << QString(
                      "%1 pasted rows lie below row %2, the last row of the table, and were "
                      "left out.")
                      .arg(leftOut)
                      .arg(rowCount());
    }
    if (!unmatched.isEmpty()) {
        report << "These pasted values fit no choice of their column; their cells were left as "
                  "they were:\n" +
                      unmatched.join('\n');
    }
    // Called on the history directly, since batch_ is still set. The whole paste is one undo step,
    // recorded before the warning is shown.
    history_.record(tableState());
    if (!report.isEmpty()) prompter_.warning(this, report.join("\n\n"));
}

void TableGrid::clearSelectedCells() {
    {
        const QScopedValueRollback<bool> batch(batch_, true);
        for (QTableWidgetItem* cell : selectedItems()) {
            // The selection may take in the number column, whose text must stay.
            if (cell->column() > 0) cell->setText(QString());
        }
    }
    // Emptying cells that were already empty records nothing, as the state has not changed.
    history_.record(tableState());
}

void TableGrid::showCell(std::size_t row, std::size_t column) {
    setCurrentCell(static_cast<int>(row), gridColumn(column));
    scrollToItem(currentItem());
    setFocus();
}

void TableGrid::commitEditor() {
    if (state() != EditingState) return;
    // For a cell being edited, indexWidget() returns its open editor.
    if (QWidget* editor = indexWidget(currentIndex())) {
        // Committing comes before closing: it writes the typed text to the cell, which also
        // records the undo step. NoHint then closes the editor without moving to another cell.
        commitData(editor);
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    // While a cell is being edited these keys belong to its editor. Otherwise they are taken
    // before the base class, which would start editing on a key press.
    if (state() != QAbstractItemView::EditingState) {
        if (event->matches(QKeySequence::Copy)) return copySelection();
        if (event->matches(QKeySequence::Paste)) return pasteClipboard();
        if (event->matches(QKeySequence::Undo)) return restore(history_.undo());
        // Ctrl+Y is accepted beside the platform's own redo key. With no step left, redo() gives
        // null and restore() does nothing.
        if (event->matches(QKeySequence::Redo) ||
            event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            return restore(history_.redo());
        }
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            return clearSelectedCells();
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            currentRow() >= 0) {
            // On the last row the cell stays current, as the row is capped at rowCount() - 1.
            setCurrentCell(std::min(currentRow() + 1, rowCount() - 1), currentColumn());
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

bool TableGrid::opensWindow(const QModelIndex& index) const {
    // An invalid index has column -1 and so cannot match, because gridColumn() gives 1 or more.
    return doubleClickAction_ && index.column() == gridColumn(doubleClickColumn_);
}

void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && opensWindow(index)) {
        // The base class is not called, so the double click does not open an editor in the cell as
        // well.
        return doubleClickAction_(static_cast<std::size_t>(index.row()));
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void TableGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // Decided before the base class handles the press, which may change the current cell and the
    // selection. A first click finds clicked_ different and only selects; its release stores the
    // cell in clicked_, and the next plain click on it passes this test.
    secondClick_ = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
                   pressed.isValid() && pressed == clicked_ && pressed == currentIndex() &&
                   selectionModel()->isSelected(pressed) && state() != EditingState;
    QTableWidget::mousePressEvent(event);
}

void TableGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    // Cleared at every release, so a press dragged to another cell does not start editing at some
    // later click.
    const bool wasSecondClick = std::exchange(secondClick_, false);
    if (event->button() == Qt::LeftButton && released == currentIndex()) clicked_ = released;
    if (!wasSecondClick || released != currentIndex() || state() == EditingState) return;
    if (opensWindow(released)) return;
    // Check boxes toggle on the click itself and have no editor to open.
    const std::size_t column = static_cast<std::size_t>(released.column());
    // Column 0 has no entry in the description, so it is ruled out before the subtraction.
    if (column >= 1 && table_.columns[column - 1].editor != CellEditor::CheckBox) edit(released);
}

void TableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    // Moving away, by keyboard or by code, forgets the click: coming back to the cell takes a
    // fresh first click before a second one edits it.
    if (current != clicked_) clicked_ = QPersistentModelIndex();
}

QModelIndex TableGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Tab and Shift+Tab pass over the number column, where typed keys would be lost.
    const QModelIndex current = currentIndex();
    if (current.isValid() && action == MoveNext && current.column() == columnCount() - 1) {
        // Tab in the last column goes to column 1 of the next row. In the last row the cap keeps
        // the row, so it returns to that row's own start.
        return model()->index(std::min(current.row() + 1, rowCount() - 1), 1);
    }
    if (current.isValid() && action == MovePrevious && current.column() <= 1) {
        // Shift+Tab in column 1 of row 3 goes to the last column of row 2; in row 0 it stays where
        // it is.
        return current.row() == 0 ? current : model()->index(current.row() - 1, columnCount() - 1);
    }
    return QTableWidget::moveCursor(action, modifiers);
}

void TableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The item delegate sends SubmitModelCache for Enter. Other hints, such as those of Tab and
    // Escape, keep their usual effect.
    if (hint != QAbstractItemDelegate::SubmitModelCache) {
        QTableWidget::closeEditor(editor, hint);
        return;
    }
    // Enter confirms the cell and moves down, as spreadsheets do.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    setCurrentCell(std::min(currentRow() + 1, rowCount() - 1), currentColumn());
}

}  // namespace weaver
