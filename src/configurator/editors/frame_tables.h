#pragma once

#include "configurator/editors/table_description.h"

namespace weaver {

// The J1939 frames the converter receives, kept in "J1939_Receive.xml".
const TableDescription& receiveJ1939Table();
// The J1939 frames the converter transmits, kept in "J1939_Transmit.xml".
const TableDescription& transmitJ1939Table();

// Data columns of the two tables (the number column is not counted).
namespace receive_column {
enum : std::size_t {
    DataPage,
    PGN,
    SourceAddress,
    TransportProtocol,
    StartByte,
    NumBytes,
    CancelData,
    Mnemonic
};
}
namespace transmit_column {
enum : std::size_t { Priority, DataPage, PGN, SourceAddress, TransmitionType, SendTimer, Mnemonic };
}

}  // namespace weaver
