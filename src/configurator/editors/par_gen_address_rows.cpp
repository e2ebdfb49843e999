/*
 * Makes the rows and range rules for an IP address, subnet mask, gateway and port. A form first
 * gets its element names from addressNodes and then passes the same AddressNodes to the row
 * builders and to octetChecks, so the rules look up the elements that the edits hold. Control
 * names come separately, from AddressControls. The builders use fixed rows 0 to 3 and count label
 * numbers up from firstLabel.
 */
#include "configurator/editors/par_gen_address_rows.h"

#include "configurator/editors/par_gen_board_rows.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {

// The four octets start left of the control column, so that the label column is narrower here.
constexpr int kOctetsLeft = 118;
// Octets start at 118, 160, 202 and 244; the pitch of 42 less the width of 38 leaves a gap of 4.
constexpr int kOctetPitch = 42;
constexpr int kOctetWidth = 38;

// Ends the label 4 short of the first octet: with a left edge of 10 the width is 118 - 10 - 4 =
// 104.
int addressLabelWidth(int row) {
    return kOctetsLeft - labelPlace(row).left - 4;
}

std::array<std::string, 4> octetNodes(const std::string& prefix, const std::string& stem) {
    return {prefix + stem + "1", prefix + stem + "2", prefix + stem + "3", prefix + stem + "4"};
}

// Four octet edits side by side in `row`, the first labelled `label` (none for the gateway,
// whose check box stands in the label column).
std::vector<ParGenField> octetRow(const std::string& editPrefix, const std::string& stem,
                                  const std::array<std::string, 4>& nodes,
                                  const std::array<const char*, 4>& defaults,
                                  const std::optional<UiText>& label, int row) {
    std::vector<ParGenField> octets;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        ParGenField octet = edit(editPrefix + stem + std::to_string(i + 1), nodes[i],
                                 label.value_or(UiText{}), row, defaults[i]);
        octet.controlAt = {kOctetsLeft + kOctetPitch * static_cast<int>(i), rowTop(row),
                           kOctetWidth};
        octet.octet = true;
        if (i == 0 && label) {
            octet.labelAt->width = addressLabelWidth(row);
        } else {
            // Octets 2 to 4, and the gateway's first, keep no label place; they were passed a
            // label only because edit() takes one.
            octet.labelAt.reset();
        }
        octets.push_back(std::move(octet));
    }
    return octets;
}

}  // namespace

AddressNodes addressNodes(const std::string& prefix, const std::string& ipStem,
                          const std::string& maskStem, const std::string& gatewayOn,
                          const std::string& gatewayStem, const std::string& port) {
    // An empty port stays empty rather than turning into the bare prefix, which would look like an
    // element name.
    return {octetNodes(prefix, ipStem), octetNodes(prefix, maskStem), prefix + gatewayOn,
            octetNodes(prefix, gatewayStem), port.empty() ? port : prefix + port};
}

std::vector<ParGenField> ipAndMaskRows(const AddressControls& controls, const AddressNodes& nodes) {
    std::vector<ParGenField> rows =
        octetRow(controls.editPrefix, "IP", nodes.ip, {"192", "168", "0", "10"},
                 UiText::lang(controls.firstLabel), 0);
    append(rows, octetRow(controls.editPrefix, "SM", nodes.mask, {"255", "255", "255", "0"},
                          UiText::lang(controls.firstLabel + 1), 1));
    return rows;
}

std::vector<ParGenField> gatewayRow(const AddressControls& controls, const AddressNodes& nodes) {
    ParGenField box = check(controls.gatewayBox, nodes.gatewayOn, controls.firstLabel + 2, 2);
    // The box shares its row with the octets, so its width stops short of the first one.
    box.controlAt.width = addressLabelWidth(2);
    std::vector<ParGenField> row{std::move(box)};
    append(row, octetRow(controls.editPrefix, "GAT", nodes.gateway, {"192", "168", "0", "1"},
                         std::nullopt, 2));
    return row;
}

ParGenField portRow(const AddressControls& controls, const AddressNodes& nodes) {
    return edit(controls.editPrefix + "PORT", nodes.port, controls.firstLabel + 3, 3, "502");
}

std::vector<ParGenRule> octetChecks(const AddressNodes& nodes, int firstMessage) {
    std::vector<ParGenRule> rules;
    // Numbers are handed out while the rules are built, so unticking the gateway does not shift
    // them: from 234 on, IP has 234 to 237, mask 238 to 241, gateway 242 to 245.
    int message = firstMessage;
    for (const auto* octets : {&nodes.ip, &nodes.mask}) {
        for (const std::string& node : *octets) {
            rules.push_back(inRange(node, 0, 255, UiText::lang(message++)));
        }
    }
    for (const std::string& node : nodes.gateway) {
        rules.push_back(
            whenTicked(nodes.gatewayOn, inRange(node, 0, 255, UiText::lang(message++))));
    }
    return rules;
}

}  // namespace weaver
