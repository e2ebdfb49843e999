#pragma once

#include "configurator/editors/frame_tables.h"
#include "configurator/editors/table_editor_window.h"

namespace weaver {

// "Receive J1939": the frames the converter listens to.
class TFReceiveJ1939 : public TableEditorWindow {
    Q_OBJECT
public:
    TFReceiveJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(receiveJ1939Table(), state, prompter, parent) {}
};

// "Transmit J1939": the frames the converter sends.
class TFTransmitJ1939 : public TableEditorWindow {
    Q_OBJECT
public:
    TFTransmitJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(transmitJ1939Table(), state, prompter, parent) {}
};

}  // namespace weaver
