/*
 * Reads the IP address, subnet mask and gateway from the settings octet by octet, so that one
 * missing octet takes its default without touching the other three.
 */
#include "configurator/compiler/network_address_block.h"

#include <cstddef>

namespace weaver {

namespace {

Octets readOctets(const SettingsReader& settings, const char* const* elements,
                  const std::array<std::int32_t, 4>& defaults) {
    Octets octets{};
    for (std::size_t i = 0; i < octets.size(); ++i) {
        octets[i] = low8(settings.integer(elements[i], defaults[i]));
    }
    return octets;
}

}  // namespace

NetworkAddress readNetworkAddress(const SettingsReader& settings,
                                  const NetworkAddressNames& names) {
    NetworkAddress address{readOctets(settings, names.ip, {192, 168, 0, 10}),
                           readOctets(settings, names.subnetMask, {255, 255, 255, 0}),
                           readOctets(settings, names.gateway, {192, 168, 0, 1})};
    // Done after the reading, so a gateway that is filled in but switched off does not reach the
    // header.
    if (!settings.flag(names.gatewayOn)) address.gateway = {255, 255, 255, 255};
    return address;
}

}  // namespace weaver
