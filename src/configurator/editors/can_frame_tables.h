#pragma once

#include "configurator/editors/table_description.h"

namespace weaver {

// The plain CAN frames of the J1939 / CAN converters, each data byte tied to a byte of the
// converter's 2000-byte data area.
const TableDescription& receiveCanTable();
const TableDescription& transmitCanTable();

// Data columns of the two tables (the number column is not counted); the transmit table has
// DataChange, Time and TimeMs where the receive table has TimeOut.
namespace can_column {
enum : std::size_t { CobId, Type, Dimension, Byte1 };
inline constexpr std::size_t Byte(std::size_t k) {
    return Byte1 + k - 1;
}
inline constexpr std::size_t TimeOut = Byte(8) + 1;
inline constexpr std::size_t DataChange = Byte(8) + 1;
inline constexpr std::size_t Time = DataChange + 1;
inline constexpr std::size_t TimeMs = Time + 1;
}  // namespace can_column

}  // namespace weaver
