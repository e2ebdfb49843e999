/*
 * Turns a project's settings and four table documents into one binary image, and holds the layouts
 * and field printers that put such an image into words. The build runs a fixed list of steps over
 * one Variant0Build: settings fill the header, table rows become records, and the header is
 * written last. Frames come before mappings because a mapping finds its data through the frame it
 * names. For receive frames that link is kept in two arrays of the build; for transmit frames it
 * is computed as 8 bytes per frame.
 */
#include "configurator/compiler/variant0_image.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/field_values.h"
#include "configurator/compiler/mapped_bytes.h"
#include "configurator/compiler/project_document.h"

namespace weaver {

namespace {

// How the variant-0 device reads the keywords of its tables.
constexpr KeywordRule kTrimmedUpperCase = KeywordRule::TrimmedUpperCase;

// ---- How a person reads the fields ------------------------------------------------------------

std::string hex(std::uint32_t value, int digits) {
    // The digits argument is a minimum width, so a larger value is printed in full. A 32-bit value
    // needs at most 0x and 8 digits, which leaves room in the buffer for the widths used here.
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Each named bit is cleared from flags once its name is added, so what remains is unknown and is
// still shown. With the receive names, flags 5 gives "transport protocol, unknown 0x04"; flags 0
// gives "none".
std::string flagNames(std::uint32_t flags,
                      const std::vector<std::pair<std::uint32_t, const char*>>& names) {
    std::string text;
    for (const auto& [bit, name] : names) {
        if (!(flags & bit)) continue;
        if (!text.empty()) text += ", ";
        text += name;
        flags &= ~bit;
    }
    if (flags != 0) text += (text.empty() ? "" : ", ") + std::string("unknown ") + hex(flags, 2);
    return text.empty() ? "none" : text;
}

void showOptions(std::ostream& out, const char* name, std::uint32_t value) {
    out << name << " " << hex(value, 8) << " ("
        << flagNames(value, {{GeneralSettings::PeerToPeer, "peer to peer"},
                             {GeneralSettings::RemoteRequest, "remote request"}})
        << ")";
}

void showAddress(std::ostream& out, const char* name, std::uint32_t address) {
    out << name << " " << hex(address, 5);
    // The offset is left out below the base address, where the unsigned subtraction would wrap to
    // a huge number. A table right behind the header shows image offset 2048.
    if (address >= ImageBaseAddress) out << " (image offset " << address - ImageBaseAddress << ")";
}

// A receive identifier carries no priority: its top byte is the data page.
void showReceiveIdentifier(std::ostream& out, const char* name, std::uint32_t id) {
    // Undoes the packing of receiveFrame: 0x01FEEE21 reads as data page 1, PGN 65262, source
    // address 33. In a peer-to-peer project the low byte was never filled in and reads as source
    // address 0.
    out << name << " " << hex(id, 8) << " (data page " << (id >> 24) << ", PGN "
        << ((id >> 8) & 0xFFFF) << ", source address " << (id & 0xFF) << ")";
}

// Undoes the packing of transmitFrame. Bit 31, which is set in each built record, shows up only in
// the hex value: 0x98FEEE21 reads as priority 6, data page 0, PGN 65262, source address 33.
void showTransmitIdentifier(std::ostream& out, const char* name, std::uint32_t id) {
    out << name << " " << hex(id, 8) << " (priority " << ((id >> 26) & 7) << ", data page "
        << ((id >> 24) & 1) << ", PGN " << ((id >> 8) & 0xFFFF) << ", source address "
        << (id & 0xFF) << ")";
}

void showReceiveFlags(std::ostream& out, const char* name, std::uint32_t flags) {
    out << name << ": "
        << flagNames(flags, {{kRxFlagTransportProtocol, "transport protocol"},
                             {kRxFlagCancelData, "cancel data"}});
}

void showTransmitFlags(std::ostream& out, const char* name, std::uint32_t flags) {
    out << name << ": "
        << flagNames(flags, {{kTxFlagOnDataChange, "on data change"}, {kTxFlagTimer, "timer"}});
}

// ---- Rows to records --------------------------------------------------------------------------

std::optional<ReceiveFrameRecord> receiveFrame(const TableRow& row, Variant0Build& build) {
    using namespace receive_frame;
    // The count of frames made so far is this row's frame number and the index into both arrays.
    // The offset is noted here, before rxDataOffset moves on to the next frame, so that
    // receiveMapping can look it up later.
    build.rxFrameDataOffsets[build.header.rxFrameCount] = build.rxDataOffset;
    // The option comes from the header, so the settings must have been read before the first
    // receive row is converted.
    const bool peerToPeer = build.header.j1939Options & GeneralSettings::PeerToPeer;
    ReceiveFrameRecord record;
    const std::uint32_t dataPage = word(row.integer(DataPage));
    const std::uint32_t pgn = low16(row.integer(Pgn));
    // The arithmetic is modulo 2^32, so just the low 8 bits of the data page survive, in the top
    // byte. Data page 1 with PGN 65262 gives 0x01FEEE00, and the low byte is free for the source
    // address.
    record.identifier = (dataPage * 65536 + pgn) * 256;
    // In a peer-to-peer project SourceAddress is not read at all, so a row without it still
    // compiles.
    if (!peerToPeer) record.identifier += low8(row.integer(SourceAddress));
    const bool transportProtocol = row.reads(TransportProtocol, kTrimmedUpperCase, kTicked);
    // A frame without transport protocol has 8 data bytes and start byte 0. StartByte and NumBytes
    // are read, and can fail the compilation, only when transport protocol is ticked.
    record.length = 8;
    if (transportProtocol) {
        record.startByte = low16(row.integer(StartByte));
        record.length = low16(row.integer(NumBytes));
    }
    // Kept for receiveMapping, which checks the bytes a mapping row names against this frame.
    build.rxFrameDataBytes[build.header.rxFrameCount] =
        frameDataBytes(transportProtocol, transportProtocol ? row.integer(NumBytes) : 0);
    record.flags = transportProtocol ? kRxFlagTransportProtocol : 0;
    if (row.reads(CancelData, kTrimmedUpperCase, kTicked)) record.flags |= kRxFlagCancelData;
    record.dataOffset = build.rxDataOffset;
    // Frames lie back to back in the data area: lengths 8, 20 and 8 give the offsets 0, 8 and 28,
    // and leave 36 for the next frame. The running offset is not cut to 16 bits here; the layout
    // does that when it writes the field.
    build.rxDataOffset += record.length;
    return record;
}

std::optional<TransmitFrameRecord> transmitFrame(const TableRow& row, Variant0Build& build) {
    using namespace transmit_frame;
    const std::uint32_t frameNumber = build.header.txFrameCount;
    const std::uint32_t priority = word(row.integer(Priority));
    const std::uint32_t dataPage = low8(row.integer(DataPage));
    const std::uint32_t pgn = low16(row.integer(Pgn));
    const std::uint32_t sourceAddress = low8(row.integer(SourceAddress));
    TransmitFrameRecord record;
    // From the top: bit 31 set, priority from bit 26, data page from bit 24, PGN from bit 8,
    // source address in the low byte. Priority 6, data page 0, PGN 65262 and source address 33
    // give 0x98FEEE21.
    record.identifier =
        (((priority * 4 + dataPage) * 65536 + pgn) * 256 + sourceAddress) | 0x80000000u;
    const bool onDataChange = row.reads(TransmitionType, kTrimmedUpperCase, OnDataChange);
    record.length = 8;
    // SendTimer is read only for frames sent by timer, so an on-data-change row may leave it out.
    record.sendTimer = onDataChange ? 0 : low16(row.integer(SendTimer));
    // Each transmit frame takes 8 bytes, so its offset follows from its number alone and needs no
    // running total. transmitMapping repeats this formula, and the two must change together.
    record.dataOffset = 8 * frameNumber;
    record.flags = onDataChange ? kTxFlagOnDataChange : kTxFlagTimer;
    return record;
}

// The frame a mapping row names, or nothing when it names none of the table's `frameCount`.
std::optional<std::uint32_t> mappedFrame(const TableRow& row, std::int64_t frameCount) {
    // A missing or non-integer FrameNumber reads as -1 and so counts as naming no frame. With 3
    // frames, 0 to 2 are accepted, while -1 and 3 give nothing. The count must be final by then,
    // which is why both frame tables are compiled first.
    const std::int32_t frame = row.index(register_map::FrameNumber);
    if (frame < 0 || frame >= frameCount) return std::nullopt;
    return static_cast<std::uint32_t>(frame);
}

// Reads what both kinds of mapping share and leaves the data offset and the transmit fields at
// zero for the caller. A missing or non-integer attribute throws.
MapRecord registers(const TableRow& row) {
    using namespace register_map;
    MapRecord record;
    record.registerIndex = word(row.integer(RegisterIndex));
    record.highByte = word(row.integer(HighByte));
    record.lowByte = word(row.integer(LowByte));
    return record;
}

std::optional<MapRecord> receiveMapping(const TableRow& row, Variant0Build& build) {
    const std::optional<std::uint32_t> frame = mappedFrame(row, build.header.rxFrameCount);
    // This comes before the other attributes are read, so a row that names no frame cannot fail on
    // them.
    if (!frame) return std::nullopt;
    MapRecord record = registers(row);
    checkMappedBytes(row, static_cast<std::int32_t>(*frame),
                     documentSchema(DocumentId::J1939Receive).fileName,
                     build.rxFrameDataBytes[*frame]);
    // The offset that receiveFrame noted for this frame: with frame lengths 8, 20 and 8, a mapping
    // to frame 2 gets 28.
    record.dataOffset = build.rxFrameDataOffsets[*frame];
    return record;
}

std::optional<MapRecord> transmitMapping(const TableRow& row, Variant0Build& build) {
    const std::optional<std::uint32_t> frame = mappedFrame(row, build.header.txFrameCount);
    if (!frame) return std::nullopt;
    MapRecord record = registers(row);
    // Transmit frames have no transport protocol, so the row is checked against the same plain
    // frame for every frame number.
    checkMappedBytes(row, static_cast<std::int32_t>(*frame),
                     documentSchema(DocumentId::J1939Transmit).fileName, frameDataBytes(false, 0));
    // Must equal the data offset that transmitFrame gave the frame: frame 3 lies at 24.
    record.dataOffset = 8 * *frame;
    record.sendOnWrite = word(row.integer(register_map::SendOnWrite));
    record.frame = *frame;
    return record;
}

// ---- The build steps --------------------------------------------------------------------------

void ReadGeneralSettings(Variant0Build& build) {
    using namespace par_gen;
    const ProjectDocument document(build.projectDir, DocumentId::ParGen);
    // Without the document the header keeps its initial values, which are not the fallbacks below:
    // modbusDeviceId stays 0, whereas the fallback is 10.
    if (!document.exists()) return;
    const SettingsReader settings(document);
    const auto integer = [&settings](const char* element, std::int32_t fallback) {
        return settings.integer(element, fallback);
    };
    const auto flag = [&settings](const char* element) { return settings.flag(element); };
    GeneralSettings& header = build.header;
    // The setting is a position in the list of bit rates, not a rate, and so is the fallback 5.
    // The Modbus baud rate below works the same way.
    header.j1939BitRate = byIndex(kJ1939BitRates, integer(J1939BitRate, 5), kJ1939BitRateOtherwise);
    header.j1939BitRateCopy = header.j1939BitRate;
    header.j1939DataTimeout = word(integer(J1939Timeout, 0));
    header.timeoutRegister = word(integer(J1939TimeoutRegister, 0));
    // Both options share one word: peer to peer adds 1 and remote request adds 2, so both together
    // give 3.
    header.j1939Options = 0;
    if (flag(J1939PeerToPeer)) header.j1939Options |= GeneralSettings::PeerToPeer;
    if (flag(J1939RemoteRequest)) header.j1939Options |= GeneralSettings::RemoteRequest;
    header.rtrPriDestRegister = word(integer(J1939RtrPriorityDestination, 0));
    header.rtrPgn1Register = word(integer(J1939RtrPgn1, 0));
    header.rtrPgn2Register = word(integer(J1939RtrPgn2, 0));
    header.rtrSaRegister = word(integer(J1939RtrSourceAddress, 0));
    header.modbusBaudRate =
        byIndex(kModbusBaudRates, integer(ModbusSlaveBaudRate, 7), kModbusBaudRateOtherwise);
    header.modbusParity = word(integer(ModbusSlaveParity, 0));
    header.modbusDeviceId = word(integer(ModbusSlaveDeviceId, 10));
}

// The tables follow the header, which is written last, once their places are known.
void reserveHeader(Variant0Build& build) {
    // A record is appended at the image's current length, so this puts the first one at 2048, the
    // place kRxFrameTableAddress stands for.
    build.image.setLength(kHeaderSize);
}

void CompileReceiveFrames(Variant0Build& build) {
    compileTable(build, receiveFrameTable());
}
void CompileTransmitFrames(Variant0Build& build) {
    compileTable(build, transmitFrameTable());
}
void CompileReceiveMappings(Variant0Build& build) {
    compileTable(build, receiveMapTable());
}
void CompileTransmitMappings(Variant0Build& build) {
    compileTable(build, transmitMapTable());
}

// Must stay the last step: the counts and table addresses are complete only now, and a header
// field changed later would not reach the image.
void WriteImageHeader(Variant0Build& build) {
    writeHeader(build.image, variant0HeaderLayout(), build.header, kHeaderChecksumOffset);
}

using Variant0Step = void (*)(Variant0Build&);
// The order matters: receive frames need the peer-to-peer option, the tables need the header's
// space reserved, mappings need the frame counts and receive offsets, and the header needs the
// results of all of them.
constexpr Variant0Step kVariant0Steps[] = {
    ReadGeneralSettings,    reserveHeader,           CompileReceiveFrames, CompileTransmitFrames,
    CompileReceiveMappings, CompileTransmitMappings, WriteImageHeader,
};

}  // namespace

// Built on the first call and shared from then on. A field with a null printer is still written to
// the image. The checksum at 2044 is not a field here; writeHeader is given its offset separately.
const RecordLayout<GeneralSettings>& variant0HeaderLayout() {
    using H = GeneralSettings;
    // In the order of the description; the fixed words are not shown.
    static const RecordLayout<H> layout{
        kHeaderSize,
        {
            {"J1939BitRate", 0, 4, &H::j1939BitRate},
            {"J1939BitRateCopy", 4, 4, &H::j1939BitRateCopy},
            {"ModbusBaudRate", 8, 4, &H::modbusBaudRate},
            {"ModbusParity", 12, 4, &H::modbusParity},
            {"ModbusDeviceId", 20, 4, &H::modbusDeviceId},
            {"J1939DataTimeout", 116, 4, &H::j1939DataTimeout},
            {"TimeoutRegister", 120, 4, &H::timeoutRegister},
            {"RtrPriDestRegister", 128, 4, &H::rtrPriDestRegister},
            {"RtrPgn1Register", 132, 4, &H::rtrPgn1Register},
            {"RtrPgn2Register", 136, 4, &H::rtrPgn2Register},
            {"RtrSaRegister", 140, 4, &H::rtrSaRegister},
            {"RxFrameCount", 144, 4, &H::rxFrameCount},
            {"TxFrameCount", 148, 4, &H::txFrameCount},
            {"RxMapCount", 152, 4, &H::rxMapCount},
            {"TxMapCount", 156, 4, &H::txMapCount},
            {"J1939Options", 124, 4, &H::j1939Options, showOptions},
            {"RxFrameTableAddress", 160, 4, &H::rxFrameTableAddress, showAddress},
            {"TxFrameTableAddress", 164, 4, &H::txFrameTableAddress, showAddress},
            {"RxMapTableAddress", 168, 4, &H::rxMapTableAddress, showAddress},
            {"TxMapTableAddress", 172, 4, &H::txMapTableAddress, showAddress},
            {"FixedThousand", 28, 4, &H::fixedThousand, nullptr},
            {"FixedOne", 52, 4, &H::fixedOne, nullptr},
            {"FixedTwo", 104, 4, &H::fixedTwo, nullptr},
            {"Fixed255", 112, 4, &H::fixed255, nullptr},
        }};
    return layout;
}

// Bytes 8 to 9 and 13 to 15 are covered by no field and stay zero; the transmit layout keeps its
// send timer at 8.
const RecordLayout<ReceiveFrameRecord>& receiveFrameLayout() {
    using R = ReceiveFrameRecord;
    static const RecordLayout<R> layout{kFrameRecordSize,
                                        {
                                            {"id", 0, 4, &R::identifier, showReceiveIdentifier},
                                            {"start byte", 4, 2, &R::startByte},
                                            {"length", 6, 2, &R::length},
                                            {"data offset", 10, 2, &R::dataOffset},
                                            {"flags", 12, 1, &R::flags, showReceiveFlags},
                                        }};
    return layout;
}

// The start byte is written but not shown, since transmitFrame leaves it at 0.
const RecordLayout<TransmitFrameRecord>& transmitFrameLayout() {
    using R = TransmitFrameRecord;
    static const RecordLayout<R> layout{kFrameRecordSize,
                                        {
                                            {"id", 0, 4, &R::identifier, showTransmitIdentifier},
                                            {"start byte", 4, 2, &R::startByte, nullptr},
                                            {"length", 6, 2, &R::length},
                                            {"send timer", 8, 2, &R::sendTimer},
                                            {"data offset", 10, 2, &R::dataOffset},
                                            {"flags", 12, 1, &R::flags, showTransmitFlags},
                                        }};
    return layout;
}

const RecordLayout<MapRecord>& receiveMapLayout() {
    static const RecordLayout<MapRecord> layout{
        kMapRecordSize,
        {
            {"Modbus register", 0, 2, &MapRecord::registerIndex},
            {"high byte", 2, 2, &MapRecord::highByte},
            {"low byte", 4, 2, &MapRecord::lowByte},
            {"data offset", 6, 2, &MapRecord::dataOffset},
        }};
    return layout;
}

// Starts from a copy of the receive layout and adds bytes 8 and 9, so a change to the shared
// fields reaches both mapping tables while the receive layout itself stays untouched.
const RecordLayout<MapRecord>& transmitMapLayout() {
    static const RecordLayout<MapRecord> layout = [] {
        RecordLayout<MapRecord> transmit = receiveMapLayout();
        transmit.fields.push_back({"send on write", 8, 1, &MapRecord::sendOnWrite});
        transmit.fields.push_back({"frame", 9, 1, &MapRecord::frame});
        return transmit;
    }();
    return layout;
}

// The row limit protects the arrays that receiveFrame indexes by frame number: they have 250
// entries, so the last frame allowed is number 249.
const ImageTable<Variant0Build, ReceiveFrameRecord>& receiveFrameTable() {
    using H = GeneralSettings;
    static const ImageTable<Variant0Build, ReceiveFrameRecord> table{
        "Receive frames",        DocumentId::J1939Receive, &H::rxFrameCount,
        &H::rxFrameTableAddress, receiveFrameLayout(),     receiveFrame,
        kMaxReceiveFrames};
    return table;
}

// Passes no row limit of its own, as transmitFrame stores nothing per frame in the build.
const ImageTable<Variant0Build, TransmitFrameRecord>& transmitFrameTable() {
    using H = GeneralSettings;
    static const ImageTable<Variant0Build, TransmitFrameRecord> table{
        "Transmit frames",       DocumentId::J1939Transmit, &H::txFrameCount,
        &H::txFrameTableAddress, transmitFrameLayout(),     transmitFrame};
    return table;
}

const ImageTable<Variant0Build, MapRecord>& receiveMapTable() {
    using H = GeneralSettings;
    static const ImageTable<Variant0Build, MapRecord> table{
        "Receive mappings",    DocumentId::DefineJ1939Rec, &H::rxMapCount,
        &H::rxMapTableAddress, receiveMapLayout(),         receiveMapping};
    return table;
}

const ImageTable<Variant0Build, MapRecord>& transmitMapTable() {
    using H = GeneralSettings;
    static const ImageTable<Variant0Build, MapRecord> table{
        "Transmit mappings",   DocumentId::DefineJ1939Tra, &H::txMapCount,
        &H::txMapTableAddress, transmitMapLayout(),        transmitMapping};
    return table;
}

// Each call starts with a new Variant0Build, so counts and data offsets begin at zero. A step that
// throws ends the build before the header is written.
void BuildVariant0Image(const std::filesystem::path& projectDir, ImageBuffer& image) {
    Variant0Build build(projectDir, image);
    for (Variant0Step step : kVariant0Steps) step(build);
}

}  // namespace weaver
