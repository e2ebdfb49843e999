#pragma once

#include "configurator/editors/table_description.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The J1939 frame tables of the gateway variants (and of the products with board types, for
// board type 1): request and timing columns, an Insert Row button and a limit on the total data
// size. The record's board types and editor parts shape them.
TableDescription gatewayReceiveJ1939Table(const VariantRecord& record);
TableDescription gatewayTransmitJ1939Table(const VariantRecord& record);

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
