/*
 * Builds the fixed-size image of two Modbus slave products with one routine, steered by a table of
 * document and attribute names for each product. Frame slots are written first and return the data
 * offset of each frame; the mapping tables then use these offsets to turn byte numbers within a
 * frame into positions in the data area. The header collects settings and counts along the way and
 * is written last. Both products share the layout, so one describer decodes either image.
 */
#include "configurator/compiler/modbus_slave_image.h"

#include <array>
#include <vector>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/fixed_image_description.h"
#include "configurator/compiler/gateway_j1939_frames.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/network_address_block.h"

namespace weaver {

namespace {

// The tables lie back to back from offset 0: receive slots, transmit slots, receive mappings,
// transmit mappings. Doubling the transmit offset gives the end of both slot tables because they
// have the same number of slots of the same size.
constexpr std::size_t kTransmitFramesOffset = kSlaveFrameSlots * kGatewaySlotSize;
constexpr std::size_t kReceiveMappingsOffset = 2 * kTransmitFramesOffset;
constexpr std::size_t kTransmitMappingsOffset =
    kReceiveMappingsOffset + kSlaveMappingRecords * kSlaveMappingRecordSize;

// Bit 15 of a transmit mapping's frame word: the device sends the frame when the register is
// written.
constexpr std::uint32_t kSendOnWrite = 0x8000;

// How a mapping row names the bytes of its register.
enum class BytePositions {
    Apart,           // high and low byte numbers in attributes of their own
    HighLowWords,    // one number: high byte number × 65536 + low byte number
    HighLowNibbles,  // one number: high byte number × 16 + low byte number
    ApartAsNibbles,  // two attributes, combined as high × 16 + low, then read as nibbles
};

// The attribute names and number conventions of one mapping document. In the two combined forms
// highByte names the single attribute and lowByte is not read, so it may be null there; the two
// forms with separate attributes need both names.
struct MappingNames {
    DocumentId document;
    const char* registerIndex;
    const char* frameNumber;
    std::int32_t frameNumberBase;  // the number the document gives the first frame
    const char* highByte;          // or the combined position
    const char* lowByte;           // nullptr with a combined position
    BytePositions positions;
    const char* sendOnWrite;  // transmit mappings only
};

// Two of these names may be null, and the settings reader tests just those two before use; the
// others must be given.
struct SettingsNames {
    const char* bitRate;
    const char* timeout;
    const char* registerTimeout;
    const char* peerToPeer;
    const char* filterFeca;   // nullptr where the product has none
    const char* fecaTimeout;  // nullptr where the product has none
    NetworkAddressNames network;
    const char* port;
};

// Gathers what differs between the products, so that the building code needs no branches on the
// product itself.
struct SlaveNames {
    DocumentId receiveFrames;
    ReceiveFrameNames receive;
    DocumentId transmitFrames;
    TransmitFrameNames transmit;
    MappingNames receiveMappings;
    MappingNames transmitMappings;
    SettingsNames settings;
};

constexpr const char* kVariant1Ip[4] = {"MODBUS_TCP_SLAVE_IP1", "MODBUS_TCP_SLAVE_IP2",
                                        "MODBUS_TCP_SLAVE_IP3", "MODBUS_TCP_SLAVE_IP4"};
constexpr const char* kVariant1SubnetMask[4] = {"MODBUS_TCP_SLAVE_SM1", "MODBUS_TCP_SLAVE_SM2",
                                                "MODBUS_TCP_SLAVE_SM3", "MODBUS_TCP_SLAVE_SM4"};
constexpr const char* kVariant1Gateway[4] = {"MODBUS_TCP_SLAVE_GAT1", "MODBUS_TCP_SLAVE_GAT2",
                                             "MODBUS_TCP_SLAVE_GAT3", "MODBUS_TCP_SLAVE_GAT4"};

// Frame numbers count from 0 here, and the byte numbers have attributes of their own in both
// directions. The transmit side still passes them through the nibble form, which limits them to
// 15.
const SlaveNames kVariant1Names = {
    DocumentId::J1939Receive,
    kGatewayReceiveNames,
    DocumentId::J1939Transmit,
    {"Priority", "DataPage", "PGN", "SourceAddress", "NumByte", "OnRequest", "DataChange",
     "OnTimer", "OnTimer_Time", 1000},
    {DocumentId::DefineJ1939Rec, "Mod_Index", "Num_Frame", 0, "Byte_HiPart", "Byte_LoPart",
     BytePositions::Apart, nullptr},
    {DocumentId::DefineJ1939Tra, "Mod_Index", "Num_Frame", 0, "Byte_HiPart", "Byte_LoPart",
     BytePositions::ApartAsNibbles, "Send_on_Write"},
    {"J1939_BAUDRATE",
     "J1939_TIMEOUT",
     "J1939_ModReg_TO",
     "J1939_PEER_TO_PEER",
     nullptr,
     nullptr,
     {kVariant1Ip, kVariant1SubnetMask, kVariant1Gateway, "MODBUS_TCP_SLAVE_EN_GAT"},
     "MODBUS_TCP_SLAVE_Port"},
};

constexpr const char* kVariant7Ip[4] = {"IP1", "IP2", "IP3", "IP4"};
constexpr const char* kVariant7SubnetMask[4] = {"SN1", "SN2", "SN3", "SN4"};
constexpr const char* kVariant7Gateway[4] = {"GA1", "GA2", "GA3", "GA4"};

// Frame numbers count from 1 here and the byte numbers share one attribute. The packing differs by
// direction: bytes 3 and 4 are stored as 3 * 65536 + 4 = 196612 for receive, but as 3 * 16 + 4 =
// 52 for transmit.
const SlaveNames kVariant7Names = {
    DocumentId::RCobDef,
    boardReceiveNames(StartByteRule::LessOne),
    DocumentId::TCobDef,
    {"Priority", "DP", "PGN", "ID_DEV", "NumByte", "OnRequest", "DataChange", "OnTimer",
     "OnTimer_Time", 1000},
    {DocumentId::RInfoCob, "Index", "NrPdo", 1, "PosComp", nullptr, BytePositions::HighLowWords,
     nullptr},
    {DocumentId::TInfoCob, "Index", "NrPdo", 1, "PosComp", nullptr, BytePositions::HighLowNibbles,
     "Write_J1939"},
    {"BaudRateCAN",
     "TimeOut_Data",
     "TO_ModReg",
     "Peer_to_Peer",
     "Filter_FECA",
     "TimeOut_FECA",
     {kVariant7Ip, kVariant7SubnetMask, kVariant7Gateway, "Enable_GAT"},
     "PORT"},
};

// One link between a Modbus register and two bytes of frame data. The frame is counted from 0
// whatever the document's base, and the byte positions already include the frame's data offset,
// with 0 kept for no byte.
struct SlaveMapping {
    std::uint32_t registerIndex = 0;
    std::uint32_t frame = 0;
    std::uint32_t highByte = 0;
    std::uint32_t lowByte = 0;
};

// Four 16-bit fields without gaps. The frame word is shown in hex so that the send-on-write bit
// stands apart from the frame number.
const RecordLayout<SlaveMapping>& mappingLayout() {
    using M = SlaveMapping;
    static const RecordLayout<M> layout{kSlaveMappingRecordSize,
                                        {
                                            {"register", 0, 2, &M::registerIndex},
                                            {"frame", 2, 2, &M::frame, showHex},
                                            {"high byte", 4, 2, &M::highByte},
                                            {"low byte", 6, 2, &M::lowByte},
                                        }};
    return layout;
}

// Without the document the header keeps its initial values; with it, a missing attribute takes the
// fallback given here.
void readSettings(const SettingsNames& names, const std::filesystem::path& projectDir,
                  Variant2Header& header) {
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (!document.exists()) return;
    const SettingsReader settings(document);
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(names.bitRate, 5), kJ1939BitRateOtherwise);
    // The data timeout is scaled by 1000, so 5 is stored as 5000, while the register timeout below
    // is stored as read.
    header.j1939DataTimeout = word(settings.integer(names.timeout, 5)) * 1000;
    header.registerTimeout = word(settings.integer(names.registerTimeout, 0));
    // Option bits are added one by one with OR, so the order of these steps does not matter and
    // bits set earlier survive.
    if (settings.flag(names.peerToPeer)) header.options |= kSlavePeerToPeer;
    header.j1939DeviceId = word(settings.integer(can_par_gen::J1939DeviceId, 1));
    if (names.filterFeca != nullptr && settings.flag(names.filterFeca)) {
        header.options |= kSlaveFilterFeca;
    }
    // For a product without this setting the header's initial value stays; the fallback of 50 is
    // for a product that has it but whose document leaves it out.
    if (names.fecaTimeout != nullptr) {
        header.fecaTimeout = word(settings.integer(names.fecaTimeout, 50));
    }
    readNetworkAddress(settings, names.network, header);
    // 502 is the standard Modbus TCP port.
    readNetworkPort(settings, names.port, 502, header);
}

// The rows of a frame document, at most the slots the device keeps; none when it is missing.
std::vector<TableRow> frameRows(const ProjectDocument& document) {
    if (!document.exists()) return {};
    std::vector<TableRow> rows = document.rows();
    // The slot tables have a fixed size, so a surplus row would run into the table behind. The
    // check here spares the two writers a test of their own.
    requireAtMostRows(document, rows.size(), kSlaveFrameSlots);
    return rows;
}

// Writes the receive slots from offset 0; returns the data offset of each frame.
std::vector<std::uint32_t> writeReceiveSlots(const SlaveNames& names,
                                             const std::filesystem::path& projectDir,
                                             ImageBuffer& image) {
    const ProjectDocument document(projectDir, names.receiveFrames);
    const std::vector<TableRow> rows = frameRows(document);
    std::vector<std::uint32_t> dataOffsets;
    // A running sum of the data lengths of the frames before. Frames of 8, 4 and 8 bytes are
    // handed the offsets 0, 8 and 12, so changing one frame's length moves the data of the frames
    // after it. The row order is also the order in which mappings number the frames.
    std::uint32_t dataOffset = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const GatewayReceiveFrame frame = gatewayReceiveFrame(rows[n], dataOffset, names.receive);
        dataOffsets.push_back(frame.dataOffset);
        dataOffset += frame.dataBytes;
        gatewayReceiveSlotLayout().writeAt(image, n * kGatewaySlotSize, frame);
    }
    return dataOffsets;
}

std::vector<std::uint32_t> writeTransmitSlots(const SlaveNames& names,
                                              const std::filesystem::path& projectDir,
                                              ImageBuffer& image) {
    const ProjectDocument document(projectDir, names.transmitFrames);
    const std::vector<TableRow> rows = frameRows(document);
    std::vector<std::uint32_t> dataOffsets;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // The frame gets its row index instead of a running sum, so in contrast to the receive
        // side no length is carried from row to row here.
        const GatewayTransmitFrame frame =
            gatewayTransmitFrame(rows[n], static_cast<std::uint32_t>(n), names.transmit);
        dataOffsets.push_back(frame.dataOffset);
        lengthTimedTransmitSlotLayout().writeAt(image, kTransmitFramesOffset + n * kGatewaySlotSize,
                                                frame);
    }
    return dataOffsets;
}

// The high and low byte numbers of a mapping row; 0 means none.
std::array<std::uint32_t, 2> bytePositions(const TableRow& row, const MappingNames& names) {
    // A missing attribute reads as 0, which the mapping writer takes as no byte.
    const auto number = [&row](const char* attribute) { return word(row.integerOr(attribute, 0)); };
    switch (names.positions) {
        case BytePositions::Apart: return {number(names.highByte), number(names.lowByte)};
        // The 32-bit number is split in half: 196612 gives high 3 and low 4. A plain number below
        // 65536 has no high byte, so 5 gives 0 and 5.
        case BytePositions::HighLowWords: {
            const std::uint32_t position = number(names.highByte);
            return {position >> 16, position & 0xFFFF};
        }
        // Both forms end in one number whose two lowest nibbles are the result, so 52 gives 3 and
        // 4. Separate attributes are joined first, and a low number above 15 carries into the high
        // one: 1 and 18 make 34, which reads as 2 and 2.
        case BytePositions::HighLowNibbles:
        case BytePositions::ApartAsNibbles: {
            const std::uint32_t position = names.positions == BytePositions::ApartAsNibbles
                                               ? number(names.highByte) * 16 + number(names.lowByte)
                                               : number(names.highByte);
            return {(position >> 4) & 0xF, position & 0xF};
        }
    }
    return {0, 0};
}

// Writes a record per row that names one of `frameOffsets`' frames; returns how many.
std::uint32_t writeMappings(const MappingNames& names, const std::filesystem::path& projectDir,
                            const std::vector<std::uint32_t>& frameOffsets, ImageBuffer& image,
                            std::size_t at) {
    const ProjectDocument document(projectDir, names.document);
    if (!document.exists()) return 0;
    std::uint32_t count = 0;
    for (const TableRow& row : document.rows()) {
        // Brings the number to base 0: with base 1, frame 1 becomes index 0. The fallback of -1
        // stays negative under either base, so a row without a frame number is dropped by the next
        // test.
        const std::int32_t frame = row.integerOr(names.frameNumber, -1) - names.frameNumberBase;
        // Rows that point to no existing frame are passed over silently. As the count grows only
        // for written records, they leave no gap in the table and do not use up the limit tested
        // below.
        if (frame < 0 || static_cast<std::size_t>(frame) >= frameOffsets.size()) continue;
        if (count == kSlaveMappingRecords) {
            throw CompileError(document.name() + " maps more than " +
                                   std::to_string(kSlaveMappingRecords) +
                                   " registers; the device takes at most that many.",
                               document.name(), row.rowNumber());
        }
        const std::uint32_t dataOffset = frameOffsets[static_cast<std::size_t>(frame)];
        const auto [high, low] = bytePositions(row, names);
        SlaveMapping mapping;
        // A row without a register index is mapped to register 100.
        mapping.registerIndex = low16(row.integerOr(names.registerIndex, 100));
        mapping.frame = static_cast<std::uint32_t>(frame);
        // The flag shares the word with the frame index: frame 2 with send-on-write is stored as
        // 0x8002. Receive mappings have no such attribute and leave the bit clear.
        if (names.sendOnWrite != nullptr && row.integerOr(names.sendOnWrite, 0) == 1) {
            mapping.frame |= kSendOnWrite;
        }
        // Zero is tested before the offset is added, because it means no byte. In a frame whose
        // data starts at 8, byte 3 becomes 11, whereas adding 8 to a missing byte would make it
        // look like position 8.
        mapping.highByte = high == 0 ? 0 : high + dataOffset;
        mapping.lowByte = low == 0 ? 0 : low + dataOffset;
        mappingLayout().writeAt(image, at + count * kSlaveMappingRecordSize, mapping);
        ++count;
    }
    return count;
}

// The fill has to precede the writers, since they touch just the slots and records in use. The two
// slot writers must run before the mappings, which need the number of frames and their offsets.
void buildSlaveImage(const SlaveNames& names, const std::filesystem::path& projectDir,
                     ImageBuffer& image) {
    Variant2Header header;
    // Unused slots and records are all zero.
    image.fill(0);
    readSettings(names.settings, projectDir, header);
    const std::vector<std::uint32_t> receive = writeReceiveSlots(names, projectDir, image);
    const std::vector<std::uint32_t> transmit = writeTransmitSlots(names, projectDir, image);
    header.receiveFrameCount = static_cast<std::uint32_t>(receive.size());
    header.transmitFrameCount = static_cast<std::uint32_t>(transmit.size());
    // Each mapping table gets the offsets of its own direction. Swapping them would check frame
    // numbers against the wrong table and shift the byte positions.
    header.receiveMappingCount =
        writeMappings(names.receiveMappings, projectDir, receive, image, kReceiveMappingsOffset);
    header.transmitMappingCount =
        writeMappings(names.transmitMappings, projectDir, transmit, image, kTransmitMappingsOffset);
    // Written last, once the four counts are in place, so that the checksum covers the final
    // values.
    writeHeader(image, variant2HeaderLayout(), header, kVariant2HeaderChecksumOffset,
                kSlaveHeaderOffset);
}

}  // namespace

void BuildVariant1Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    buildSlaveImage(kVariant1Names, projectDir, image);
}

void BuildVariant7SlaveImage(const std::filesystem::path& projectDir, ImageBuffer& image) {
    buildSlaveImage(kVariant7Names, projectDir, image);
}

std::string DescribeModbusSlaveImage(std::span<const std::uint8_t> image) {
    using H = Variant2Header;
    // Built once, on the first call. Each table entry pairs the header fields for count and
    // address with a record layout, so the description follows the header found in the image. The
    // layouts are the ones the builder writes with.
    static const FixedImageDescription<H> description{
        kSlaveImageLength,
        variant2HeaderLayout(),
        kSlaveHeaderOffset,
        kVariant2HeaderChecksumOffset,
        kSlaveImageFirstAddress,
        {describedTable("J1939 receive frames", &H::receiveFrameCount, &H::receiveFramesAddress,
                        gatewayReceiveSlotLayout()),
         describedTable("J1939 transmit frames", &H::transmitFrameCount, &H::transmitFramesAddress,
                        lengthTimedTransmitSlotLayout()),
         describedTable("Receive mappings", &H::receiveMappingCount, &H::receiveMappingsAddress,
                        mappingLayout()),
         describedTable("Transmit mappings", &H::transmitMappingCount, &H::transmitMappingsAddress,
                        mappingLayout())}};
    return describeFixedImage(image, description);
}

}  // namespace weaver
