#include "can_updater/port_list.h"

#include <QSerialPortInfo>

#include "common/simulator_ports.h"

namespace weaver::can {

QStringList EnumPorts() {
    QStringList ports;
    // A port this user may not open is still listed, as one held by another program is.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) ports << port.portName();
    ports.sort();
    for (const auto& link : simulatorPortLinks()) ports << QString::fromStdString(link.string());
    return ports;
}

}  // namespace weaver::can
