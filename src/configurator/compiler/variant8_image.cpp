/*
 * Builds one fixed-size image from the two J1939 frame documents and the settings, and describes
 * such an image as text. The header comes first, then an area of receive slots and one of transmit
 * slots, each of fixed size whatever the number of rows. The steps of the build share one
 * Variant8Header and run in a set order, because the byte totals and status bytes depend on the
 * counts found earlier. The header itself is written last, once those values are final.
 */
#include "configurator/compiler/variant8_image.h"

#include <vector>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/fixed_image_description.h"
#include "configurator/compiler/image_table.h"

namespace weaver {

namespace {

// The rows of a J1939 document the device keeps; the rest are ignored without notice.
std::vector<TableRow> keptRows(const ProjectDocument& document) {
    if (!document.exists()) return {};
    std::vector<TableRow> rows = document.rows();
    while (rows.size() > kVariant8Slots) rows.pop_back();
    return rows;
}

// Writes the receive slots and returns the sum of their frames' data bytes.
std::uint32_t writeReceiveSlots(const std::filesystem::path& projectDir, ImageBuffer& image,
                                Variant8Header& header) {
    const ProjectDocument document(projectDir, DocumentId::J1939Receive);
    const std::vector<TableRow> rows = keptRows(document);
    std::uint32_t dataBytes = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // The running sum is passed before this frame is added to it, so with two frames of 8 data
        // bytes the calls get 0 and 8 and the function returns 16.
        const GatewayReceiveFrame frame = gatewayReceiveFrame(rows[n], dataBytes);
        dataBytes += frame.dataBytes;
        gatewayReceiveSlotLayout().writeAt(image, kVariant8HeaderBlockSize + n * kGatewaySlotSize,
                                           frame);
    }
    header.receiveCount = static_cast<std::uint32_t>(rows.size());
    return dataBytes;
}

void writeTransmitSlots(const std::filesystem::path& projectDir, ImageBuffer& image,
                        Variant8Header& header) {
    const ProjectDocument document(projectDir, DocumentId::J1939Transmit);
    const std::vector<TableRow> rows = keptRows(document);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        GatewayTransmitFrame frame = gatewayTransmitFrame(rows[n], static_cast<std::uint32_t>(n));
        // This converter times a frame whose period is missing as the editor shows it.
        frame.timerTime = word(rows[n].integerOr(gateway_transmit_frame::OnTimerTime, 1000));
        // The transmit area starts after the whole receive area, not after the last receive row,
        // so its place does not move with the number of receive frames.
        lengthTimedTransmitSlotLayout().writeAt(
            image, kVariant8HeaderBlockSize + kVariant8SlotsBytes + n * kGatewaySlotSize, frame);
    }
    header.transmitCount = static_cast<std::uint32_t>(rows.size());
}

// Has to run after both slot writers, since it uses transmitCount and adds to the byte totals.
// Without ParGen the header keeps its initial values and no status bytes are added.
void readSettings(const std::filesystem::path& projectDir, Variant8Header& header) {
    using namespace profibus_par_gen;
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (!document.exists()) return;
    const SettingsReader settings(document);
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(J1939BitRate, 5), kJ1939BitRateOtherwise);
    // Copied after the lookup, so that both words hold the rate chosen from ParGen.
    header.j1939BitRateCopy = header.j1939BitRate;
    header.stationAddress = word(settings.integer(StationAddress, 10));
    header.modulePerFrame = settings.flag(ModulePerFrame) ? 1 : 0;
    header.sendJ1939 = settings.flag(SendJ1939) ? 1 : 0;
    // The element is scaled by 1000, so a missing one gives 5 * 1000 = 5000.
    header.j1939DataTimeout = word(settings.integer(J1939Timeout, 5)) * 1000;
    header.j1939Options = (settings.flag(J1939PeerToPeer) ? Variant8Header::PeerToPeer : 0) |
                          (settings.flag(FilterFeca) ? Variant8Header::FilterFeca : 0);
    header.j1939DeviceId = word(settings.integer(J1939DeviceId, 1));
    header.fecaTimeout = word(settings.integer(FecaTimeout, 100));
    // One status bit per transmitted frame, in both directions.
    if (header.sendJ1939 != 0) {
        // Rounded up to whole bytes: 10 transmitted frames need (10 + 7) / 8 = 2 bytes, so an
        // output total of 80 becomes 82 and the input total also grows by 2. With no transmitted
        // frames nothing is added.
        const std::uint32_t statusBytes = (header.transmitCount + 7) / 8;
        header.inputBytes += statusBytes;
        header.outputBytes += statusBytes;
    }
}

}  // namespace

const RecordLayout<Variant8Header>& variant8HeaderLayout() {
    using H = Variant8Header;
    static const RecordLayout<H> layout{
        kVariant8HeaderBlockSize,
        {
            {"J1939BitRate", 0, 4, &H::j1939BitRate},
            {"J1939BitRateCopy", 4, 4, &H::j1939BitRateCopy, nullptr},
            {"Fixed9600", 8, 4, &H::fixed9600, nullptr},
            {"Fixed1000", 28, 4, &H::fixed1000, nullptr},
            {"Fixed100", 32, 4, &H::fixed100, nullptr},
            {"StationAddress", 40, 4, &H::stationAddress},
            {"InputBytes", 44, 4, &H::inputBytes},
            {"OutputBytes", 48, 4, &H::outputBytes},
            {"ModulePerFrame", 156, 4, &H::modulePerFrame},
            {"SendJ1939", 160, 4, &H::sendJ1939},
            {"J1939DataTimeout", 164, 4, &H::j1939DataTimeout},
            {"J1939Options", 168, 4, &H::j1939Options},
            {"J1939DeviceId", 172, 4, &H::j1939DeviceId},
            {"FecaTimeout", 176, 4, &H::fecaTimeout},
            {"J1939ReceiveCount", 180, 4, &H::receiveCount},
            {"J1939TransmitCount", 184, 4, &H::transmitCount},
            {"J1939ReceiveAddress", 188, 4, &H::receiveAddress, showHex},
            {"J1939TransmitAddress", 192, 4, &H::transmitAddress, showHex},
        }};
    return layout;
}

void BuildVariant8Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    Variant8Header header;
    // Unused slots and every byte the header does not name are zero.
    image.fill(0);
    header.inputBytes = writeReceiveSlots(projectDir, image, header);
    writeTransmitSlots(projectDir, image, header);
    // Each transmit frame counts as 8 bytes here, whatever its row says. This assignment has to
    // come before readSettings, or it would overwrite the status bytes added there.
    header.outputBytes = 8 * header.transmitCount;
    readSettings(projectDir, header);
    writeHeader(image, variant8HeaderLayout(), header, kVariant8HeaderChecksumOffset);
}

std::string DescribeVariant8Image(std::span<const std::uint8_t> image) {
    using H = Variant8Header;
    // Each table entry names the header members that hold its count and address, and the slot
    // layout the build wrote it with. A layout exchanged in the build has to be exchanged here
    // too, or the text would no longer match the bytes.
    static const FixedImageDescription<H> description{
        kVariant8ImageLength,
        variant8HeaderLayout(),
        0,
        kVariant8HeaderChecksumOffset,
        ImageBaseAddress,
        {describedTable("J1939 receive frames", &H::receiveCount, &H::receiveAddress,
                        gatewayReceiveSlotLayout()),
         describedTable("J1939 transmit frames", &H::transmitCount, &H::transmitAddress,
                        lengthTimedTransmitSlotLayout())}};
    return describeFixedImage(image, description);
}

}  // namespace weaver
