#pragma once

#include "configurator/editors/table_description.h"

namespace weaver {

// The J1939 frames the converter receives, kept in "J1939_Receive.xml".
const TableDescription& receiveJ1939Table();
// The J1939 frames the converter transmits, kept in "J1939_Transmit.xml".
const TableDescription& transmitJ1939Table();

// The products built on two board types (variants 7 and 9): the project's board type picks
// their frame windows.
bool hasBoardTypes(int variant);
// Their receive frames for board type 0: the receive table above, kept in "RCobDef.xml". Throws
// std::invalid_argument for a variant without board types.
const TableDescription& boardReceiveJ1939Table(int variant);
// What "Receive J1939" edits in `variant`: the board type 0 table of the products with board
// types, else the receive table.
const TableDescription& receiveJ1939TableOf(int variant);
// The transmit frames of board type 0 of variant 7, kept in "TCobDef.xml" with fewer columns
// than board type 1 shows.
const TableDescription& boardTransmitJ1939Table();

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
namespace board_transmit_column {
enum : std::size_t { Priority, DataPage, PGN, SourceAddress, Mnemonic };
}

}  // namespace weaver
