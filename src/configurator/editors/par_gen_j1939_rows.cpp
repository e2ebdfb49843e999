#include "configurator/editors/par_gen_j1939_rows.h"

#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

ParGenField j1939BitRateRow(std::string node) {
    return listRow("CB_Baud_J1939", std::move(node), UiText::lang(40), 0, j1939BitRates(), 5);
}

ParGenField j1939TimeoutRow(std::string node) {
    return editRow("E_TO_J1939", std::move(node), UiText::lang(41), 1, "0");
}

ParGenField j1939TimeoutRegisterRow(std::string node) {
    return editRow("E_J1939_ModReg_TO", std::move(node), UiText::lang(42), 2, "0");
}

ParGenField j1939PeerToPeerRow(std::string node, int row) {
    return checkRow("CB_En_Peer_J1939", std::move(node), UiText::lang(43), row);
}

ParGenField j1939DeviceIdRow(int row) {
    return editRow("E_J1939_DevID", can_par_gen::J1939DeviceId, UiText::lang(226), row, "1");
}

std::vector<ParGenField> j1939RemoteRequestRows(const RemoteRequestNodes& nodes, int firstRow) {
    using namespace par_gen_rows;
    const int pgnRow = firstRow + 2;
    const int halfWidth = kControlWidth / 2 - 2;
    ParGenField pgn1 = editRow("E_J1939_RTR_PGN1", nodes.pgn1, UiText::lang(46), pgnRow, "0");
    pgn1.controlAt.width = halfWidth;
    ParGenField pgn2 = editBeside("E_J1939_RTR_PGN2", nodes.pgn2, pgnRow, "0");
    pgn2.controlAt = {kControlLeft + kControlWidth - halfWidth, rowTop(pgnRow), halfWidth};
    return {checkRow("CB_En_Remote_Req_J1939", nodes.enabled, UiText::lang(44), firstRow),
            editRow("E_J1939_RTR_Pri_Dest", nodes.priorityDestination, UiText::lang(45),
                    firstRow + 1, "0"),
            std::move(pgn1), std::move(pgn2),
            editRow("E_J1939_RTR_SA", nodes.sourceAddress, UiText::lang(47), firstRow + 3, "0")};
}

std::vector<ParGenField> j1939FilterFecaRow(int row, std::string defaultTime) {
    ParGenField box = checkRow("CB_J1939_FilterFECA", profibus_par_gen::FilterFeca,
                               UiText::literal("Filter FECA (ms)"), row);
    box.controlAt.width = par_gen_rows::kCheckBesideEditWidth;
    return {std::move(box), editBeside("E_J1939_FilterFECA", profibus_par_gen::FecaTimeout, row,
                                       std::move(defaultTime))};
}

ParGenGroup j1939Group(std::vector<ParGenField> fields) {
    return {"GB_J1939", UiText::lang(39), 0, std::move(fields)};
}

std::vector<ParGenField> j1939BasicRows() {
    return {j1939BitRateRow(par_gen::J1939BitRate), j1939TimeoutRow(par_gen::J1939Timeout),
            j1939PeerToPeerRow(par_gen::J1939PeerToPeer, 2), j1939DeviceIdRow(3)};
}

}  // namespace weaver
