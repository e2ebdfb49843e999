#pragma once

#include "configurator/editors/mapping_editor_window.h"

namespace weaver {

// "Define Receive J1939": Modbus registers filled from the bytes of received frames.
class TFDefineRecJ1939 : public MappingEditorWindow {
    Q_OBJECT
public:
    TFDefineRecJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : MappingEditorWindow(receiveMapping(state.variant), state, prompter, parent) {}
};

// "Define Transmit J1939": Modbus registers that fill the bytes of transmitted frames.
class TFDefineTransJ1939 : public MappingEditorWindow {
    Q_OBJECT
public:
    TFDefineTransJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : MappingEditorWindow(transmitMapping(state.variant), state, prompter, parent) {}
};

}  // namespace weaver
