#include "configurator/compiler/variant10_image.h"

#include <array>
#include <sstream>
#include <vector>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/image_table.h"

namespace weaver {

namespace {

constexpr std::array<std::uint32_t, 10> kCanBitRates = {10000,  20000,  50000,  62500,  100000,
                                                        125000, 250000, 500000, 800000, 1000000};
constexpr std::uint32_t kCanBitRateOtherwise = 250000;

using AddressBytes = std::array<std::uint32_t Variant10Header::*, 4>;
constexpr AddressBytes kIp = {&Variant10Header::ip1, &Variant10Header::ip2, &Variant10Header::ip3,
                              &Variant10Header::ip4};
constexpr AddressBytes kSubnetMask = {&Variant10Header::subnetMask1, &Variant10Header::subnetMask2,
                                      &Variant10Header::subnetMask3, &Variant10Header::subnetMask4};
constexpr AddressBytes kGateway = {&Variant10Header::gateway1, &Variant10Header::gateway2,
                                   &Variant10Header::gateway3, &Variant10Header::gateway4};

void readAddress(const SettingsReader& settings, const char* const (&elements)[4],
                 const std::array<std::int32_t, 4>& defaults, const AddressBytes& bytes,
                 Variant10Header& header) {
    for (std::size_t i = 0; i < 4; ++i) {
        header.*bytes[i] = low8(settings.integer(elements[i], defaults[i]));
    }
}

void readSettings(const std::filesystem::path& projectDir, Variant10Header& header) {
    using namespace can_par_gen;
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (!document.exists()) return;
    const SettingsReader settings(document);
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(par_gen::J1939BitRate, 5), kJ1939BitRateOtherwise);
    header.j1939DataTimeout = word(settings.integer(par_gen::J1939Timeout, 0)) * 1000;
    header.j1939PeerToPeer = settings.flag(par_gen::J1939PeerToPeer) ? 1 : 0;
    header.j1939DeviceId = word(settings.integer(J1939DeviceId, 0));
    header.canBitRate =
        byIndex(kCanBitRates, settings.integer(CanBitRate, 9), kCanBitRateOtherwise);
    readAddress(settings, EthernetIp, {192, 168, 0, 10}, kIp, header);
    readAddress(settings, EthernetSubnetMask, {255, 255, 255, 0}, kSubnetMask, header);
    readAddress(settings, EthernetGateway, {192, 168, 0, 1}, kGateway, header);
    if (!settings.flag(EthernetGatewayOn)) {
        for (const auto byte : kGateway) header.*byte = 255;
    }
}

// The rows of a J1939 document, at most the 256 slots the device keeps; none when it is missing.
std::vector<TableRow> j1939Rows(const ProjectDocument& document) {
    if (!document.exists()) return {};
    std::vector<TableRow> rows = document.rows();
    requireAtMostRows(document, rows.size(), kVariant10J1939Slots);
    return rows;
}

std::uint32_t writeReceiveSlots(const std::filesystem::path& projectDir, ImageBuffer& image,
                                std::size_t at) {
    const ProjectDocument document(projectDir, DocumentId::J1939Receive);
    const std::vector<TableRow> rows = j1939Rows(document);
    std::uint32_t dataOffset = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const GatewayReceiveFrame frame = gatewayReceiveFrame(rows[n], dataOffset);
        dataOffset += frame.dataBytes;
        gatewayReceiveSlotLayout().writeAt(image, at + n * kGatewaySlotSize, frame);
    }
    return static_cast<std::uint32_t>(rows.size());
}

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

const RecordLayout<Variant10Header>& variant10HeaderLayout() {
    using H = Variant10Header;
    // In the order of the offsets; the fixed words are not shown.
    static const RecordLayout<H> layout{
        kVariant10HeaderBlockSize,
        {
            {"J1939BitRate", 0, 4, &H::j1939BitRate},
            {"CanBitRate", 4, 4, &H::canBitRate},
            {"Fixed9600", 12, 4, &H::fixed9600, nullptr},
            {"FixedOne", 20, 4, &H::fixedOne, nullptr},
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
            {"Fixed10001", 54, 2, &H::fixed10001, nullptr},
            {"Fixed10001Copy", 56, 2, &H::fixed10001Copy, nullptr},
            {"Fixed9600Copy", 60, 4, &H::fixed9600Copy, nullptr},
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
        }};
    return layout;
}

void BuildVariant10Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    Variant10Header header;
    // Unused J1939 slots are all zero.
    image.fill(0);
    header.canReceiveCount = writeCanFrameSlots(image, 0, projectDir, CanDirection::Receive);
    header.canTransmitCount =
        writeCanFrameSlots(image, kCanSlotsBytes, projectDir, CanDirection::Transmit);
    header.j1939ReceiveCount = writeReceiveSlots(projectDir, image, 2 * kCanSlotsBytes);
    header.j1939TransmitCount =
        writeTransmitSlots(projectDir, image, 2 * kCanSlotsBytes + kVariant10J1939SlotsBytes);
    readSettings(projectDir, header);
    writeHeader(image, variant10HeaderLayout(), header, kVariant10HeaderChecksumOffset,
                kVariant10HeaderOffset);
}

std::string DescribeVariant10Image(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (image.size() < kVariant10ImageLength) {
        out << "Too short: the image is " << kVariant10ImageLength << " bytes.\n";
        return out.str();
    }
    const auto block = image.subspan(kVariant10HeaderOffset, kVariant10HeaderBlockSize);
    const Variant10Header header = variant10HeaderLayout().read(block, 0);
    out << "Header:\n  ";
    variant10HeaderLayout().describe(out, header, "\n  ");
    out << "\n";
    describeChecksum(out, block, kVariant10HeaderChecksumOffset);
    const std::uint32_t first = kVariant10FirstAddress;
    describeRecords(out, image, first, "CAN receive frames", header.canReceiveCount,
                    header.canReceiveAddress, canFrameSlotLayout());
    describeRecords(out, image, first, "CAN transmit frames", header.canTransmitCount,
                    header.canTransmitAddress, canFrameSlotLayout());
    describeRecords(out, image, first, "J1939 receive frames", header.j1939ReceiveCount,
                    header.j1939ReceiveAddress, gatewayReceiveSlotLayout());
    describeRecords(out, image, first, "J1939 transmit frames", header.j1939TransmitCount,
                    header.j1939TransmitAddress, gatewayTransmitSlotLayout());
    return out.str();
}

}  // namespace weaver
