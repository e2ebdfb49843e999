#pragma once

#include "configurator/editors/table_description.h"

namespace weaver {

// The J1939 frame tables of the Modbus master variants (2 and 5), whose frames exchange data
// with the converter's data area. Each variant has its own description, alive for the whole
// program; a variant without these tables throws std::invalid_argument.
bool hasMasterFrameTables(int variant);
// The receive frames: the columns of the variant-0 table, with the checks of these variants.
const TableDescription& masterReceiveJ1939Table(int variant);
// The transmit frames, with independent sending conditions and the frames' default data, which
// only variant 5 shows and checks (variant 2 keeps what the document holds).
const TableDescription& masterTransmitJ1939Table(int variant);

namespace master_transmit_column {
enum : std::size_t {
    Priority,
    DataPage,
    PGN,
    SourceAddress,
    NumByte,
    Request,
    DataChange,
    OnTimer,
    SendTimer,
    DefaultValues,
    Mnemonic
};
}

}  // namespace weaver
