#pragma once

#include <QStringList>

namespace weaver::can {

// The serial ports of this computer by device name (ttyUSB0, ttyACM0, ...),
// then the simulated devices' links (see simulatorPortLinks) by their full path.
QStringList EnumPorts();

}  // namespace weaver::can
