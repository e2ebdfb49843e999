#pragma once

#include <memory>

#include "configurator/editors/mapping_editor_window.h"
#include "configurator/editors/register_mapping.h"
#include "configurator/editors/server_sdo_mapping.h"

namespace weaver {

// "Define Receive J1939": Modbus registers filled from the bytes of received frames.
class TFDefineRecJ1939 : public MappingEditorWindow {
    Q_OBJECT
public:
    TFDefineRecJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : MappingEditorWindow(receiveMapping(state.record),
                              std::make_unique<RegisterMapping>(receiveMapping(state.record)),
                              state, prompter, parent) {}
};

// "Define Transmit J1939": Modbus registers that fill the bytes of transmitted frames.
class TFDefineTransJ1939 : public MappingEditorWindow {
    Q_OBJECT
public:
    TFDefineTransJ1939(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : MappingEditorWindow(transmitMapping(state.record),
                              std::make_unique<RegisterMapping>(transmitMapping(state.record)),
                              state, prompter, parent) {}
};

// "Define SDO Server in Read": entries a CANopen master reads from the bytes of received frames.
class TFDefine_Server_SDO_Read : public MappingEditorWindow {
    Q_OBJECT
public:
    TFDefine_Server_SDO_Read(ConfiguratorState& state, Prompter& prompter,
                             QWidget* parent = nullptr)
        : MappingEditorWindow(serverSdoReadMapping(),
                              std::make_unique<ServerSdoMapping>(serverSdoReadMapping()), state,
                              prompter, parent) {}
};

// "Define SDO Server in Write": entries a CANopen master writes into the bytes of transmitted
// frames.
class TFDefine_Server_SDO_Write : public MappingEditorWindow {
    Q_OBJECT
public:
    TFDefine_Server_SDO_Write(ConfiguratorState& state, Prompter& prompter,
                              QWidget* parent = nullptr)
        : MappingEditorWindow(serverSdoWriteMapping(),
                              std::make_unique<ServerSdoMapping>(serverSdoWriteMapping()), state,
                              prompter, parent) {}
};

}  // namespace weaver
