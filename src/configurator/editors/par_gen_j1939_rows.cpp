/*
 * Builds the fields of the J1939 box row by row on top of the generic list, edit and check
 * builders. Callers pass element names and row numbers where products differ, collect the fields
 * in display order and hand them to j1939Group, which wraps them in the box.
 */
#include "configurator/editors/par_gen_j1939_rows.h"

#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

ParGenField j1939BitRateRow(std::string node) {
    return list("CB_Baud_J1939", std::move(node), 40, 0, j1939BitRates(), 5);
}

ParGenField j1939TimeoutRow(std::string node) {
    return edit("E_TO_J1939", std::move(node), 41, 1, "0");
}

ParGenField j1939TimeoutRegisterRow(std::string node) {
    return edit("E_J1939_ModReg_TO", std::move(node), 42, 2, "0");
}

ParGenField j1939PeerToPeerRow(std::string node, int row) {
    return check("CB_En_Peer_J1939", std::move(node), 43, row);
}

ParGenField j1939DeviceIdRow(int row) {
    return edit("E_J1939_DevID", can_par_gen::J1939DeviceId, 226, row, "1");
}

std::vector<ParGenField> j1939RemoteRequestRows(const RemoteRequestNodes& nodes, int firstRow) {
    const int pgnRow = firstRow + 2;
    const FieldPlace pgnAt = controlPlace(pgnRow);
    ParGenField pgn1 = edit("E_J1939_RTR_PGN1", nodes.pgn1, 46, pgnRow, "0");
    // The two PGN edits share the 82-pixel control column: each is 82 / 2 - 2 = 39 wide, the first
    // at 202 and the second at 202 + 41 + 2 = 245. That leaves a gap of 4, and the pair ends at
    // 284 like a full edit.
    pgn1.controlAt.width = pgnAt.width / 2 - 2;
    ParGenField pgn2 = edit("E_J1939_RTR_PGN2", nodes.pgn2, 46, pgnRow, "0");
    pgn2.labelAt.reset();
    pgn2.controlAt = {pgnAt.left + pgnAt.width / 2 + 2, pgnAt.top, pgnAt.width / 2 - 2};
    return {check("CB_En_Remote_Req_J1939", nodes.enabled, 44, firstRow),
            edit("E_J1939_RTR_Pri_Dest", nodes.priorityDestination, 45, firstRow + 1, "0"),
            std::move(pgn1), std::move(pgn2),
            edit("E_J1939_RTR_SA", nodes.sourceAddress, 47, firstRow + 3, "0")};
}

std::vector<ParGenField> j1939FilterFecaRow(int row, std::string defaultTime) {
    return checkWithEdit("CB_J1939_FilterFECA", profibus_par_gen::FilterFeca,
                         UiText::literal("Filter FECA (ms)"), "E_J1939_FilterFECA",
                         profibus_par_gen::FecaTimeout, row, std::move(defaultTime));
}

ParGenGroup j1939Group(std::vector<ParGenField> fields) {
    return {"GB_J1939", UiText::lang(39), 0, std::move(fields)};
}

}  // namespace weaver
