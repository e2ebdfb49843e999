#pragma once

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// Boxes that several variants' forms show alike.

// The element of the board type, the item index of "CB_Select_Device".
inline constexpr const char* kBoardTypeNode = "Device_Type";

// " Select Device ": the board-type list, boards till April 2014 (0) and from May 2014 (1).
ParGenGroup selectDeviceGroup();

// " CAN ": the CAN bit rate "CAN_Baudrate", "10K" to "1000K" with 62.5K, 1000K by default.
ParGenGroup canGroup();

}  // namespace weaver
