#pragma once

#include "configurator/editors/master_frame_tables.h"
#include "configurator/editors/serial_request_window.h"
#include "configurator/editors/table_editor_window.h"

namespace weaver {

// The table windows of the Modbus master variants, each made from the description of the
// project's product variant.

// "Receive J1939": the frames whose data the converter writes into its data area.
class TFReceive_J1939_530 : public TableEditorWindow {
    Q_OBJECT
public:
    TFReceive_J1939_530(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(masterReceiveJ1939Table(), state, prompter, parent) {}
};

// "Transmit J1939": the frames the converter builds from its data area.
class TFTransmit_J1939_530 : public TableEditorWindow {
    Q_OBJECT
public:
    TFTransmit_J1939_530(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(masterTransmitJ1939Table(state.record.editors), state, prompter,
                            parent) {}
};

// "Modbus Read" of the serial master: the requests that poll the slaves, their points mapped
// onto the transmit frames.
class TFModbusReadReq_560 : public SerialRequestWindow {
    Q_OBJECT
public:
    TFModbusReadReq_560(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : SerialRequestWindow(false, state, prompter, parent) {}
};

// "Modbus Write" of the serial master: the requests that write to the slaves, their points
// mapped onto the receive frames.
class TFModbusWriteReq_560 : public SerialRequestWindow {
    Q_OBJECT
public:
    TFModbusWriteReq_560(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : SerialRequestWindow(true, state, prompter, parent) {}
};

}  // namespace weaver
