/*
 * Finds the table description that belongs to a table editor window, for a given variant record. A
 * map ties each window to a function, and stepTable runs just the one it finds, so the other
 * tables are not built by a lookup. Some functions shape the table by the record, while the rest
 * ignore it and give the same table for each variant.
 */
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

using TableOf = std::function<TableDescription(const VariantRecord& record)>;

// Every table editor of the family by its window, each made as its window makes it.
const std::map<WindowId, TableOf>& tablesByWindow() {
    using enum WindowId;
    // Filled on the first call, which avoids depending on the initialization order of statics in
    // other source files. The lambdas give the differing table functions one common signature and
    // return by value; for the serial request tables that means a copy of the shared object. A
    // window without an entry here counts as having no table.
    static const std::map<WindowId, TableOf> tables{
        {TFReceiveJ1939, receiveJ1939TableOf},
        {TFTransmitJ1939,
         [](const VariantRecord&) -> TableDescription { return transmitJ1939Table(); }},
        {TFTransmit_J1939_Frame_Atmel_580,
         [](const VariantRecord&) -> TableDescription { return boardTransmitJ1939Table(); }},
        {TFReceive_J1939_Frame_550, gatewayReceiveJ1939Table},
        {TFTransmit_J1939_Frame_550, gatewayTransmitJ1939Table},
        {TFReceive_CAN_Frames,
         [](const VariantRecord&) -> TableDescription { return receiveCanTable(); }},
        {TFTransmit_CAN_Frames,
         [](const VariantRecord&) -> TableDescription { return transmitCanTable(); }},
        {TFReceive_J1939_530,
         [](const VariantRecord&) -> TableDescription { return masterReceiveJ1939Table(); }},
        {TFTransmit_J1939_530,
         [](const VariantRecord& record) { return masterTransmitJ1939Table(record.editors); }},
        {TFModbusReadRequest,
         [](const VariantRecord&) -> TableDescription { return tcpReadRequestTable(); }},
        {TFModbusWriteRequest,
         [](const VariantRecord&) -> TableDescription { return tcpWriteRequestTable(); }},
        {TFModbusReadRequest_DM1_J1939,
         [](const VariantRecord&) -> TableDescription { return dm1ReadRequestTable(); }},
        {TFDefineDM1_J1939,
         [](const VariantRecord&) -> TableDescription { return dm1AlarmTable(); }},
        {TFModbusReadReq_560,
         [](const VariantRecord&) -> TableDescription { return serialReadRequestTable(); }},
        {TFModbusWriteReq_560,
         [](const VariantRecord&) -> TableDescription { return serialWriteRequestTable(); }},
        {TFDefine_TPDO,
         [](const VariantRecord&) -> TableDescription { return transmitPdoTable(); }},
        {TFDefine_RPDO, [](const VariantRecord&) -> TableDescription { return receivePdoTable(); }},
        {TFDefine_NodeGuard,
         [](const VariantRecord&) -> TableDescription { return nodeGuardTable(); }},
    };
    return tables;
}

}  // namespace

// Gives nullopt for a window that is not in the map, so callers must check before using the
// result.
std::optional<TableDescription> stepTable(WindowId window, const VariantRecord& record) {
    const auto found = tablesByWindow().find(window);
    if (found == tablesByWindow().end()) return std::nullopt;
    // The caller owns the returned description and can change it without affecting the tables the
    // windows use.
    return found->second(record);
}

}  // namespace weaver
