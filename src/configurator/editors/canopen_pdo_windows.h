#pragma once

#include "configurator/editors/canopen_pdo_tables.h"
#include "configurator/editors/table_editor_window.h"

namespace weaver {

// "Define Transmit PDO": the PDOs the J1939 / CANopen converter sends, each from a received
// J1939 frame.
class TFDefine_TPDO : public TableEditorWindow {
    Q_OBJECT
public:
    TFDefine_TPDO(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(transmitPdoTable(), state, prompter, parent) {}
};

// "Define Receive PDO": the PDOs the converter receives, each feeding a transmitted J1939 frame.
class TFDefine_RPDO : public TableEditorWindow {
    Q_OBJECT
public:
    TFDefine_RPDO(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr)
        : TableEditorWindow(receivePdoTable(), state, prompter, parent) {}
};

}  // namespace weaver
