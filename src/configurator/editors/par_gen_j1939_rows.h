#pragma once

#include <string>
#include <vector>

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// The rows of the J1939 box under the element names each product gives them. Rows 0 and 1 are
// always the bit rate and the data time-out.

ParGenField j1939BitRateRow(std::string node);
ParGenField j1939TimeoutRow(std::string node);
// "Modbus Reg. TimeOut", in row 2 where a product shows it.
ParGenField j1939TimeoutRegisterRow(std::string node);
ParGenField j1939PeerToPeerRow(std::string node, int row);
// "J1939_Device_ID", 1 by default.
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
// side by side in the third.
std::vector<ParGenField> j1939RemoteRequestRows(const RemoteRequestNodes& nodes, int firstRow);

// "Filter FECA (ms)" with its time beside it ("Filter_FECA", "TimeOut_FECA").
std::vector<ParGenField> j1939FilterFecaRow(int row, std::string defaultTime);

// The J1939 box holding `fields`, as high as its last shown field plus 15.
ParGenGroup j1939Group(std::vector<ParGenField> fields);

}  // namespace weaver
