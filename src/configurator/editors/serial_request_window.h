#pragma once

#include "configurator/editors/point_map_dialog.h"
#include "configurator/editors/serial_request_tables.h"
#include "configurator/editors/table_editor_window.h"

namespace weaver {

// A request table of the serial master: the table window with a "Map" button, which edits the
// current row's point map in TFConf_Regs_560, as a double click on a map cell does. Rows
// without a Slave ID have no map to edit.
class SerialRequestWindow : public TableEditorWindow {
    Q_OBJECT
public:
    SerialRequestWindow(bool write, ConfiguratorState& state, Prompter& prompter,
                        QWidget* parent = nullptr);

    void Set_Lang() override;
    TFConf_Regs_560& mapDialog() { return *mapDialog_; }

private:
    // Edits the map of data row `row`; nothing happens when the row has no Slave ID.
    void editMap(std::size_t row);

    bool write_;
    TFConf_Regs_560* mapDialog_;
};

}  // namespace weaver
