/*
 * Lists ports from two sources, Qt's enumeration of serial ports and the simulator's folder. Both
 * are read afresh at each call, so find_Com answers for the ports present at that moment.
 */
#include "common/system_ports.h"

#include <QSerialPortInfo>
#include <filesystem>

#include "common/port_listing.h"

namespace weaver {

std::vector<std::string> EnumPorts() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        names.push_back(port.portName().toStdString());
    }
    return combinePortLists(std::move(names), simulatorPorts(simulatorPortFolder()));
}

std::vector<std::string> SetupEnumAvailableComPorts() {
    std::vector<std::string> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const std::string path = info.systemLocation().toStdString();
        if (!isUsableCharacterDevice(path)) continue;
        // A port described as "USB Serial" shows as "USB Serial (ttyUSB0)"; one without a
        // description shows its name alone.
        const QString friendly = info.description().isEmpty()
                                     ? info.portName()
                                     : info.description() + " (" + info.portName() + ")";
        ports.push_back(portListEntry(path, friendly.toStdString()));
    }
    for (const std::string& port : simulatorPorts(simulatorPortFolder())) {
        std::error_code error;
        // When the link cannot be read, the entry shows the link's own path in place of its
        // target.
        const std::filesystem::path target = std::filesystem::read_symlink(port, error);
        ports.push_back(
            portListEntry(port, "weaver-devsim (" + (error ? port : target.string()) + ")"));
    }
    return ports;
}

bool find_Com(const std::string& Com_Name) {
    // A pseudo-terminal outside the simulator's folder may be in neither source, so a usable
    // absolute path is accepted before the list is built.
    if (!Com_Name.empty() && Com_Name.front() == '/' && isUsableCharacterDevice(Com_Name)) {
        return true;
    }
    return listHasPort(SetupEnumAvailableComPorts(), Com_Name);
}

}  // namespace weaver
