#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The network block that every header with an Ethernet side holds at the same offsets: IP
// address at 40 to 43, subnet mask at 44 to 47, gateway at 48 to 51, a fixed 10000 at 52, the
// port at 54 with its copy at 56, and a copy of the fixed 9600 at 60. A header type holds it in
// members of the names below.
template <typename Header>
std::vector<Field<Header>> networkAddressFields(ShowField showPort = showDecimal) {
    using H = Header;
    return {
        {"Ip1", 40, 1, &H::ip1},
        {"Ip2", 41, 1, &H::ip2},
        {"Ip3", 42, 1, &H::ip3},
        {"Ip4", 43, 1, &H::ip4},
        {"SubnetMask1", 44, 1, &H::subnetMask1},
        {"SubnetMask2", 45, 1, &H::subnetMask2},
        {"SubnetMask3", 46, 1, &H::subnetMask3},
        {"SubnetMask4", 47, 1, &H::subnetMask4},
        {"Gateway1", 48, 1, &H::gateway1},
        {"Gateway2", 49, 1, &H::gateway2},
        {"Gateway3", 50, 1, &H::gateway3},
        {"Gateway4", 51, 1, &H::gateway4},
        {"Fixed10000", 52, 2, &H::fixed10000, nullptr},
        {"Port", 54, 2, &H::port, showPort},
        {"PortCopy", 56, 2, &H::portCopy, nullptr},
        {"Fixed9600Copy", 60, 4, &H::fixed9600Copy, nullptr},
    };
}

// The settings elements of the block's three addresses, four octets each, octet 1 first.
struct NetworkAddressNames {
    const char* const* ip;
    const char* const* subnetMask;
    const char* const* gateway;
    const char* gatewayOn;  // the gateway is used only when this flag is on
};

using Octets = std::array<std::uint32_t, 4>;

// The three addresses as the builders store them, each octet cut to its byte: a missing element
// takes its octet of 192.168.0.10, 255.255.255.0 or 192.168.0.1, and a gateway not switched on
// is 255.255.255.255.
struct NetworkAddress {
    Octets ip;
    Octets subnetMask;
    Octets gateway;
};
NetworkAddress readNetworkAddress(const SettingsReader& settings, const NetworkAddressNames& names);

// Reads the three addresses into the block of `header`.
template <typename Header>
void readNetworkAddress(const SettingsReader& settings, const NetworkAddressNames& names,
                        Header& header) {
    const NetworkAddress address = readNetworkAddress(settings, names);
    header.ip1 = address.ip[0];
    header.ip2 = address.ip[1];
    header.ip3 = address.ip[2];
    header.ip4 = address.ip[3];
    header.subnetMask1 = address.subnetMask[0];
    header.subnetMask2 = address.subnetMask[1];
    header.subnetMask3 = address.subnetMask[2];
    header.subnetMask4 = address.subnetMask[3];
    header.gateway1 = address.gateway[0];
    header.gateway2 = address.gateway[1];
    header.gateway3 = address.gateway[2];
    header.gateway4 = address.gateway[3];
}

// Reads the port and its copy, `fallback` when the element is missing, cut to 16 bits.
template <typename Header>
void readNetworkPort(const SettingsReader& settings, const char* element, std::int32_t fallback,
                     Header& header) {
    header.port = low16(settings.integer(element, fallback));
    header.portCopy = header.port;
}

}  // namespace weaver
