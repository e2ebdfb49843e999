#pragma once

#include "configurator/editors/table_description.h"

namespace weaver {

// The J1939 frame tables of the gateway variants (1, 3, 4, 6, 8 and 10, and 7 and 9 with board
// type 1): request and timing columns, an Insert Row button and a limit on the total data size.
// Each variant has its own description, alive for the whole program; a variant without these
// tables throws std::invalid_argument.
bool hasGatewayFrameTables(int variant);
const TableDescription& gatewayReceiveJ1939Table(int variant);
const TableDescription& gatewayTransmitJ1939Table(int variant);

// Data columns of the two tables (the number column is not counted).
namespace gateway_receive_column {
enum : std::size_t {
    DataPage,
    PGN,
    SourceAddress,
    TransportProtocol,
    StartByte,
    NumBytes,
    CancelData,
    OnRequest,
    RequestTime,
    Mnemonic
};
}
namespace gateway_transmit_column {
enum : std::size_t {
    Priority,
    DataPage,
    PGN,
    SourceAddress,
    NumByte,
    OnRequest,
    DataChange,
    OnTimer,
    TimerTime,
    Mnemonic
};
}

}  // namespace weaver
