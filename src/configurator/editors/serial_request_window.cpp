/*
 * Adds point map editing to the request table window: the button and a double click on a map cell
 * both lead to editMap, which passes the row's cells to one reused dialog and writes an accepted
 * map back into the grid.
 */
#include "configurator/editors/serial_request_window.h"

#include <QPushButton>

#include "common/integer_text.h"
#include "configurator/documents/keyword_rule.h"
#include "configurator/editors/table_grid.h"

namespace weaver {

// The dialog has this window as its Qt parent, which deletes it, so the raw pointer needs no
// cleanup.
SerialRequestWindow::SerialRequestWindow(bool write, ConfiguratorState& state, Prompter& prompter,
                                         QWidget* parent)
    : TableEditorWindow(write ? serialWriteRequestTable() : serialReadRequestTable(), state,
                        prompter, parent),
      write_(write),
      mapDialog_(new TFConf_Regs_560(state, this)) {
    QPushButton* map = addStripButton("Btn_RegMap");
    map->setText("Map");
    connect(map, &QPushButton::clicked, this, [this] { editMap(grid()->currentDataRow()); });
    grid()->setDoubleClickAction(statusMapColumn(write_),
                                 [this](std::size_t row) { editMap(row); });
}

void SerialRequestWindow::Set_Lang() {
    TableEditorWindow::Set_Lang();
    mapDialog_->Set_Lang();
}

void SerialRequestWindow::editMap(std::size_t row) {
    using namespace serial_request_column;
    const RowCells cells = grid()->content().row(row);
    if (isBlank(cells[SlaveId])) return;
    const std::size_t mapColumn = statusMapColumn(write_);
    const std::optional<std::string> map =
        mapDialog_->edit({cells[SlaveId], cells[Type], cells[Address],
                          IntegerTextOr(cells[NPoint], 0), cells[mapColumn], !write_});
    // Without a result the cell stays as it was. Grid columns lie one to the right of the data
    // columns, hence the 1.
    if (map) {
        grid()->item(static_cast<int>(row), static_cast<int>(mapColumn) + 1)->setText(qt(*map));
    }
}

}  // namespace weaver
