/*
 * Describes the J1939 / PROFIBUS slave form: a J1939 box put together from the shared row
 * builders, a PROFIBUS slave box and one check over the values of both. The check goes through the
 * J1939 box first and stops at the first failure, so one message at a time reaches the user.
 */
#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_board_rows.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/editors/par_gen_j1939_rows.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {

// The J1939 box under this converter's own element names, with the FECA filter above the device
// ID.
ParGenGroup profibusJ1939Group() {
    using namespace profibus_par_gen;
    std::vector<ParGenField> fields{j1939BitRateRow(J1939BitRate), j1939TimeoutRow(J1939Timeout),
                                    j1939PeerToPeerRow(J1939PeerToPeer, 2)};
    // Row 3 holds two fields, the check box and its time, so the device ID goes to row 4 although
    // it is the sixth field.
    append(fields, j1939FilterFecaRow(3, "0"));
    fields.push_back(j1939DeviceIdRow(4));
    return j1939Group(std::move(fields));
}

// The bit rate follows the bus by itself: the list shows that and always stores item 0.
ParGenGroup profibusSlaveGroup() {
    using namespace profibus_par_gen;
    using T = UiText;
    ParGenField baudRate = list("CB_Baud_PROFI_Slave", StationBitRate, T::literal("Baudrate"), 1,
                                literals({"Auto Baudrate"}), 0);
    baudRate.locked = true;
    return {"GB_PROFIBUS_Slave",
            T::literal(" PROFIBUS Slave "),
            158,
            {edit("E_ID_DEV_PROFI_Slave", StationAddress, T::literal("ID Device"), 0, "10"),
             std::move(baudRate),
             check("CB_PROFIS_Module_for_J1939", ModulePerFrame,
                   T::literal("Module for Every J1939 Frames"), 2),
             check("CB_PROFIS_Send_J1939_by_PROFIBUS", SendJ1939,
                   T::literal("Send J1939 Frames with PROFIBUS"), 3)}};
}

std::optional<UiText> checkProfibusSlave(const ParGenValues& values) {
    using namespace profibus_par_gen;
    if (auto failure = checkDataTimeout(values, J1939Timeout)) return failure;
    // The time counts only while its box is ticked; behind an unticked box even a text that is no
    // number passes.
    if (ticked(values, FilterFeca) && outside(number(values, FecaTimeout), 0, 100000))
        return UiText::lang(715);
    if (auto failure = checkDeviceId(values)) return failure;
    // Both ends are allowed: 1 and 125 pass, 0 and 126 fail, and so does a text that is no number,
    // because it reads as -1.
    if (outside(number(values, StationAddress), 1, 125)) return UiText::lang(716);
    return std::nullopt;
}

}  // namespace

ParGenForm j1939ProfibusSlaveForm() {
    return {{profibusJ1939Group(), profibusSlaveGroup()}, checkProfibusSlave};
}

}  // namespace weaver
