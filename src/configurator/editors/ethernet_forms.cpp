/*
 * Builds three parameter forms that end in an Ethernet box. Each form function names its address
 * nodes once and uses that one set for both the rows and the checks, so a field and its check
 * refer to the same node. Rows and checks are gathered in local lists and then moved into the
 * returned form, the checks by way of checksInOrder in the order they were appended. The two-board
 * form also marks some rows and checks as belonging to one board type.
 */
#include "configurator/documents/document_schema.h"
#include "configurator/editors/network_forms.h"
#include "configurator/editors/par_gen_address_rows.h"
#include "configurator/editors/par_gen_board_rows.h"
#include "configurator/editors/par_gen_j1939_rows.h"
#include "configurator/editors/par_gen_rows.h"
#include "configurator/editors/par_gen_select_device.h"

namespace weaver {

namespace {

// The three forms pass these same control names; what differs between them is the node names in
// their AddressNodes.
const AddressControls kEthernetControls{"E_ETH_", "CB_ETH_EN_GAT", 209};
// Only ethernetForm sets this height. The other two leave it at 0, so their boxes follow the last
// shown field.
constexpr int kEthernetHeight = 224;

// The address rows of the Ethernet box; its height follows its last shown field unless set.
ParGenGroup ethernetGroup(std::vector<ParGenField> fields, int height = 0) {
    return {"GB_Ethernet", UiText::lang(344), height, std::move(fields)};
}

// A new list on each call, which the caller extends with its own address checks. The two-board
// form does not start from it, because its timeout limits depend on the board type.
std::vector<ParGenRule> basicJ1939Checks() {
    return {dataTimeoutRule(par_gen::J1939Timeout), checkDeviceId};
}

}  // namespace

ParGenForm ethernetForm() {
    const AddressNodes address = addressNodes("ETHERNET_", "IP", "SM", "EN_GAT", "GAT", "Port");
    std::vector<ParGenField> ethernet = ipAndMaskRows(kEthernetControls, address);
    append(ethernet, gatewayRow(kEthernetControls, address));
    ethernet.push_back(portRow(kEthernetControls, address));

    std::vector<ParGenRule> checks = basicJ1939Checks();
    append(checks, octetChecks(address, 357));
    // 65535 is the highest port number that TCP and UDP have.
    checks.push_back(inRange(address.port, 0, 65535, UiText::lang(369)));
    return {{j1939DeviceGroup(), ethernetGroup(std::move(ethernet), kEthernetHeight)},
            checksInOrder(std::move(checks))};
}

ParGenForm canEthernetForm() {
    const AddressNodes address = addressNodes("ETHERNET_", "IP", "SM", "EN_GAT", "GAT", "");
    std::vector<ParGenField> ethernet = ipAndMaskRows(kEthernetControls, address);
    append(ethernet, gatewayRow(kEthernetControls, address));

    // This form has no port row, so no port check follows the octet checks.
    std::vector<ParGenRule> checks = basicJ1939Checks();
    append(checks, octetChecks(address, 357));
    return {{j1939DeviceGroup(), canGroup(), ethernetGroup(std::move(ethernet))},
            checksInOrder(std::move(checks))};
}

ParGenForm ethernetTwoBoardForm() {
    const AddressNodes address = addressNodes("", "IP", "SN", "Enable_GAT", "GAT", "PORT");
    // Board type 0 shows Filter FECA in row 3, board type 1 the device ID in row 4, which then
    // moves up into row 3.
    std::vector<ParGenField> j1939{j1939BitRateRow("BaudRateCAN"), constantNode("CANType", "1"),
                                   j1939TimeoutRow("TimeOut_Data"),
                                   j1939PeerToPeerRow("Peer_to_Peer", 2)};
    // The filter part is appended as a list of fields, while the device ID is a single field and
    // is pushed.
    append(j1939, onBoard(0, j1939FilterFecaRow(3, "50")));
    j1939.push_back(onBoard(1, j1939DeviceIdRow(4)));

    // Board type 0 has no gateway row (its port closes up) and adds the protocol.
    std::vector<ParGenField> ethernet = ipAndMaskRows(kEthernetControls, address);
    append(ethernet, onBoard(1, gatewayRow(kEthernetControls, address)));
    ethernet.push_back(portRow(kEthernetControls, address));
    ethernet.push_back(
        onBoard(0, list("CB_Ethernet_Protocol", "Protocol", 760, 4, literals({"UDP", "TCP"}), 1)));

    // One node with two limits: a timeout of 2000 is refused on board type 0, whose range ends at
    // 255, and accepted on board type 1, whose range ends at 100000.
    const char* const timeout = "TimeOut_Data";
    constexpr std::int32_t kRefusedPort = 10000;
    std::vector<ParGenRule> checks{
        onBoardType(kBoardTypeNode, 0, inRange(timeout, 0, 255, UiText::lang(761))),
        onBoardType(kBoardTypeNode, 1, inRange(timeout, 0, 100000, UiText::lang(762))),
        inRange(profibus_par_gen::FecaTimeout, 0, 1000, UiText::lang(763)),
        inRange(can_par_gen::J1939DeviceId, 0, 239, UiText::lang(764))};
    append(checks, octetChecks(address, 765));
    // Port 10000 lies within the range rule, so it needs a rule of its own. The lambda keeps its
    // own copy of the node name, because `address` is gone once this function returns while the
    // form still holds the rule.
    append(checks, {inRange(address.port, 0, 65535, UiText::lang(777)),
                    [port = address.port](const ParGenValues& values) -> std::optional<UiText> {
                        if (number(values, port) == kRefusedPort) return UiText::lang(778);
                        return std::nullopt;
                    }});
    // The form names the same board type node that the two timeout rules test.
    return {{selectDeviceGroup(), j1939Group(std::move(j1939)), ethernetGroup(std::move(ethernet))},
            checksInOrder(std::move(checks)),
            kBoardTypeNode};
}

}  // namespace weaver
