/*
 * Lists the serial ports Qt reports together with the simulator's links, and tells whether a named
 * port is present. Listing and lookup share one separator: entries are joined with it and cut at
 * it again. Each lookup that reaches the list enumerates afresh, so repeated calls notice a port
 * that comes back.
 */
#include "usb_updater/port_listing.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/serial_link.h"
#include "common/simulator_ports.h"

namespace weaver::usb {

namespace {

constexpr std::string_view kSeparator = ": = ";

std::string upper(std::string_view text) {
    std::string result(text);
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

}  // namespace

std::vector<std::string> SetupEnumAvailableComPorts() {
    std::vector<std::string> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const std::string path = info.systemLocation().toStdString();
        if (!isUsableCharacterDevice(path)) continue;
        const QString friendly = info.description().isEmpty()
                                     ? info.portName()
                                     : info.description() + " (" + info.portName() + ")";
        ports.push_back(path + std::string(kSeparator) + friendly.toStdString());
    }
    for (const auto& link : simulatorPortLinks()) {
        std::error_code error;
        // With the error code a link that vanishes meanwhile does not throw; its entry then shows
        // an empty target.
        const auto target = std::filesystem::read_symlink(link, error);
        ports.push_back(link.string() + std::string(kSeparator) + "weaver-devsim (" +
                        target.string() + ")");
    }
    return ports;
}

bool listHasPort(const std::vector<std::string>& ports, const std::string& Com_Name) {
    const std::string wanted = upper(portDevicePath(Com_Name));
    return std::any_of(ports.begin(), ports.end(), [&](const std::string& entry) {
        const std::size_t separator = entry.find(kSeparator);
        return separator != std::string::npos && upper(entry.substr(0, separator)) == wanted;
    });
}

bool find_Com(const std::string& Com_Name) {
    // An absolute path that fails this test still falls through to the list, where it may match an
    // entry.
    if (!Com_Name.empty() && Com_Name.front() == '/' && isUsableCharacterDevice(Com_Name)) {
        return true;
    }
    return listHasPort(SetupEnumAvailableComPorts(), Com_Name);
}

}  // namespace weaver::usb
