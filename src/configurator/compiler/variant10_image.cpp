/*
 * Builds an image whose parts have fixed places, and describes such an image in words. The build
 * clears the buffer, writes CAN receive, CAN transmit, J1939 receive and J1939 transmit slots in
 * that order from offset 0, and collects each row count in the header. The settings are added
 * next, and the header goes in last at its own offset. Building and describing use the same layout
 * functions, so a field moved in a layout moves for both.
 */
#include "configurator/compiler/variant10_image.h"

#include <array>
#include <vector>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/fixed_image_description.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/network_address_block.h"

namespace weaver {

namespace {

// Fills only the settings part of the header. No slot depends on these values, so this may run
// after the slots are written.
void readSettings(const std::filesystem::path& projectDir, Variant10Header& header) {
    using namespace can_par_gen;
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    // Without the document the settings keep the values that Variant10Header starts with.
    if (!document.exists()) return;
    const SettingsReader settings(document);
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(par_gen::J1939BitRate, 5), kJ1939BitRateOtherwise);
    // Stored as a thousand times the setting: 5 becomes 5000.
    header.j1939DataTimeout = word(settings.integer(par_gen::J1939Timeout, 0)) * 1000;
    header.j1939PeerToPeer = settings.flag(par_gen::J1939PeerToPeer) ? 1 : 0;
    header.j1939DeviceId = word(settings.integer(J1939DeviceId, 0));
    header.canBitRate =
        byIndex(kCanBitRates, settings.integer(CanBitRate, 9), kCanBitRateOtherwise);
    // The four element names are matched by position: address, subnet mask, gateway, gateway
    // switch.
    readNetworkAddress(
        settings, {EthernetIp, EthernetSubnetMask, EthernetGateway, EthernetGatewayOn}, header);
}

// The rows of a J1939 document, at most the 256 slots the device keeps; none when it is missing.
std::vector<TableRow> j1939Rows(const ProjectDocument& document) {
    if (!document.exists()) return {};
    std::vector<TableRow> rows = document.rows();
    // Checked before any slot is written, because a 257th row would be placed beyond the block's
    // last slot.
    requireAtMostRows(document, rows.size(), kVariant10J1939Slots);
    return rows;
}

std::uint32_t writeReceiveSlots(const std::filesystem::path& projectDir, ImageBuffer& image,
                                std::size_t at) {
    // The document must outlive rows: a TableRow holds a reference to the document's name and a
    // node handle that does not own the XML tree.
    const ProjectDocument document(projectDir, DocumentId::J1939Receive);
    const std::vector<TableRow> rows = j1939Rows(document);
    std::uint32_t dataOffset = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // The frame gets the offset before its own bytes are added, so the data lies back to back:
        // frames of 8 and 20 bytes start at 0 and 8, and the next one at 28.
        const GatewayReceiveFrame frame = gatewayReceiveFrame(rows[n], dataOffset);
        dataOffset += frame.dataBytes;
        // The row's position alone decides its slot, so slots fill without gaps and those behind
        // the last row stay as they were.
        gatewayReceiveSlotLayout().writeAt(image, at + n * kGatewaySlotSize, frame);
    }
    return static_cast<std::uint32_t>(rows.size());
}

// Works like writeReceiveSlots but keeps no running data offset: a transmit frame is made from its
// row and its number. A missing document writes nothing and returns 0.
std::uint32_t writeTransmitSlots(const std::filesystem::path& projectDir, ImageBuffer& image,
                                 std::size_t at) {
    const ProjectDocument document(projectDir, DocumentId::J1939Transmit);
    const std::vector<TableRow> rows = j1939Rows(document);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        gatewayTransmitSlotLayout().writeAt(
            image, at + n * kGatewaySlotSize,
            gatewayTransmitFrame(rows[n], static_cast<std::uint32_t>(n)));
    }
    return static_cast<std::uint32_t>(rows.size());
}

}  // namespace

// Joins the fields before the network address, the shared network address fields and the fields
// after it. Fields with a null printer are written but stay out of the description.
const RecordLayout<Variant10Header>& variant10HeaderLayout() {
    using H = Variant10Header;
    // In the order of the offsets; the fixed words are not shown.
    static const RecordLayout<H> layout{
        kVariant10HeaderBlockSize,
        joinFields<H>({{
                           {"J1939BitRate", 0, 4, &H::j1939BitRate},
                           {"CanBitRate", 4, 4, &H::canBitRate},
                           {"Fixed9600", 12, 4, &H::fixed9600, nullptr},
                           {"FixedOne", 20, 4, &H::fixedOne, nullptr},
                       },
                       // The port is fixed: no setting names it.
                       networkAddressFields<H>(nullptr),
                       {
                           {"J1939ReceiveCount", 144, 4, &H::j1939ReceiveCount},
                           {"J1939TransmitCount", 148, 4, &H::j1939TransmitCount},
                           {"J1939PeerToPeer", 152, 4, &H::j1939PeerToPeer},
                           {"CanReceiveAddress", 272, 4, &H::canReceiveAddress, showHex},
                           {"CanTransmitAddress", 276, 4, &H::canTransmitAddress, showHex},
                           {"CanReceiveCount", 308, 4, &H::canReceiveCount},
                           {"CanTransmitCount", 312, 4, &H::canTransmitCount},
                           {"J1939ReceiveAddress", 344, 4, &H::j1939ReceiveAddress, showHex},
                           {"J1939TransmitAddress", 348, 4, &H::j1939TransmitAddress, showHex},
                           {"J1939DeviceId", 352, 4, &H::j1939DeviceId},
                           {"J1939DataTimeout", 356, 4, &H::j1939DataTimeout},
                       }})};
    return layout;
}

void BuildVariant10Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    Variant10Header header;
    // Unused J1939 slots are all zero.
    image.fill(0);
    // This and the following calls place the blocks one behind the other. The build sets only the
    // counts; the table addresses keep their initial values in the header, so moving a block means
    // changing its address there as well.
    header.canReceiveCount = writeCanFrameSlots(image, 0, projectDir, CanDirection::Receive);
    header.canTransmitCount =
        writeCanFrameSlots(image, kCanSlotsBytes, projectDir, CanDirection::Transmit);
    header.j1939ReceiveCount = writeReceiveSlots(projectDir, image, 2 * kCanSlotsBytes);
    header.j1939TransmitCount =
        writeTransmitSlots(projectDir, image, 2 * kCanSlotsBytes + kVariant10J1939SlotsBytes);
    readSettings(projectDir, header);
    // Comes last because counts and settings must be in the header before it is written.
    writeHeader(image, variant10HeaderLayout(), header, kVariant10HeaderChecksumOffset,
                kVariant10HeaderOffset);
}

// The description is built once and reused. Each table entry ties a count and an address in the
// header to a slot layout, in the order in which the build writes the blocks.
std::string DescribeVariant10Image(std::span<const std::uint8_t> image) {
    using H = Variant10Header;
    static const FixedImageDescription<H> description{
        kVariant10ImageLength,
        variant10HeaderLayout(),
        kVariant10HeaderOffset,
        kVariant10HeaderChecksumOffset,
        kVariant10FirstAddress,
        {describedTable("CAN receive frames", &H::canReceiveCount, &H::canReceiveAddress,
                        canFrameSlotLayout()),
         describedTable("CAN transmit frames", &H::canTransmitCount, &H::canTransmitAddress,
                        canFrameSlotLayout()),
         describedTable("J1939 receive frames", &H::j1939ReceiveCount, &H::j1939ReceiveAddress,
                        gatewayReceiveSlotLayout()),
         describedTable("J1939 transmit frames", &H::j1939TransmitCount, &H::j1939TransmitAddress,
                        gatewayTransmitSlotLayout())}};
    return describeFixedImage(image, description);
}

}  // namespace weaver
