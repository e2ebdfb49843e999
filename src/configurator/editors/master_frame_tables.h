#pragma once

#include "configurator/editors/table_description.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The J1939 frame tables of the Modbus master variants, whose frames exchange data with the
// converter's data area.
// The receive frames: the columns of the variant-0 table, with the checks of these variants.
const TableDescription& masterReceiveJ1939Table();
// The transmit frames, with independent sending conditions and the frames' default data, which
// only variant 5 shows and checks (variant 2 keeps what the document holds).
TableDescription masterTransmitJ1939Table(const EditorParts& parts);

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
