#pragma once

#include <string>
#include <vector>

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// The rows of the J1939 box, which every variant shows with its own selection of them and its
// own element names. Rows 0 and 1 are always the bit rate and the data time-out.

ParGenField j1939BitRateRow(std::string node);
ParGenField j1939TimeoutRow(std::string node);
// "Modbus Reg. TimeOut", in row 2 where a variant shows it.
ParGenField j1939TimeoutRegisterRow(std::string node);
ParGenField j1939PeerToPeerRow(std::string node, int row);
ParGenField j1939DeviceIdRow(int row);

// The elements of the remote-request controls.
struct RemoteRequestNodes {
    std::string enabled;
    std::string priorityDestination;
    std::string pgn1;
    std::string pgn2;
    std::string sourceAddress;
};
// The check box and its four registers in the four rows from `firstRow` on, both PGN registers
// in the third.
std::vector<ParGenField> j1939RemoteRequestRows(const RemoteRequestNodes& nodes, int firstRow);

// "Filter FECA (ms)" with its time beside it ("Filter_FECA", "TimeOut_FECA").
std::vector<ParGenField> j1939FilterFecaRow(int row, std::string defaultTime);

// The J1939 box holding `fields`, as high as its last shown field plus 15.
ParGenGroup j1939Group(std::vector<ParGenField> fields);

// The J1939 rows of the converters that show only bit rate, data time-out, peer to peer and the
// device ID, under the elements "J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER" and
// "J1939_Device_ID".
std::vector<ParGenField> j1939BasicRows();

}  // namespace weaver
