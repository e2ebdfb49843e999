#pragma once

#include "configurator/editors/modbus_request_tables.h"
#include "configurator/editors/table_editor_window.h"

namespace weaver {

// The table windows of the Modbus TCP master converter.

// "Modbus Read": the requests that poll the slaves into the data area.
class TFModbusReadRequest : public TableEditorWindow {
    Q_OBJECT
public:
    TFModbusReadRequest(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(tcpReadRequestTable(), state, prompter, parent) {}
};

// "Modbus Write": the requests that write the data area to the slaves.
class TFModbusWriteRequest : public TableEditorWindow {
    Q_OBJECT
public:
    TFModbusWriteRequest(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(tcpWriteRequestTable(), state, prompter, parent) {}
};

// "Modbus Request for J1939 DM1": the requests that poll the slaves into the DM1 data area.
class TFModbusReadRequest_DM1_J1939 : public TableEditorWindow {
    Q_OBJECT
public:
    TFModbusReadRequest_DM1_J1939(ConfiguratorState& state, Prompter& prompter,
                                  QWidget* parent = nullptr)
        : TableEditorWindow(dm1ReadRequestTable(), state, prompter, parent) {}
};

// "Define J1939 DM1 (Alarms)": the bits of the DM1 data area and the trouble codes they raise.
class TFDefineDM1_J1939 : public TableEditorWindow {
    Q_OBJECT
public:
    TFDefineDM1_J1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(dm1AlarmTable(), state, prompter, parent) {}
};

}  // namespace weaver
