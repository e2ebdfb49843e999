/*
 * Builds and decodes the image shared by two products whose documents differ only in their names.
 * Each public builder passes its table of names to one common routine, which reserves the header
 * block, reads the settings, appends a record per receive frame while totalling them in the
 * header, and writes the header last. The describer reads the header through the same layout and
 * follows the frame count and address found there.
 */
#include "configurator/compiler/ethernet_image.h"

#include <array>
#include <sstream>
#include <vector>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/gateway_j1939_frames.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/network_address_block.h"

namespace weaver {

namespace {

// What differs between the two variants: the receive document, its attribute names and the element
// names of the settings. A setting whose element name is the same for both, such as the device id,
// is not listed here.
struct EthernetNames {
    DocumentId receiveFrames;
    ReceiveFrameNames receive;
    const char* bitRate;
    const char* timeout;
    const char* peerToPeer;
    NetworkAddressNames network;
    const char* port;
};

const EthernetNames kVariant3Names = {
    DocumentId::J1939Receive,
    kGatewayReceiveNames,
    par_gen::J1939BitRate,
    par_gen::J1939Timeout,
    par_gen::J1939PeerToPeer,
    {can_par_gen::EthernetIp, can_par_gen::EthernetSubnetMask, can_par_gen::EthernetGateway,
     can_par_gen::EthernetGatewayOn},
    "ETHERNET_Port",
};

constexpr const char* kBoardIp[4] = {"IP1", "IP2", "IP3", "IP4"};
constexpr const char* kBoardSubnetMask[4] = {"SN1", "SN2", "SN3", "SN4"};
constexpr const char* kBoardGateway[4] = {"GAT1", "GAT2", "GAT3", "GAT4"};

const EthernetNames kVariant9Names = {
    DocumentId::RCobDef,
    boardReceiveNames(StartByteRule::LessOneAboveZero),
    "BaudRateCAN",
    "TimeOut_Data",
    "Peer_to_Peer",
    {kBoardIp, kBoardSubnetMask, kBoardGateway, "Enable_GAT"},
    "PORT",
};

// Without the document the header keeps its initial values. These are not the fallbacks used below
// for a missing element: the data timeout, for example, is 0 without a document but 5000 with one
// that lacks the element.
void readSettings(const EthernetNames& names, const std::filesystem::path& projectDir,
                  EthernetHeader& header) {
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (!document.exists()) return;
    const SettingsReader settings(document);
    // A missing element gives index 5, which is 250000 in the table, the same rate as for an index
    // outside it.
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(names.bitRate, 5), kJ1939BitRateOtherwise);
    header.j1939BitRateCopy = header.j1939BitRate;
    readNetworkAddress(settings, names.network, header);
    readNetworkPort(settings, names.port, 502, header);
    header.j1939PeerToPeer = settings.flag(names.peerToPeer) ? 1 : 0;
    // The document holds seconds and the header milliseconds, so 5 becomes 5000.
    header.j1939DataTimeout = word(settings.integer(names.timeout, 5)) * 1000;
    header.j1939DeviceId = word(settings.integer(can_par_gen::J1939DeviceId, 1));
}

void buildEthernetImage(const EthernetNames& names, const std::filesystem::path& projectDir,
                        ImageBuffer& image) {
    EthernetHeader header;
    image.setLength(0);
    // Holds the place of the header so that the records start at byte 2048, where
    // receiveFramesAddress points. The values can't be written yet, as the frame totals are still
    // unknown.
    image.appendZeros(kEthernetHeaderBlockSize);
    readSettings(names, projectDir, header);
    const ProjectDocument document(projectDir, names.receiveFrames);
    if (document.exists()) {
        const std::vector<TableRow> rows = document.rows();
        // Checked before the first record is appended, so too many rows stop the build with only
        // the zeroed header block in the image.
        requireAtMostRows(document, rows.size(), kEthernetFrameSlots);
        for (const TableRow& row : rows) {
            // The running total is passed before this frame's bytes are added, so it is the sum of
            // the frames before it: frames of 8 and 20 bytes are given 0 and 8, and the header
            // ends with 28.
            const GatewayReceiveFrame frame =
                gatewayReceiveFrame(row, header.receiveDataBytes, names.receive);
            gatewayReceiveSlotLayout().append(image, frame);
            header.receiveDataBytes += frame.dataBytes;
            ++header.receiveFrameCount;
        }
    }
    writeHeader(image, ethernetHeaderLayout(), header, kEthernetHeaderChecksumOffset);
}

}  // namespace

// Joins three lists, the middle one being the network address fields common to other headers'
// code. The last field ends at 424 + 4 = 428. Builder and describer share this one object, so an
// offset changed here changes for both.
const RecordLayout<EthernetHeader>& ethernetHeaderLayout() {
    using H = EthernetHeader;
    // In the order of the offsets; the fixed words are not shown.
    static const RecordLayout<H> layout{
        kEthernetHeaderBlockSize,
        joinFields<H>({{
                           {"J1939BitRate", 0, 4, &H::j1939BitRate},
                           {"J1939BitRateCopy", 4, 4, &H::j1939BitRateCopy, nullptr},
                           {"Fixed9600", 8, 4, &H::fixed9600, nullptr},
                           {"FixedOne", 20, 4, &H::fixedOne, nullptr},
                           {"Fixed1000", 28, 4, &H::fixed1000, nullptr},
                       },
                       networkAddressFields<H>(),
                       {
                           {"ReceiveFrameCount", 404, 4, &H::receiveFrameCount},
                           {"ReceiveFramesAddress", 408, 4, &H::receiveFramesAddress, showHex},
                           {"ReceiveDataBytes", 412, 4, &H::receiveDataBytes},
                           {"J1939PeerToPeer", 416, 4, &H::j1939PeerToPeer},
                           {"J1939DataTimeout", 420, 4, &H::j1939DataTimeout},
                           {"J1939DeviceId", 424, 4, &H::j1939DeviceId},
                       }})};
    return layout;
}

void BuildVariant3Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    buildEthernetImage(kVariant3Names, projectDir, image);
}

void BuildVariant9EthernetImage(const std::filesystem::path& projectDir, ImageBuffer& image) {
    buildEthernetImage(kVariant9Names, projectDir, image);
}

std::string DescribeEthernetImage(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    // The header and its checksum at 2044 both lie within these 2048 bytes, so the reads below
    // need the whole block.
    if (image.size() < kEthernetHeaderBlockSize) {
        out << "Too short for the " << kEthernetHeaderBlockSize << "-byte header.\n";
        return out.str();
    }
    const EthernetHeader header = ethernetHeaderLayout().read(image, 0);
    out << "Header:\n  ";
    ethernetHeaderLayout().describe(out, header, "\n  ");
    out << "\n";
    describeChecksum(out, image, kEthernetHeaderChecksumOffset);
    // Count and address come from the image itself, not from the constants the builder used; the
    // base address is passed along to turn the address into an offset.
    describeRecords(out, image, ImageBaseAddress, "J1939 receive frames", header.receiveFrameCount,
                    header.receiveFramesAddress, gatewayReceiveSlotLayout());
    return out.str();
}

}  // namespace weaver
