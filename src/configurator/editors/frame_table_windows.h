#pragma once

#include "configurator/editors/frame_tables.h"
#include "configurator/editors/table_editor_window.h"

namespace weaver {

// "Receive J1939": the frames the converter listens to; in the products with board types, those
// of board type 0.
class TFReceiveJ1939 : public TableEditorWindow {
    Q_OBJECT
public:
    TFReceiveJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(receiveJ1939TableOf(state.record), state, prompter, parent) {}
};

// "Transmit J1939": the frames the converter sends.
class TFTransmitJ1939 : public TableEditorWindow {
    Q_OBJECT
public:
    TFTransmitJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(transmitJ1939Table(), state, prompter, parent) {}
};

// "Transmit J1939" of board type 0 of variant 7: the frames the converter sends, without the
// request and timer columns of board type 1.
class TFTransmit_J1939_Frame_Atmel_580 : public TableEditorWindow {
    Q_OBJECT
public:
    TFTransmit_J1939_Frame_Atmel_580(ConfiguratorState& state, Prompter& prompter,
                                     QWidget* parent = nullptr)
        : TableEditorWindow(boardTransmitJ1939Table(), state, prompter, parent) {}
};

}  // namespace weaver
