#pragma once

#include <QStringList>

namespace weaver::can {

// The serial ports of this computer by device name (ttyUSB0, ttyACM0, ...), then the simulated
// adapters linked in $WEAVER_DEVSIM_DIR (default /tmp/weaver-devsim) by their full path.
QStringList EnumPorts();

}  // namespace weaver::can
