#pragma once

#include <array>
#include <string>
#include <vector>

#include "configurator/editors/par_gen_form.h"
#include "configurator/editors/par_gen_rules.h"

namespace weaver {

// The address rows of a network box (IP address, subnet mask, gateway with its check box, port),
// which the Modbus TCP slave, Modbus TCP master and Ethernet boxes share with their own control
// and element names. Rows: IP 0, mask 1, gateway 2, port 3.

// The elements of one box's address.
struct AddressNodes {
    std::array<std::string, 4> ip;
    std::array<std::string, 4> mask;
    std::string gatewayOn;
    std::array<std::string, 4> gateway;
    std::string port;
};
// `prefix` + stem + octet number, e.g. ("ETHERNET_", "IP", ...) -> "ETHERNET_IP1".
AddressNodes addressNodes(const std::string& prefix, const std::string& ipStem,
                          const std::string& maskStem, const std::string& gatewayOn,
                          const std::string& gatewayStem, const std::string& port);

// The controls of one box's address.
struct AddressControls {
    std::string editPrefix;  // "E_" + "IP1", "SM1", "GAT1", "PORT"
    std::string gatewayBox;  // the "GATEWAY" check box
    int firstLabel;          // "IP ADDRESS"; mask, gateway and port follow
};

// The IP address and subnet mask rows, octets with their defaults 192.168.0.10 / 255.255.255.0.
std::vector<ParGenField> ipAndMaskRows(const AddressControls& controls, const AddressNodes& nodes);
// The "GATEWAY" check box (unticked) with the gateway octets 192.168.0.1 beside it.
std::vector<ParGenField> gatewayRow(const AddressControls& controls, const AddressNodes& nodes);
// The port, 502.
ParGenField portRow(const AddressControls& controls, const AddressNodes& nodes);

// Each octet 0 to 255, in the order IP 1 to 4, mask 1 to 4, gateway 1 to 4, the gateway only
// while its box is ticked; the twelve messages are consecutive rows from `firstMessage` on.
std::vector<ParGenRule> octetChecks(const AddressNodes& nodes, int firstMessage);

}  // namespace weaver
