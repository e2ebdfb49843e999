/*
 * Builds the J1939 / CANopen form and its check. canopenGroup lays out the rows, and checkCanopen
 * tests the J1939 values first, then the CANopen ones, stopping at the first failure. Edits
 * governed by a check box are tested only while it is ticked.
 */
#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {

ParGenGroup canopenGroup() {
    using namespace canopen_par_gen;
    std::vector<ParGenField> fields{
        edit("E_ID_CANopen", NodeId, 346, 0, "5"),
        list("CB_Baud_CANopen", BitRate, 40, 1, j1939BitRates(), 8),
        check("CB_Set_Ope_CANopen", SetOperational, 347, 2),
    };
    // checkWithEdit returns the box and its edit together; they are added here so that they stand
    // ahead of row 4 in the file as well.
    for (ParGenField& field : checkWithEdit("CB_Net_Ope_CANopen", NetworkStart, UiText::lang(348),
                                            "E_NO_Delay_CANopen", NetworkStartDelay, 3, "10")) {
        fields.push_back(std::move(field));
    }
    fields.push_back(check("CB_En_SDO_Client_CANopen", SdoClient, 349, 4));
    fields.push_back(edit("E_SDO_Client_TO_CANopen", SdoClientTimeout, 350, 5, "10000"));
    fields.push_back(check("CB_En_NodeGuard_CANopen", NodeGuarding, 351, 6));
    fields.push_back(check("CB_NG_SendFrame_CANopen", NodeGuardingSendFrames, 352, 7));
    fields.push_back(edit("E_NG_SF_Time_CANopen", NodeGuardingSendTime, 353, 8, "1000"));
    return {"GB_CANopen", UiText::lang(345), 329, std::move(fields)};
}

// A check box decides only whether the value beside or below it is checked; the edit stays
// editable either way.
std::optional<UiText> checkCanopen(const ParGenValues& values) {
    using namespace canopen_par_gen;
    if (auto failure = checkDataTimeout(values, par_gen::J1939Timeout)) return failure;
    if (auto failure = checkDeviceId(values)) return failure;
    // CANopen node IDs run from 1 to 127; 0 does not name a single node.
    if (outside(number(values, NodeId), 1, 127)) return UiText::lang(371);
    if (ticked(values, NetworkStart) && outside(number(values, NetworkStartDelay), 0, 255))
        return UiText::lang(372);
    if (ticked(values, SdoClient) && outside(number(values, SdoClientTimeout), 0, 1000000))
        return UiText::lang(373);
    // Both boxes must be ticked: with node guarding off and frame sending on, a time of 2000000
    // passes and is written as typed.
    if (ticked(values, NodeGuarding) && ticked(values, NodeGuardingSendFrames) &&
        outside(number(values, NodeGuardingSendTime), 0, 1000000))
        return UiText::lang(374);
    return std::nullopt;
}

}  // namespace

ParGenForm j1939CanopenForm() {
    return {{j1939DeviceGroup(), canopenGroup()}, checkCanopen};
}

}  // namespace weaver
