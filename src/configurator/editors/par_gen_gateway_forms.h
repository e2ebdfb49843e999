#pragma once

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// The communication settings forms of the converters whose J1939 side sits beside a CANopen,
// Modbus master, CAN or PROFIBUS bus. The variant records say which variant shows which form.

// J1939 / CANopen: the usual J1939 box and the CANopen box.
ParGenForm j1939CanopenForm();
// J1939 / Modbus master: the usual J1939 box and the Modbus master box.
ParGenForm j1939ModbusMasterForm();
// J1939 / CAN: the usual J1939 box and the CAN box.
ParGenForm j1939CanForm();
// J1939 / PROFIBUS slave: a J1939 box with the FECA filter, and the PROFIBUS slave box.
ParGenForm j1939ProfibusSlaveForm();
// J1939 / CAN for one customer: the J1939 bit rate, the CAN box and the customer's identifiers.
ParGenForm j1939CustomCanForm();

}  // namespace weaver
