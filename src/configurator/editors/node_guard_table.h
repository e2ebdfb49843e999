#pragma once

#include "configurator/editors/table_description.h"

namespace weaver {

// The CANopen nodes the J1939 / CANopen converter guards: 32 rows up to the first without a
// Node ID. It is the upper grid of the node guarding window, which has no row buttons.
const TableDescription& nodeGuardTable();

// Data columns (the number column is not counted).
namespace node_guard_column {
enum : std::size_t { NodeId, GuardTime, LifeTimeFactor, Mnemonic };
}

}  // namespace weaver
