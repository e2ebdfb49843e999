/*
 * Compiles the J1939 / CANopen converter's image: a header block followed by two J1939 frame
 * tables and five CANopen tables. Each table pairs a document with a function that turns one row
 * into a record and a layout that places the record's bytes. The row functions share a build
 * object, through which the CANopen rows find the J1939 frames they refer to. The J1939 tables
 * must therefore be compiled first, and the header is written last, when the counts and addresses
 * are known. Describing reads the header back and walks the same tables.
 */
#include "configurator/compiler/canopen_image.h"

#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "configurator/compiler/can_header.h"
#include "configurator/compiler/field_values.h"
#include "configurator/compiler/gateway_j1939_frames.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/variant0_image.h"
#include "configurator/documents/canopen_documents.h"

namespace weaver {

namespace {

// The CANopen bit rates by the index "CANopen_Baud" stores; any other index gives 250000.
constexpr std::array<std::uint32_t, 9> kCanopenBitRates = {10000,  20000,  50000,  100000, 125000,
                                                           250000, 500000, 800000, 1000000};
constexpr std::uint32_t kCanopenBitRateOtherwise = 250000;
// Applies when the settings hold no CANopen rate: entry 8 is 1000000.
constexpr std::int32_t kDefaultCanopenBitRateIndex = 8;

// Bits of the header's CANopen options word, by the "ParGen.xml" flag that sets each.
constexpr std::array<const char*, 5> kCanopenOptionFlags = {
    canopen_par_gen::SetOperational, canopen_par_gen::NetworkStart, canopen_par_gen::SdoClient,
    canopen_par_gen::NodeGuarding, canopen_par_gen::NodeGuardingSendFrames};

// Flags byte of a TPDO record.
constexpr std::uint32_t kTpdoOnDataChange = 1;
// The three flags are separate bits, so one TPDO can have several send conditions at once.
constexpr std::uint32_t kTpdoOnCan = 2;
constexpr std::uint32_t kTpdoOnTimer = 4;

// Each transmit frame keeps 8 bytes of the device's transmit buffer.
constexpr std::uint32_t kTransmitFrameBytes = 8;

// One record type for both server SDO tables. Only the write layout stores sendOnWrite; for read
// rows it stays 0.
struct ServerSdoRecord {
    std::uint32_t frame = 0;  // from 0
    // For read rows this is a position in the received data, for write rows one in the transmit
    // buffer.
    std::uint32_t dataOffset = 0;
    std::uint32_t index = 0;
    std::uint32_t subIndex = 0;
    std::uint32_t size = 0;  // bytes
    std::uint32_t byte1 = 0;
    std::uint32_t byte2 = 0;
    std::uint32_t byte3 = 0;
    std::uint32_t byte4 = 0;
    std::uint32_t sendOnWrite = 0;
};

// One record type for both PDO tables. The receive layout stores neither the flags, the frame nor
// the send timer.
struct PdoRecord {
    std::uint32_t cobId = 0;
    std::uint32_t dimension = 0;
    std::uint32_t flags = 0;
    std::uint32_t startByte = 0;
    std::uint32_t frame = 0;  // from 0
    std::uint32_t dataOffset = 0;
    std::uint32_t sendTimer = 0;  // milliseconds
};

struct NodeGuardRecord {
    std::uint32_t nodeId = 0;
    std::uint32_t lifeTimeFactor = 0;
    std::uint32_t guardTime = 0;  // milliseconds
};

// The state that passes from table to table. The counts in its header and the receive offsets are
// filled by the J1939 tables and looked up by the CANopen rows, so one build object must serve all
// the tables of an image.
struct Variant4Build {
    using Header = CanHeader;

    Variant4Build(const std::filesystem::path& dir, ImageBuffer& buffer)
        : projectDir(dir), image(buffer) {}

    std::filesystem::path projectDir;
    ImageBuffer& image;
    CanHeader header;
    // The data offset of each receive frame, by its position.
    std::vector<std::uint32_t> receiveDataOffsets;
    std::uint32_t receiveDataOffset = 0;  // of the next receive frame
};

// The position (from 0) of the frame that a 1-based reference names among `count` frames.
std::optional<std::uint32_t> framePosition(std::int32_t reference, std::uint32_t count) {
    // The subtraction is done in 64 bits so that the smallest 32-bit reference cannot overflow.
    // With three frames, reference 3 gives position 2, while 0 and 4 give none.
    const std::int64_t position = static_cast<std::int64_t>(reference) - 1;
    if (position < 0 || position >= count) return std::nullopt;
    return static_cast<std::uint32_t>(position);
}

bool ticked(const TableRow& row, const char* attribute) {
    return row.reads(attribute, KeywordRule::UpperCase, kTicked);
}

// Reads leniently: a missing number becomes 0 and the row is still used, so these fields do not
// stop the compilation.
std::uint32_t number(const TableRow& row, const char* attribute) {
    return word(row.integerOr(attribute, 0));
}

// Adds one offset for each frame, so that entry n of receiveDataOffsets belongs to frame n. Frames
// of 8, 20 and 8 bytes record 0, 8 and 28. The offset must be stored for every row kept in the
// table, or later rows would look up the wrong frame.
std::optional<GatewayReceiveFrame> receiveFrame(const TableRow& row, Variant4Build& build) {
    GatewayReceiveFrame frame = gatewayReceiveFrame(row, build.receiveDataOffset);
    build.receiveDataOffsets.push_back(frame.dataOffset);
    build.receiveDataOffset += frame.dataBytes;
    return frame;
}

// Needs no list of offsets as the receive side does, because transmit frames all take the same
// room and their offsets follow from the position.
std::optional<GatewayTransmitFrame> transmitFrame(const TableRow& row, Variant4Build& build) {
    return gatewayTransmitFrame(row, build.header.j1939TransmitCount);
}

// The fields both server SDO tables share; the data offset is the caller's.
ServerSdoRecord serverSdo(const TableRow& row, std::uint32_t frame) {
    ServerSdoRecord sdo;
    sdo.frame = frame;
    sdo.index = number(row, canopen_sdo::Index);
    sdo.subIndex = number(row, canopen_sdo::SubIndex);
    // The device takes the list position: 0 "4 Bytes", 1 "2 Bytes", anything else one byte.
    switch (row.integerOr(canopen_sdo::Dimension, 0)) {
        // A missing dimension also reads as 0 and so gives 4 bytes.
        case 0: sdo.size = 4; break;
        case 1: sdo.size = 2; break;
        default: sdo.size = 1; break;
    }
    // All four positions are read whatever the size, so a 2-byte SDO still stores what its row
    // holds for bytes 3 and 4.
    sdo.byte1 = number(row, canopen_sdo::Bytes[0]);
    sdo.byte2 = number(row, canopen_sdo::Bytes[1]);
    sdo.byte3 = number(row, canopen_sdo::Bytes[2]);
    sdo.byte4 = number(row, canopen_sdo::Bytes[3]);
    return sdo;
}

// A read SDO gives out data received from J1939, so its reference counts receive frames. A
// reference that names none of them yields no record.
std::optional<ServerSdoRecord> serverSdoRead(const TableRow& row, Variant4Build& build) {
    const auto frame = framePosition(row.index(canopen_sdo::Frame), build.header.j1939ReceiveCount);
    if (!frame) return std::nullopt;
    ServerSdoRecord sdo = serverSdo(row, *frame);
    // The index is in range because framePosition has checked it against the receive count, and
    // the receive rows added one offset per frame.
    sdo.dataOffset = build.receiveDataOffsets[*frame];
    return sdo;
}

// The counterpart for data going out to J1939: the reference counts transmit frames, and the
// transmit table must already be compiled.
std::optional<ServerSdoRecord> serverSdoWrite(const TableRow& row, Variant4Build& build) {
    const auto frame =
        framePosition(row.index(canopen_sdo::Frame), build.header.j1939TransmitCount);
    if (!frame) return std::nullopt;
    ServerSdoRecord sdo = serverSdo(row, *frame);
    // Reference 3 is position 2 and gives the offset 16.
    sdo.dataOffset = kTransmitFrameBytes * *frame;
    sdo.sendOnWrite = number(row, canopen_sdo::SendOnWrite);
    return sdo;
}

// The fields both PDO tables share; "Dimension" is stored as it is read.
PdoRecord pdo(const TableRow& row, std::uint32_t frame) {
    PdoRecord record;
    record.cobId = number(row, canopen_pdo::CobId);
    record.dimension = number(row, canopen_pdo::Dimension);
    record.startByte = number(row, canopen_pdo::StartByte);
    record.frame = frame;
    return record;
}

// A TPDO carries received J1939 data onto CANopen, so it refers to a receive frame and takes that
// frame's recorded offset.
std::optional<PdoRecord> transmitPdo(const TableRow& row, Variant4Build& build) {
    const auto frame = framePosition(row.index(canopen_pdo::Frame), build.header.j1939ReceiveCount);
    if (!frame) return std::nullopt;
    PdoRecord record = pdo(row, *frame);
    // The conditions add up: data change and timer together give 1 + 4 = 5, and a row with none
    // ticked keeps 0.
    if (ticked(row, canopen_pdo::DataChange)) record.flags |= kTpdoOnDataChange;
    if (ticked(row, canopen_pdo::OnCan)) record.flags |= kTpdoOnCan;
    if (ticked(row, canopen_pdo::OnTimer)) record.flags |= kTpdoOnTimer;
    record.dataOffset = build.receiveDataOffsets[*frame];
    record.sendTimer = number(row, canopen_pdo::SendTimer);
    return record;
}

// An RPDO fills a J1939 transmit frame. Its flags and timer stay 0, and its layout has no place
// for them.
std::optional<PdoRecord> receivePdo(const TableRow& row, Variant4Build& build) {
    const auto frame =
        framePosition(row.index(canopen_pdo::Frame), build.header.j1939TransmitCount);
    if (!frame) return std::nullopt;
    PdoRecord record = pdo(row, *frame);
    record.dataOffset = kTransmitFrameBytes * *frame;
    return record;
}

// Refers to no J1939 frame, so it needs nothing from the build and never drops a row. The unnamed
// parameter is there to match the other row functions.
std::optional<NodeGuardRecord> guardedNode(const TableRow& row, Variant4Build&) {
    return NodeGuardRecord{number(row, canopen_node_guard::NodeId),
                           number(row, canopen_node_guard::LifeTimeFactor),
                           number(row, canopen_node_guard::GuardTime)};
}

// The fields fill the 16 bytes without a gap. The write layout is derived from this one, so a
// field moved here moves there too.
const RecordLayout<ServerSdoRecord>& serverSdoReadLayout() {
    using S = ServerSdoRecord;
    static const RecordLayout<S> layout{16,
                                        {
                                            {"frame", 0, 2, &S::frame},
                                            {"data offset", 2, 2, &S::dataOffset},
                                            {"index", 4, 2, &S::index, showHex},
                                            {"subindex", 6, 1, &S::subIndex},
                                            {"size", 7, 1, &S::size},
                                            {"byte 1", 8, 2, &S::byte1},
                                            {"byte 2", 10, 2, &S::byte2},
                                            {"byte 3", 12, 2, &S::byte3},
                                            {"byte 4", 14, 2, &S::byte4},
                                        }};
    return layout;
}

// Copies the read layout and adds one field, which keeps the first 16 bytes of both records alike.
// The record grows to 20 bytes, of which 17 to 19 belong to no field.
const RecordLayout<ServerSdoRecord>& serverSdoWriteLayout() {
    static const RecordLayout<ServerSdoRecord> layout = [] {
        RecordLayout<ServerSdoRecord> write = serverSdoReadLayout();
        write.size = 20;
        write.fields.push_back({"send on write", 16, 1, &ServerSdoRecord::sendOnWrite});
        return write;
    }();
    return layout;
}

// Bytes 10 and 11 belong to no field, and the timer takes the last four bytes.
const RecordLayout<PdoRecord>& transmitPdoLayout() {
    using P = PdoRecord;
    static const RecordLayout<P> layout{16,
                                        {
                                            {"COB-ID", 0, 2, &P::cobId, showHex},
                                            {"dimension", 2, 1, &P::dimension},
                                            {"flags", 3, 1, &P::flags},
                                            {"start byte", 4, 2, &P::startByte},
                                            {"frame", 6, 2, &P::frame},
                                            {"data offset", 8, 2, &P::dataOffset},
                                            {"send timer", 12, 4, &P::sendTimer},
                                        }};
    return layout;
}

// Shorter than the transmit record and not a prefix of it: the data offset lies at 6 here and at 8
// there. Byte 3 belongs to no field.
const RecordLayout<PdoRecord>& receivePdoLayout() {
    using P = PdoRecord;
    static const RecordLayout<P> layout{8,
                                        {
                                            {"COB-ID", 0, 2, &P::cobId, showHex},
                                            {"dimension", 2, 1, &P::dimension},
                                            {"start byte", 4, 2, &P::startByte},
                                            {"data offset", 6, 2, &P::dataOffset},
                                        }};
    return layout;
}

// The node and the factor have one byte each, the guard time two.
const RecordLayout<NodeGuardRecord>& nodeGuardLayout() {
    using N = NodeGuardRecord;
    static const RecordLayout<N> layout{4,
                                        {
                                            {"node", 0, 1, &N::nodeId},
                                            {"life time factor", 1, 1, &N::lifeTimeFactor},
                                            {"guard time", 2, 2, &N::guardTime},
                                        }};
    return layout;
}

using H = CanHeader;
// Fixes the build type, so that the tables below differ only in their record.
template <typename Record>
using Table = ImageTable<Variant4Build, Record>;

// Besides the usual parts this table passes kMaxReceiveFrames, which the other tables here do not.
const Table<GatewayReceiveFrame>& receiveTable() {
    static const Table<GatewayReceiveFrame> table{
        "J1939 receive frames",  DocumentId::J1939Receive,     &H::j1939ReceiveCount,
        &H::j1939ReceiveAddress, gatewayReceiveRecordLayout(), receiveFrame,
        kMaxReceiveFrames};
    return table;
}

const Table<GatewayTransmitFrame>& transmitTable() {
    static const Table<GatewayTransmitFrame> table{
        "J1939 transmit frames",  DocumentId::J1939Transmit,     &H::j1939TransmitCount,
        &H::j1939TransmitAddress, gatewayTransmitRecordLayout(), transmitFrame};
    return table;
}

// Its rows look up receive frames, so it belongs after receiveTable in the build.
const Table<ServerSdoRecord>& sdoReadTable() {
    static const Table<ServerSdoRecord> table{
        "Server SDOs in read", DocumentId::CanopenServerSdoRead,
        &H::sdoReadCount,      &H::sdoReadAddress,
        serverSdoReadLayout(), serverSdoRead};
    return table;
}

// Its rows look up transmit frames, so it belongs after transmitTable in the build.
const Table<ServerSdoRecord>& sdoWriteTable() {
    static const Table<ServerSdoRecord> table{
        "Server SDOs in write", DocumentId::CanopenServerSdoWrite,
        &H::sdoWriteCount,      &H::sdoWriteAddress,
        serverSdoWriteLayout(), serverSdoWrite};
    return table;
}

// Depends on the receive frames, like the read SDOs.
const Table<PdoRecord>& tpdoTable() {
    static const Table<PdoRecord> table{"TPDOs",         DocumentId::CanopenTpdo, &H::tpdoCount,
                                        &H::tpdoAddress, transmitPdoLayout(),     transmitPdo};
    return table;
}

// Depends on the transmit frames, like the write SDOs.
const Table<PdoRecord>& rpdoTable() {
    static const Table<PdoRecord> table{"RPDOs",         DocumentId::CanopenRpdo, &H::rpdoCount,
                                        &H::rpdoAddress, receivePdoLayout(),      receivePdo};
    return table;
}

// Depends on no other table; only the node guarding setting decides whether it is compiled.
const Table<NodeGuardRecord>& nodeGuardTable() {
    static const Table<NodeGuardRecord> table{"Guarded nodes",    DocumentId::CanopenNodeGuard,
                                              &H::nodeGuardCount, &H::nodeGuardAddress,
                                              nodeGuardLayout(),  guardedNode};
    return table;
}

// A table that is not wanted still passes through leaveOutTable, at its own place in the sequence,
// instead of being skipped silently.
template <typename Record>
void compileTableWhen(bool wanted, Variant4Build& build, const Table<Record>& table) {
    if (wanted)
        compileTable(build, table);
    else
        leaveOutTable(build, table);
}

// The identifier of the frame at `position` of a five-frame document: (data page × 65536 + PGN)
// × 256 + source address, with the priority in front when `withPriority`. A frame that cannot be
// read gives 0x101 × its number.
std::uint32_t frameIdentifier(const ProjectDocument& document, std::size_t position,
                              bool withPriority) {
    // Position 2 gives 0x303, the same value as the header's default for the third identifier.
    const std::uint32_t unreadable = 0x101 * static_cast<std::uint32_t>(position + 1);
    const std::optional<TableRow> row = document.child(position);
    if (!row) return unreadable;
    using namespace canopen_j1939_frame;
    // Without priority the attribute is not read at all, so bad text in it does no harm; the 0
    // counts as a valid number in the test below.
    const auto priority = withPriority ? row->integerIfValid(Priority) : std::optional(0);
    const auto dataPage = row->integerIfValid(DataPage);
    const auto pgn = row->integerIfValid(Pgn);
    const auto sourceAddress = row->integerIfValid(SourceAddress);
    // Tests whether each number could be read, not its value: a data page or address of 0 is
    // accepted.
    if (!priority || !dataPage || !pgn || !sourceAddress) return unreadable;
    // Priority 6, data page 0, PGN 65280 and source address 5 give 0x18FF0005. The parts are added
    // without masking, so a number too large for its place carries into the next one.
    return ((word(*priority) * 4 + word(*dataPage)) * 65536 + word(*pgn)) * 256 +
           word(*sourceAddress);
}

// The five identifiers of a five-frame document; a missing document leaves `ids` as they are.
void readFrameIdentifiers(const std::filesystem::path& projectDir, DocumentId id,
                          const std::array<bool, 5>& withPriority,
                          const std::array<std::uint32_t*, 5>& ids) {
    const ProjectDocument document(projectDir, id);
    if (!document.exists()) return;
    // A document that exists replaces all five identifiers, even if it has fewer rows: the absent
    // ones get the 0x101 multiples.
    for (std::size_t n = 0; n < ids.size(); ++n) {
        *ids[n] = frameIdentifier(document, n, withPriority[n]);
    }
}

// The fallbacks here apply when the document exists but lacks an element, and they differ from the
// CanHeader defaults: the node number is then 5, while without the document it stays 10.
void readVariant4Settings(const SettingsReader& settings, CanHeader& header) {
    using namespace canopen_par_gen;
    readCanHeaderJ1939Settings(settings, kJ1939BitRates, header);
    header.canopenNodeId = word(settings.integer(NodeId, 5));
    header.canBitRate =
        byIndex(kCanopenBitRates, settings.integer(BitRate, kDefaultCanopenBitRateIndex),
                kCanopenBitRateOtherwise);
    header.canopenOptions = 0;
    for (std::size_t bit = 0; bit < kCanopenOptionFlags.size(); ++bit) {
        // The position in the list is the bit number, so reordering the list changes the image.
        // Network start and node guarding alone give 2 + 8 = 10.
        if (settings.flag(kCanopenOptionFlags[bit])) header.canopenOptions |= 1u << bit;
    }
    // Stored as 1000 times the setting, so the fallback of 10 becomes 10000. The two times below
    // are stored as they are read.
    header.canopenDelay = word(settings.integer(NetworkStartDelay, 10)) * 1000;
    header.sdoClientTimeout = word(settings.integer(SdoClientTimeout, 10000));
    header.nodeGuardSendTime = word(settings.integer(NodeGuardingSendTime, 1000));
}

}  // namespace

// The order of the steps matters: J1939 tables, then the CANopen tables that refer to them, then
// the settings, and the header at the end.
void BuildVariant4Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    Variant4Build build(projectDir, image);
    CanHeader& header = build.header;
    const ProjectDocument parGen(projectDir, DocumentId::ParGen);
    const SettingsReader settings(parGen);
    // Read ahead of the other settings because it decides whether the last table is compiled.
    const bool guardNodes = settings.flag(canopen_par_gen::NodeGuarding);

    // The tables follow the header, which is written last, once their places are known.
    image.setLength(kCanHeaderBlockSize);
    compileTable(build, receiveTable());
    compileTable(build, transmitTable());
    // Without frames on a side no reference to that side can be valid, so the tables that depend
    // on it are left out as a whole.
    const bool receiving = header.j1939ReceiveCount > 0;
    const bool transmitting = header.j1939TransmitCount > 0;
    // The pairs cross over: SDO reads and TPDOs use the received frames, SDO writes and RPDOs the
    // transmitted ones.
    compileTableWhen(receiving, build, sdoReadTable());
    compileTableWhen(transmitting, build, sdoWriteTable());
    compileTableWhen(receiving, build, tpdoTable());
    compileTableWhen(transmitting, build, rpdoTable());
    compileTableWhen(guardNodes, build, nodeGuardTable());

    // Without the settings the frame documents are not looked at either: the device keeps the
    // default identifiers.
    if (parGen.exists()) {
        readVariant4Settings(settings, header);
        // Only the second and fifth SDO client identifiers carry a priority; the other three are
        // formed without it.
        readFrameIdentifiers(projectDir, DocumentId::CanopenClientSdo,
                             {false, true, false, false, true},
                             {&header.sdoClientId1, &header.sdoClientId2, &header.sdoClientId3,
                              &header.sdoClientId4, &header.sdoClientId5});
        readFrameIdentifiers(projectDir, DocumentId::CanopenNodeGuardFrames,
                             {true, true, true, true, true},
                             {&header.nodeGuardId1, &header.nodeGuardId2, &header.nodeGuardId3,
                              &header.nodeGuardId4, &header.nodeGuardId5});
    }
    // The header goes into the space left at the start, together with its checksum, so nothing in
    // it may change after this call.
    writeHeader(image, canHeaderLayout(), header, kCanHeaderChecksumOffset);
}

// Tables are listed in the order in which they were built. If the header cannot be read, the text
// ends there, since the tables' counts and addresses would be unknown.
std::string DescribeVariant4Image(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    CanHeader header;
    if (!describeCanHeaderBlock(out, image, 0, header)) return out.str();
    describeTable(out, image, header, receiveTable());
    describeTable(out, image, header, transmitTable());
    describeTable(out, image, header, sdoReadTable());
    describeTable(out, image, header, sdoWriteTable());
    describeTable(out, image, header, tpdoTable());
    describeTable(out, image, header, rpdoTable());
    describeTable(out, image, header, nodeGuardTable());
    return out.str();
}

}  // namespace weaver
