/*
 * Builds and describes the images of the two J1939 / CAN converter variants, which share the
 * CanHeader layout. Variant 6 lays down the CAN slots, leaves a gap for the header, appends the
 * J1939 tables and then fills the gap; a build object carries the header and the running data
 * offset from row to row. Variant 1006 writes only a header filled from the settings. The
 * describing functions use the same layouts and table definitions, so a change to one of these
 * affects building and decoding together.
 */
#include "configurator/compiler/can_header_images.h"

#include <array>
#include <sstream>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/gateway_j1939_frames.h"
#include "configurator/compiler/image_table.h"

namespace weaver {

namespace {

// The J1939 bit rates of the J1939 / CAN converter, with two rates beyond the usual nine.
constexpr std::array<std::uint32_t, 11> kVariant6J1939BitRates = {
    10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000, 667000, 750000};
// Applies when the settings hold no CAN rate: entry 9 of kCanBitRates is 1000000.
constexpr std::int32_t kDefaultCanBitRateIndex = 9;
constexpr std::int32_t kDefaultJ1939BitRateIndex = 5;
// Bit 31 of a fixed-purpose J1939 identifier: a 29-bit identifier.
constexpr std::uint32_t kExtendedIdentifier = 0x80000000u;

// The state the row functions share while the tables are compiled. It holds the image by
// reference, so the buffer must outlive it.
struct Variant6Build {
    using Header = CanHeader;

    Variant6Build(const std::filesystem::path& dir, ImageBuffer& buffer)
        : projectDir(dir), image(buffer) {}

    std::filesystem::path projectDir;
    ImageBuffer& image;
    CanHeader header;
    std::uint32_t receiveDataOffset = 0;  // of the next J1939 receive frame
};

// Each frame's data starts where the previous frame's ended: sizes 8, 20 and 8 give the offsets 0,
// 8 and 28. The rows must therefore come in document order.
std::optional<GatewayReceiveFrame> receiveFrame(const TableRow& row, Variant6Build& build) {
    GatewayReceiveFrame frame = gatewayReceiveFrame(row, build.receiveDataOffset);
    build.receiveDataOffset += frame.dataBytes;
    return frame;
}

// The number handed on is the header's transmit count as it stands at this row, so the build keeps
// no second counter.
std::optional<GatewayTransmitFrame> transmitFrame(const TableRow& row, Variant6Build& build) {
    return gatewayTransmitFrame(row, build.header.j1939TransmitCount);
}

// The count and address are given as pointers to header members, so that one definition serves
// both a header being built and one read back from an image.
const ImageTable<Variant6Build, GatewayReceiveFrame>& receiveTable() {
    static const ImageTable<Variant6Build, GatewayReceiveFrame> table{
        "J1939 receive frames",        DocumentId::J1939Receive,
        &CanHeader::j1939ReceiveCount, &CanHeader::j1939ReceiveAddress,
        gatewayReceiveRecordLayout(),  receiveFrame};
    return table;
}

const ImageTable<Variant6Build, GatewayTransmitFrame>& transmitTable() {
    static const ImageTable<Variant6Build, GatewayTransmitFrame> table{
        "J1939 transmit frames",        DocumentId::J1939Transmit,
        &CanHeader::j1939TransmitCount, &CanHeader::j1939TransmitAddress,
        gatewayTransmitRecordLayout(),  transmitFrame};
    return table;
}

// Sets only the bit rates and J1939 settings, so the counts and addresses already in the header
// survive. Without the document those fields keep their defaults.
void readVariant6Settings(const std::filesystem::path& projectDir, CanHeader& header) {
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (!document.exists()) return;
    const SettingsReader settings(document);
    readCanHeaderJ1939Settings(settings, kVariant6J1939BitRates, header);
    header.canBitRate =
        byIndex(kCanBitRates, settings.integer(can_par_gen::CanBitRate, kDefaultCanBitRateIndex),
                kCanBitRateOtherwise);
}

void readVariant1006Settings(const std::filesystem::path& projectDir, CanHeader& header) {
    using namespace can_par_gen;
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    // Without the settings the device takes the identifiers as they are.
    if (!document.exists()) return;
    const SettingsReader settings(document);
    // The fallback passes through a signed number unchanged, because the defaults used here all
    // have bit 31 clear.
    const auto integer = [&settings](const char* element, std::uint32_t fallback) {
        return word(settings.integer(element, static_cast<std::int32_t>(fallback)));
    };
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(par_gen::J1939BitRate, kDefaultJ1939BitRateIndex),
                kJ1939BitRateOtherwise);
    header.canBitRate = byIndex(kCanBitRates, settings.integer(CanBitRate, kDefaultCanBitRateIndex),
                                kCanBitRateOtherwise);
    header.customCanReceiveId = integer(CustomCanRx, header.customCanReceiveId);
    header.customCanTransmitId = integer(CustomCanTx, header.customCanTransmitId);
    // The bit is added to a default as well: 0xCFFC400 becomes 0x8CFFC400. The two CAN identifiers
    // above are stored without it.
    header.customJ1939ReceiveId =
        integer(CustomJ1939Rx, header.customJ1939ReceiveId) | kExtendedIdentifier;
    header.customJ1939Transmit1Id =
        integer(CustomJ1939Tx1, header.customJ1939Transmit1Id) | kExtendedIdentifier;
    header.customJ1939Transmit2Id =
        integer(CustomJ1939Tx2, header.customJ1939Transmit2Id) | kExtendedIdentifier;
    header.customCanTimeout = integer(CustomCanTimeout, header.customCanTimeout);
    header.customJ1939Timeout = integer(CustomJ1939Timeout, header.customJ1939Timeout);
}

}  // namespace

void BuildVariant6Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    Variant6Build build(projectDir, image);
    CanHeader& header = build.header;
    header.canReceiveCount = writeCanFrameSlots(image, 0, projectDir, CanDirection::Receive);
    header.canTransmitCount =
        writeCanFrameSlots(image, kCanSlotsBytes, projectDir, CanDirection::Transmit);
    // The tables follow the header, which is written last, once their places are known.
    image.setLength(kVariant6TablesOffset);
    // The receive table follows the header's gap at 16384 + 2048 = 18432, and the transmit table
    // comes after it.
    compileTable(build, receiveTable());
    compileTable(build, transmitTable());
    readVariant6Settings(projectDir, header);
    writeHeader(image, canHeaderLayout(), header, kCanHeaderChecksumOffset, kVariant6HeaderOffset);
}

// The header sits at offset 0 here, and the slot and table counts in it stay 0.
void BuildVariant1006Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    CanHeader header;
    readVariant1006Settings(projectDir, header);
    image.setLength(kCanHeaderBlockSize);
    writeHeader(image, canHeaderLayout(), header, kCanHeaderChecksumOffset);
}

std::string DescribeVariant6Image(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    CanHeader header;
    if (!describeCanHeaderBlock(out, image, kVariant6HeaderOffset, header)) return out.str();
    const RecordLayout<CanFrameSlot>& slot = canFrameSlotLayout();
    // The header holds device addresses, so the image's first address goes along to turn them into
    // offsets: 0x66000 - 0x64000 = 8192, where the transmit slots start. The count passed is that
    // of the frames, not the 256 slots.
    describeRecords(out, image, kVariant6FirstAddress, "CAN receive frames", header.canReceiveCount,
                    header.canReceiveAddress, slot);
    describeRecords(out, image, kVariant6FirstAddress, "CAN transmit frames",
                    header.canTransmitCount, header.canTransmitAddress, slot);
    describeTable(out, image, header, receiveTable(), kVariant6FirstAddress);
    describeTable(out, image, header, transmitTable(), kVariant6FirstAddress);
    return out.str();
}

std::string DescribeVariant1006Image(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    CanHeader header;
    // The result can be ignored: nothing is decoded after the header, and a short image has
    // already been reported in the text.
    describeCanHeaderBlock(out, image, 0, header);
    return out.str();
}

}  // namespace weaver
