#include "configurator/editors/step_tables.h"

#include <functional>
#include <map>

#include "configurator/editors/can_frame_tables.h"
#include "configurator/editors/canopen_pdo_tables.h"
#include "configurator/editors/frame_tables.h"
#include "configurator/editors/gateway_frame_tables.h"
#include "configurator/editors/master_frame_tables.h"
#include "configurator/editors/modbus_request_tables.h"
#include "configurator/editors/node_guard_table.h"
#include "configurator/editors/serial_request_tables.h"

namespace weaver {

namespace {

using TableOf = std::function<const TableDescription&(int variant)>;

// Every table editor of the family by window name, each made as its window makes it.
const std::map<std::string_view, TableOf>& tablesByWindow() {
    static const std::map<std::string_view, TableOf> tables{
        {"TFReceiveJ1939", receiveJ1939TableOf},
        {"TFTransmitJ1939", [](int) -> const TableDescription& { return transmitJ1939Table(); }},
        {"TFTransmit_J1939_Frame_Atmel_580",
         [](int) -> const TableDescription& { return boardTransmitJ1939Table(); }},
        {"TFReceive_J1939_Frame_550", gatewayReceiveJ1939Table},
        {"TFTransmit_J1939_Frame_550", gatewayTransmitJ1939Table},
        {"TFReceive_CAN_Frames", receiveCanTable},
        {"TFTransmit_CAN_Frames", transmitCanTable},
        {"TFReceive_J1939_530", masterReceiveJ1939Table},
        {"TFTransmit_J1939_530", masterTransmitJ1939Table},
        {"TFModbusReadRequest",
         [](int) -> const TableDescription& { return tcpReadRequestTable(); }},
        {"TFModbusWriteRequest",
         [](int) -> const TableDescription& { return tcpWriteRequestTable(); }},
        {"TFModbusReadRequest_DM1_J1939",
         [](int) -> const TableDescription& { return dm1ReadRequestTable(); }},
        {"TFDefineDM1_J1939", [](int) -> const TableDescription& { return dm1AlarmTable(); }},
        {"TFModbusReadReq_560",
         [](int) -> const TableDescription& { return serialReadRequestTable(); }},
        {"TFModbusWriteReq_560",
         [](int) -> const TableDescription& { return serialWriteRequestTable(); }},
        {"TFDefine_TPDO", [](int) -> const TableDescription& { return transmitPdoTable(); }},
        {"TFDefine_RPDO", [](int) -> const TableDescription& { return receivePdoTable(); }},
        {"TFDefine_NodeGuard", [](int) -> const TableDescription& { return nodeGuardTable(); }},
    };
    return tables;
}

}  // namespace

const TableDescription* stepTable(std::string_view window, int variant) {
    const auto found = tablesByWindow().find(window);
    return found == tablesByWindow().end() ? nullptr : &found->second(variant);
}

}  // namespace weaver
