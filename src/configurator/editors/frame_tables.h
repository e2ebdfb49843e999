#pragma once

#include "configurator/editors/table_description.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The J1939 frames the converter receives, kept in "J1939_Receive.xml".
const TableDescription& receiveJ1939Table();
// The J1939 frames the converter transmits, kept in "J1939_Transmit.xml".
const TableDescription& transmitJ1939Table();

// The receive frames of board type 0 of the products built on two board types: the receive
// table above, kept in "RCobDef.xml".
TableDescription boardReceiveJ1939Table(const EditorParts& parts);
// What "Receive J1939" edits: the board type 0 table of the products with board types, else the
// receive table.
TableDescription receiveJ1939TableOf(const VariantRecord& record);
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
