/*
 * Gathers the port names Qt reports, without filtering them, and leaves merging them with the
 * simulator's ports to combinePortLists.
 */
#include "configurator/update/enum_ports.h"

#include <QSerialPortInfo>

#include "configurator/update/port_list.h"

namespace weaver {

std::vector<std::string> EnumPorts() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        names.push_back(port.portName().toStdString());
    }
    return combinePortLists(std::move(names), simulatorPorts(simulatorPortDir()));
}

}  // namespace weaver
