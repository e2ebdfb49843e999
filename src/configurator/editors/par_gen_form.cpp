#include "configurator/editors/par_gen_form.h"

#include <algorithm>

#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {

ParGenGroup j1939GroupVariant0() {
    const FieldPlace pgnAt = controlPlace(6);
    ParGenField pgn1 = edit("E_J1939_RTR_PGN1", par_gen::J1939RtrPgn1, 46, 6, "0");
    pgn1.controlAt.width = pgnAt.width / 2 - 2;
    ParGenField pgn2 = edit("E_J1939_RTR_PGN2", par_gen::J1939RtrPgn2, 46, 6, "0");
    pgn2.labelAt.reset();
    pgn2.controlAt = {pgnAt.left + pgnAt.width / 2 + 2, pgnAt.top, pgnAt.width / 2 - 2};
    return {"GB_J1939",
            UiText::lang(39),
            0,
            {list("CB_Baud_J1939", par_gen::J1939BitRate, 40, 0, j1939BitRates(), 5),
             edit("E_TO_J1939", par_gen::J1939Timeout, 41, 1, "0"),
             edit("E_J1939_ModReg_TO", par_gen::J1939TimeoutRegister, 42, 2, "0"),
             check("CB_En_Peer_J1939", par_gen::J1939PeerToPeer, 43, 3),
             check("CB_En_Remote_Req_J1939", par_gen::J1939RemoteRequest, 44, 4),
             edit("E_J1939_RTR_Pri_Dest", par_gen::J1939RtrPriorityDestination, 45, 5, "0"),
             std::move(pgn1), std::move(pgn2),
             edit("E_J1939_RTR_SA", par_gen::J1939RtrSourceAddress, 47, 7, "0")}};
}

ParGenGroup modbusSlaveGroup() {
    return {
        "GB_Modbus_Slave",
        UiText::lang(48),
        125,
        {list("CB_Baud_Modbus_Slave", par_gen::ModbusSlaveBaudRate, 49, 0, modbusBaudRates(), 7),
         list("CB_Par_Modbus_Slave", par_gen::ModbusSlaveParity, 50, 1,
              {UiText::lang(52), UiText::lang(53), UiText::lang(54)}, 0),
         edit("E_ID_Modbus_Slave", par_gen::ModbusSlaveDeviceId, 51, 2, "10")}};
}

std::optional<UiText> checkVariant0(const ParGenValues& values) {
    constexpr std::int32_t kLastRegister = 65535;
    if (outside(number(values, par_gen::J1939Timeout), 0, 100000)) return UiText::lang(58);
    const std::int32_t timeoutRegister = number(values, par_gen::J1939TimeoutRegister);
    if (outside(timeoutRegister, 0, kLastRegister)) return UiText::lang(59);
    if (ticked(values, par_gen::J1939RemoteRequest)) {
        const std::int32_t priorityDestination =
            number(values, par_gen::J1939RtrPriorityDestination);
        const std::int32_t pgn1 = number(values, par_gen::J1939RtrPgn1);
        const std::int32_t pgn2 = number(values, par_gen::J1939RtrPgn2);
        const std::int32_t sourceAddress = number(values, par_gen::J1939RtrSourceAddress);
        if (outside(priorityDestination, 0, kLastRegister)) return UiText::lang(60);
        if (outside(pgn1, 0, kLastRegister)) return UiText::lang(61);
        if (outside(pgn2, 0, kLastRegister)) return UiText::lang(62);
        if (outside(sourceAddress, 0, kLastRegister)) return UiText::lang(63);
        if (timeoutRegister == priorityDestination || timeoutRegister == pgn1 ||
            timeoutRegister == pgn2 || timeoutRegister == sourceAddress) {
            return UiText::lang(64);
        }
        if (priorityDestination == pgn1) return UiText::lang(65);
        if (priorityDestination == pgn2) return UiText::lang(66);
        if (priorityDestination == sourceAddress) return UiText::lang(67);
        if (pgn1 == pgn2) return UiText::lang(68);
        if (sourceAddress == pgn1) return UiText::lang(69);
        if (sourceAddress == pgn2) return UiText::lang(70);
    }
    if (outside(number(values, par_gen::ModbusSlaveDeviceId), 1, 247)) return UiText::lang(71);
    return std::nullopt;
}

}  // namespace

std::vector<const ParGenField*> ParGenForm::fields() const {
    std::vector<const ParGenField*> all;
    for (const ParGenGroup& group : groups) {
        for (const ParGenField& field : group.fields) all.push_back(&field);
    }
    return all;
}

ParGenForm j1939ModbusSlaveForm() {
    return ParGenForm{documentSchema(DocumentId::ParGen).comment,
                      {j1939GroupVariant0(), modbusSlaveGroup()},
                      checkVariant0};
}

int expandedGroupHeight(const ParGenGroup& group) {
    if (group.expandedHeight > 0) return group.expandedHeight;
    int bottom = kCollapsedGroupHeight;
    for (const ParGenField& field : group.fields) {
        bottom = std::max(bottom, field.controlAt.top + kFieldHeight);
    }
    return bottom + 15;
}

}  // namespace weaver
