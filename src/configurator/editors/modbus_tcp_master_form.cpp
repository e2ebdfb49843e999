/*
 * Builds the settings form of the Modbus TCP master converter from the shared address rows plus
 * two time edits, and pairs it with range rules whose message numbers follow on from one another.
 */
#include "configurator/documents/document_schema.h"
#include "configurator/editors/network_forms.h"
#include "configurator/editors/par_gen_address_rows.h"
#include "configurator/editors/par_gen_board_rows.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

ParGenForm modbusTcpMasterForm() {
    const AddressNodes address =
        addressNodes("MODBUS_TCP_MASTER_", "IP", "SM", "EN_GAT", "GAT", "Port");
    // 228 is the first of six label rows used here: 228 to 231 go to IP, mask, gateway and port,
    // 232 and 233 to the two edits below.
    const AddressControls controls{"E_MTCPM_", "CB_MTCPM_EN_GAT", 228};
    const char* const timeout = "MODBUS_TCP_MASTER_TimeOut";
    const char* const cyclicDelay = "MODBUS_TCP_MASTER_CyclicDelay";

    ParGenGroup j1939 = j1939DeviceGroup();
    j1939.fields.push_back(check("CB_J1939_Send_DM1", "J1939_Send_DM1", 720, 4));
    std::vector<ParGenField> master = ipAndMaskRows(controls, address);
    append(master, gatewayRow(controls, address));
    master.push_back(portRow(controls, address));
    master.push_back(edit("E_TO_Modbus_TCP_Master", timeout, 232, 4, "1000"));
    master.push_back(edit("E_CD_Modbus_TCP_Master", cyclicDelay, 233, 5, "100"));

    // The device ID is saved unchecked: this product never limited it.
    std::vector<ParGenRule> checks{dataTimeoutRule(par_gen::J1939Timeout)};
    // The octets take messages 234 to 245, so the port has to go on at 246.
    append(checks, octetChecks(address, 234));
    append(checks, {inRange(address.port, 0, 65535, UiText::lang(246)),
                    inRange(timeout, 0, 100000, UiText::lang(247)),
                    inRange(cyclicDelay, 0, 10000, UiText::lang(248))});
    return {{std::move(j1939), {"GB_Modbus_TCP_Master", UiText::lang(227), 292, std::move(master)}},
            checksInOrder(std::move(checks))};
}

}  // namespace weaver
