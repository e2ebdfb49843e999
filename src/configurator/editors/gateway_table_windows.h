#pragma once

#include "configurator/editors/can_frame_tables.h"
#include "configurator/editors/gateway_frame_tables.h"
#include "configurator/editors/table_editor_window.h"

namespace weaver {

// The table windows of the gateway variants, each made from the description of the project's
// product variant.

// "Receive J1939": the J1939 frames the converter listens to, with request columns.
class TFReceive_J1939_Frame_550 : public TableEditorWindow {
    Q_OBJECT
public:
    TFReceive_J1939_Frame_550(ConfiguratorState& state, Prompter& prompter,
                              QWidget* parent = nullptr)
        : TableEditorWindow(gatewayReceiveJ1939Table(state.record), state, prompter, parent) {}
};

// "Transmit J1939": the J1939 frames the converter sends, with request and timer columns.
class TFTransmit_J1939_Frame_550 : public TableEditorWindow {
    Q_OBJECT
public:
    TFTransmit_J1939_Frame_550(ConfiguratorState& state, Prompter& prompter,
                               QWidget* parent = nullptr)
        : TableEditorWindow(gatewayTransmitJ1939Table(state.record), state, prompter, parent) {}
};

// "Receive CAN": the plain CAN frames the converter listens to.
class TFReceive_CAN_Frames : public TableEditorWindow {
    Q_OBJECT
public:
    TFReceive_CAN_Frames(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(receiveCanTable(), state, prompter, parent) {}
};

// "Transmit CAN": the plain CAN frames the converter sends.
class TFTransmit_CAN_Frames : public TableEditorWindow {
    Q_OBJECT
public:
    TFTransmit_CAN_Frames(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(transmitCanTable(), state, prompter, parent) {}
};

}  // namespace weaver
