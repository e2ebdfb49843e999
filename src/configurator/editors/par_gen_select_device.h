#pragma once

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// The element of the board type, the item index of "CB_Select_Device".
inline constexpr const char* kBoardTypeNode = "Device_Type";

// " Select Device ": the board-type list of the products with two board types, boards till
// April 2014 (board type 0) and from May 2014 (board type 1).
ParGenGroup selectDeviceGroup();

}  // namespace weaver
