#pragma once

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// The settings forms of the converters whose other side is an IP network. The variant records
// say which variant shows which.

// J1939 / Modbus TCP slave.
ParGenForm modbusTcpSlaveForm();
// J1939 / Modbus TCP slave with two board types; its entries are saved unchecked.
ParGenForm modbusTcpSlaveTwoBoardForm();
// J1939 / Modbus TCP master.
ParGenForm modbusTcpMasterForm();
// J1939 / Ethernet.
ParGenForm ethernetForm();
// J1939 / Ethernet with two board types.
ParGenForm ethernetTwoBoardForm();
// J1939 / CAN with the Ethernet address of the device (no port).
ParGenForm canEthernetForm();

}  // namespace weaver
