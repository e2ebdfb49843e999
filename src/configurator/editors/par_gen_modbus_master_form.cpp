/*
 * Describes the J1939 / Modbus master form: the shared J1939 box, a Modbus master box and one
 * check over the values of both. The check returns the message of the first rule that fails, so
 * the order of its lines decides which of several errors the user sees.
 */
#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {

constexpr int kParityNone = 0;
constexpr int kTwoStopBits = 1;

ParGenGroup modbusMasterGroup() {
    using namespace modbus_master_par_gen;
    return {"GB_Modbus_Master",
            UiText::lang(354),
            193,
            {list("CB_Baud_Modbus_Master", BaudRate, 49, 0, modbusBaudRates(), 7),
             list("CB_Par_Modbus_Master", Parity, 50, 1, literals({"NONE", "ODD", "EVEN"}),
                  kParityNone),
             list("CB_StopBit_Modbus_Master", StopBits, 705, 2, literals({"1", "2"}), 0),
             edit("E_TO_Modbus_Master", Timeout, 355, 3, "1000"),
             edit("E_CD_Modbus_Master", CyclicDelay, 356, 4, "100")}};
}

// The device ID is shown but not checked in this variant.
std::optional<UiText> checkModbusMaster(const ParGenValues& values) {
    using namespace modbus_master_par_gen;
    if (auto failure = checkDataTimeout(values, par_gen::J1939Timeout)) return failure;
    // Both comparisons use item indexes, not the shown texts: index 1 of the stop-bit list is "2".
    // Two stop bits therefore pass only with parity NONE.
    if (number(values, StopBits) == kTwoStopBits && number(values, Parity) != kParityNone)
        return UiText::lang(706);
    if (outside(number(values, Timeout), 0, 100000)) return UiText::lang(375);
    if (outside(number(values, CyclicDelay), 0, 10000)) return UiText::lang(376);
    return std::nullopt;
}

}  // namespace

ParGenForm j1939ModbusMasterForm() {
    return {{j1939DeviceGroup(), modbusMasterGroup()}, checkModbusMaster};
}

}  // namespace weaver
