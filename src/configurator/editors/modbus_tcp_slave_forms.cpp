/*
 * Builds the settings forms of the two Modbus TCP slave converters from shared J1939 and address
 * rows. Both go through tcpSlaveGroup, which takes the element names as a parameter, so the two
 * products show the same address controls while their files use different names. The two-board
 * form also tags rows with a board type; shownOnBoard and layOutGroup use the tag to hide rows and
 * close the gaps.
 */
#include "configurator/documents/document_schema.h"
#include "configurator/editors/network_forms.h"
#include "configurator/editors/par_gen_address_rows.h"
#include "configurator/editors/par_gen_board_rows.h"
#include "configurator/editors/par_gen_j1939_rows.h"
#include "configurator/editors/par_gen_rows.h"
#include "configurator/editors/par_gen_select_device.h"

namespace weaver {

namespace {

constexpr int kTcpSlaveHeight = 224;
// Board type 0 adds three check boxes below the port.
constexpr int kTcpSlaveHeightWithChecks = 325;

const AddressControls kTcpSlaveControls{"E_", "CB_ModTCPs_EN_GAT", 209};

// Fills rows 0 to 3 of the box; a caller that adds rows starts at row 4.
ParGenGroup tcpSlaveGroup(const AddressNodes& nodes) {
    std::vector<ParGenField> fields = ipAndMaskRows(kTcpSlaveControls, nodes);
    append(fields, gatewayRow(kTcpSlaveControls, nodes));
    fields.push_back(portRow(kTcpSlaveControls, nodes));
    return {"GB_Modbus_TCP_Slave", UiText::lang(208), kTcpSlaveHeight, std::move(fields)};
}

}  // namespace

ParGenForm modbusTcpSlaveForm() {
    const AddressNodes address =
        addressNodes("MODBUS_TCP_SLAVE_", "IP", "SM", "EN_GAT", "GAT", "Port");
    std::vector<ParGenRule> checks{
        dataTimeoutRule(par_gen::J1939Timeout),
        inRange(par_gen::J1939TimeoutRegister, 0, 65535, UiText::lang(59)), checkDeviceId};
    // Twelve messages from 213 on end at 224, which leaves 225 for the port.
    append(checks, octetChecks(address, 213));
    checks.push_back(inRange(address.port, 0, 65535, UiText::lang(225)));
    return {
        {j1939Group({j1939BitRateRow(par_gen::J1939BitRate), j1939TimeoutRow(par_gen::J1939Timeout),
                     j1939TimeoutRegisterRow(par_gen::J1939TimeoutRegister),
                     j1939PeerToPeerRow(par_gen::J1939PeerToPeer, 3), j1939DeviceIdRow(4)}),
         tcpSlaveGroup(address)},
        checksInOrder(std::move(checks))};
}

ParGenForm modbusTcpSlaveTwoBoardForm() {
    // Rows of the J1939 box: board type 0 shows the remote request in rows 4 to 7 and sends
    // frames in row 10, board type 1 shows the device ID in row 8; hidden rows close up.
    std::vector<ParGenField> j1939{j1939BitRateRow("BaudRateCAN"), constantNode("CANType", "1"),
                                   j1939TimeoutRow("TimeOut_Data"),
                                   j1939TimeoutRegisterRow("TO_ModReg"),
                                   j1939PeerToPeerRow("Peer_to_Peer", 3)};
    // Fields are written to the file in the order they stand here, not by row number, so adding
    // row 9 ahead of rows 4 to 7 affects the element order but not the picture.
    append(j1939, j1939FilterFecaRow(9, "0"));
    append(j1939,
           onBoard(0, j1939RemoteRequestRows({"En_Rem_Req", "Pri_Des", "PGN1", "PGN2", "SA"}, 4)));
    append(j1939, onBoard(0, checkWithEdit("CB_J1939_SendFrame", "Enable_SFE",
                                           UiText::literal("Send Frame Every (ms)"),
                                           "E_J1939_SendFrame", "Deley_FE", 10, "100")));
    j1939.push_back(onBoard(1, j1939DeviceIdRow(8)));

    // An empty prefix gives bare names such as IP1, SN1 and GA1; the controls keep their names, so
    // E_SM1 edits the element SN1.
    ParGenGroup tcpSlave = tcpSlaveGroup(addressNodes("", "IP", "SN", "Enable_GAT", "GA", "PORT"));
    append(tcpSlave.fields,
           onBoard(0, {check("CB_ModTCPs_EnWriteOnReq", "Write_J1939",
                             UiText::literal("Enable write J1939 on request"), 4),
                       check("CB_ModTCPs_EnFunStatus", "Enable_FUN",
                             UiText::literal("Enable Modbus Fun 1, 2, 5 and 15"), 5),
                       check("CB_ModTCPs_WriteModRegInRead", "WMR_in_Read",
                             UiText::literal("Write Modbus Registers also in read mode"), 6)}));
    // Board type 1 has no entry and falls back to the box's own height of 224.
    tcpSlave.expandedHeightOnBoard = {{0, kTcpSlaveHeightWithChecks}};

    // This product's window saves whatever is typed; the compile reports what it cannot use.
    return {{selectDeviceGroup(), j1939Group(std::move(j1939)), std::move(tcpSlave)},
            checksInOrder({}),
            kBoardTypeNode};
}

}  // namespace weaver
