/*
 * Turns the project's documents into the two fixed-size images of the TCP master and decodes such
 * images back into text. BuildVariant2Images clears both banks and reads the settings first,
 * because the DM1 and peer-to-peer flags decide which documents are read and how the receive
 * frames are made. Requests, frames and alarms then fill consecutive slots from the start of their
 * tables, and the number of each is collected in one header, which is written last. The record
 * layouts serve both directions: the builder writes slots through them, and the describing
 * functions read and print slots through the same ones.
 */
#include "configurator/compiler/modbus_tcp_master_image.h"

#include <array>
#include <sstream>
#include <vector>

#include "common/integer_text.h"
#include "common/quoted_text.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/field_values.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/master_frames.h"
#include "configurator/compiler/network_address_block.h"
#include "configurator/compiler/variant2_header.h"
#include "configurator/documents/modbus_master_documents.h"

namespace weaver {

namespace {

// Must stay equal to the 2048 that kTcpMasterBank1Length adds for the header block, or the last
// request slot would no longer end with the bank.
constexpr std::size_t kRequestsOffset = 2048;
// The bank length counts 32 bytes per frame slot, so kMasterFrameSize has to agree with that: 512
// receive slots then put the transmit slots at 16384 and the alarms at 32768.
constexpr std::size_t kTransmitSlotsOffset = kTcpMasterFrameSlots * kMasterFrameSize;
constexpr std::size_t kAlarmSlotsOffset = 2 * kTransmitSlotsOffset;
constexpr std::int32_t kDefaultPort = 502;

// What the settings give the tables beside the header.
struct TcpMasterSettings {
    std::uint32_t receiveDataTimeout = 0;  // milliseconds
    bool peerToPeer = false;
    bool sendsDm1 = false;
};

// A project without "ParGen.xml" reads as one whose every element is missing, except for the
// receive frames' data time-out, which is then 0.
TcpMasterSettings readSettings(const std::filesystem::path& projectDir, Variant2Header& header) {
    using namespace master_par_gen;
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    const SettingsReader settings(document);
    TcpMasterSettings read;
    // The element holds an index into the rate table, not a rate; a missing element counts as
    // index 5.
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(par_gen::J1939BitRate, 5), kJ1939BitRateOtherwise);
    // Without this test the fallback of 5 would give a project without the document a time-out of
    // 5000 instead of 0. The element counts seconds, the record milliseconds.
    if (document.exists()) {
        read.receiveDataTimeout = word(settings.integer(par_gen::J1939Timeout, 5)) * 1000;
    }
    // Both flags are kept twice: as option bits in the header for the device, and in the result,
    // where they steer the rest of the build.
    read.peerToPeer = settings.flag(par_gen::J1939PeerToPeer);
    read.sendsDm1 = settings.flag(SendDm1);
    header.options =
        (read.peerToPeer ? kSlavePeerToPeer : 0) | (read.sendsDm1 ? kMasterSendsDm1 : 0);
    header.j1939DeviceId = word(settings.integer(J1939DeviceId, 1));
    header.requestTimeout = word(settings.integer(TcpTimeout, 1000));
    header.cyclicDelay = word(settings.integer(TcpCyclicDelay, 100));
    readNetworkAddress(settings, {TcpIp, TcpSubnetMask, TcpGateway, TcpGatewayOn}, header);
    readNetworkPort(settings, TcpPort, kDefaultPort, header);
    return read;
}

// ---- Requests ---------------------------------------------------------------------------------

enum class RequestKind { Read, Dm1Read, Write };

// The device compares the type upper-cased as stored, blanks kept.
std::string typeOf(const TableRow& row) {
    return keywordForm(KeywordRule::UpperCase, row.text(modbus_request::Type));
}

// Picks the Modbus function code from the type and, for writes, from the number of points: one
// coil gives 5 and ten coils 15, one holding register gives 6 and several 16. An input type among
// the writes, or a type that matches no keyword, gives 0 without an error, so the row still takes
// a slot.
std::uint32_t functionCode(const std::string& type, RequestKind kind, std::int32_t nPoint) {
    using namespace modbus_request;
    if (kind == RequestKind::Write) {
        if (type == CoilStatus) return nPoint == 1 ? 5 : 15;
        if (type == HoldingRegister) return nPoint == 1 ? 6 : 16;
        return 0;
    }
    if (type == CoilStatus) return 1;
    if (type == InputStatus) return 2;
    if (type == HoldingRegister) return 3;
    if (type == InputRegister) return 4;
    return 0;
}

// Coils use a start bit in both directions, input status only when read, as a write of that type
// has no function code. request() asks this to decide whether a blank start bit may pass.
bool usesStartBit(const std::string& type, RequestKind kind) {
    using namespace modbus_request;
    return type == CoilStatus || (kind != RequestKind::Write && type == InputStatus);
}

// "a.b.c.d" as a × 2^24 + b × 2^16 + c × 2^8 + d; exactly four integer parts, or the
// compilation stops at the row.
std::uint32_t ipAddress(const TableRow& row) {
    const std::string text = row.text(modbus_request::IpAddress);
    // Starting with one empty part makes a text with three dots give exactly four parts, and an
    // empty text give one part, so the loop below runs at least once and its count test cannot be
    // skipped.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '.') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    std::uint32_t address = 0;
    for (const std::string& part : parts) {
        const std::optional<std::int32_t> number = IntegerText(trimmed(part));
        if (parts.size() != 4 || !number) {
            throw CompileError("Error in " + row.document() + ", row " +
                                   std::to_string(row.rowNumber()) + ": the attribute \"" +
                                   modbus_request::IpAddress + "\" is not an IP address (" +
                                   quotedShort(text) + ").",
                               row.document(), row.rowNumber(), modbus_request::IpAddress);
        }
        address = address * 256 + word(*number);
    }
    return address;
}

// Converts one row of a request document into a slot record; `kind` says which document the row
// comes from. A bad integer ends the build with a CompileError. The port is the one number with a
// fallback, 502.
TcpRequestRecord request(const TableRow& row, RequestKind kind) {
    using namespace modbus_request;
    const std::string type = typeOf(row);
    TcpRequestRecord record;
    // Positions in the DM1 document count from the start of the alarm area, so a 4 there is stored
    // as 1904.
    record.position =
        word(row.integer(Position)) + (kind == RequestKind::Dm1Read ? kDm1AreaStart : 0);
    // The editors ask for a start bit only where the type uses one.
    const bool noStartBit = !usesStartBit(type, kind) && isBlank(row.text(StartBit));
    // Only a blank text is replaced by 0. A start bit that is filled in gets parsed even where the
    // type does not use it, so bad text there still stops the build.
    record.startBit = noStartBit ? 0 : word(row.integer(StartBit));
    record.pollTime = word(row.integer(PollTime));
    record.slaveId = word(row.integer(SlaveId));
    const std::int32_t nPoint = row.integer(NPoint);
    record.functionCode = functionCode(type, kind, nPoint);
    record.address = word(row.integer(Address));
    record.nPoint = word(nPoint);
    record.port = word(row.integerOr(Port, kDefaultPort));
    record.ipAddress = ipAddress(row);
    record.maxError = word(row.integer(MaxError));
    if (kind != RequestKind::Write) {
        const bool bits = record.functionCode == 1 || record.functionCode == 2;
        // Bits are packed eight to a byte and rounded up, everything else counts two bytes per
        // point: 10 coils give (10 + 7) / 8 = 2, 10 registers give 20. The 64-bit arithmetic keeps
        // a large count from overflowing before the mask cuts the result to the single byte the
        // layout has for it.
        record.dataBytes = static_cast<std::uint32_t>(bits ? (std::int64_t{nPoint} + 7) / 8
                                                           : std::int64_t{nPoint} * 2) &
                           0xFF;
    }
    // The on-change mark is looked at for writes alone, whereas the swap mark below counts for all
    // three documents.
    if (kind == RequestKind::Write && row.reads(OnChange, KeywordRule::UpperCase, kTicked)) {
        record.flags |= kTcpRequestOnChange;
    }
    if (row.reads(Swap, KeywordRule::UpperCase, kTicked)) record.flags |= kTcpRequestSwap;
    return record;
}

// Writes the requests of the three documents into consecutive slots; returns how many.
std::uint32_t writeRequests(const std::filesystem::path& projectDir, bool sendsDm1,
                            ImageBuffer& bank1) {
    // This order fixes the slot numbers: plain reads, then the DM1 reads if DM1 sending is on,
    // then writes. A document that does not exist leaves no gap.
    std::vector<std::pair<DocumentId, RequestKind>> documents{
        {DocumentId::ModbusReadReq, RequestKind::Read}};
    if (sendsDm1) documents.emplace_back(DocumentId::ModbusReadReqDm1, RequestKind::Dm1Read);
    documents.emplace_back(DocumentId::ModbusWriteReq, RequestKind::Write);
    std::uint32_t count = 0;
    for (const auto& [id, kind] : documents) {
        const ProjectDocument document(projectDir, id);
        if (!document.exists()) continue;
        for (const TableRow& row : document.rows()) {
            // The count runs on across the documents, and the test comes before the write, so
            // request 961 throws instead of landing behind the bank. The error names the document
            // and row at which the slots ran out.
            if (count == kTcpMasterRequestSlots) {
                throw CompileError("The project holds more than " +
                                       std::to_string(kTcpMasterRequestSlots) +
                                       " Modbus requests; the device takes at most that many.",
                                   document.name(), row.rowNumber());
            }
            tcpRequestLayout().writeAt(bank1, kRequestsOffset + count * kTcpMasterRequestSize,
                                       request(row, kind));
            ++count;
        }
    }
    return count;
}

// ---- Frames and alarms ------------------------------------------------------------------------

void writeFrameSlots(ImageBuffer& bank2, std::size_t at, const MasterFrames& frames,
                     const MasterFrameRecord& unused) {
    // Each slot is written, used or not, because the record of an unused slot depends on the
    // direction and need not be zero. The frame readers get the same slot limit, so no frame is
    // left over here.
    for (std::size_t n = 0; n < kTcpMasterFrameSlots; ++n) {
        masterFrameLayout().writeAt(bank2, at + n * kMasterFrameSize,
                                    n < frames.records.size() ? frames.records[n] : unused);
    }
}

// Converts one alarm row. Its position counts from the start of the DM1 area, so 10 is stored as
// 1910. The bit may be left out and is then 0; the other attributes are required.
Dm1AlarmRecord alarm(const TableRow& row) {
    using namespace dm1_alarm;
    Dm1AlarmRecord record;
    record.position = word(row.integer(Position)) + kDm1AreaStart;
    record.bit = word(row.integerOr(Bit, 0));
    const std::uint32_t spn = word(row.integer(Spn));
    const std::uint32_t fmi = word(row.integer(Fmi));
    const std::int32_t cm = row.integer(ConversionMethod);
    record.troubleCode = dm1TroubleCode(spn, fmi, cm, row.integer(ConversionVersion));
    // Entry i has to be the member for the attribute Lamps[i]. Reordering one of the two lists
    // alone would store lamps under each other's names without any error.
    std::uint32_t Dm1AlarmRecord::*const lamps[8] = {
        &Dm1AlarmRecord::mil,  &Dm1AlarmRecord::rsl,  &Dm1AlarmRecord::awl,  &Dm1AlarmRecord::pl,
        &Dm1AlarmRecord::fmil, &Dm1AlarmRecord::frsl, &Dm1AlarmRecord::fawl, &Dm1AlarmRecord::fpl};
    for (std::size_t i = 0; i < 8; ++i) record.*lamps[i] = word(row.integer(Lamps[i]));
    return record;
}

// Writes the alarms from slot 0 on and returns how many there are. The slots behind them keep the
// zeros of the caller's fill, which is how an unused alarm slot looks. The total is tested before
// the first write, so this error names no single row.
std::uint32_t writeAlarms(const std::filesystem::path& projectDir, ImageBuffer& bank2) {
    const ProjectDocument document(projectDir, DocumentId::DefineAlarmsDm1);
    if (!document.exists()) return 0;
    const std::vector<TableRow> rows = document.rows();
    if (rows.size() > kTcpMasterAlarmSlots) {
        throw CompileError(document.name() + " holds " + std::to_string(rows.size()) +
                               " alarms; the device takes at most " +
                               std::to_string(kTcpMasterAlarmSlots) + ".",
                           document.name());
    }
    for (std::size_t n = 0; n < rows.size(); ++n) {
        dm1AlarmLayout().writeAt(bank2, kAlarmSlotsOffset + n * kTcpMasterAlarmSize,
                                 alarm(rows[n]));
    }
    return static_cast<std::uint32_t>(rows.size());
}

// ---- Descriptions -----------------------------------------------------------------------------

// "Title (n in use):" and a line per slot whose bytes differ from the unused slot's.
template <typename Record>
void describeSlots(std::ostream& out, std::span<const std::uint8_t> image, const char* title,
                   std::size_t at, std::size_t slots, const RecordLayout<Record>& layout,
                   const Record& unused) {
    // Writing the unused record through the same layout gives a whole slot of bytes to compare
    // with, including bytes that no field covers.
    ImageBuffer unusedSlot(layout.size);
    layout.writeAt(unusedSlot, 0, unused);
    // The lines wait in a stream of their own because the title in front of them states a count
    // that is known only after the loop.
    std::ostringstream lines;
    std::size_t inUse = 0;
    for (std::size_t n = 0; n < slots; ++n) {
        // subspan requires the slot to lie inside the image, so callers must have tested the image
        // length first.
        const auto slot = image.subspan(at + n * layout.size, layout.size);
        if (std::ranges::equal(slot, unusedSlot.allBytes())) continue;
        ++inUse;
        lines << "  " << n << ": ";
        layout.describe(lines, layout.read(image, at + n * layout.size), ", ");
        lines << "\n";
    }
    out << title << " (" << inUse << " in use):\n" << lines.str();
}

// Gives the size line in every case and the complaint only for a short image. Callers test the
// length again to decide whether to go on; a longer image passes, and its surplus is not shown.
std::string tooShort(std::span<const std::uint8_t> image, std::size_t length) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (image.size() < length) out << "Too short: the image is " << length << " bytes.\n";
    return out.str();
}

}  // namespace

// Packs the word from the top down: p in 16 bits, q in 3, the FMI in 5 and k in the low byte. With
// `cm` 0, SPN 1208 (4 × 256 + 184) and FMI 3 give p = 0xB804, q = 0 and the word 0xB8040300. SPN
// bits above the 19th drop out.
std::uint32_t dm1TroubleCode(std::uint32_t spn, std::uint32_t fmi, std::int32_t cm,
                             std::int32_t version) {
    std::uint32_t p = (spn % 256) * 256 + (spn / 256) % 256;
    std::uint32_t q = (spn / 65536) % 8;
    std::uint32_t k = 0;
    // A conversion method other than 0 sets the top bit of k, and versions 1 and 2 also split the
    // SPN differently; another version keeps the split above. For SPN 1208, 1208 / 8 is 151 and
    // 1208 / 2048 is 0, so version 1 gives p = 151, version 2 gives p = 151 × 256 = 38656, and q
    // is 0 in both.
    if (cm != 0) {
        k = 128;
        if (version == 1) {
            p = ((spn / 2048) % 256) * 256 + (spn / 8) % 256;
            q = spn % 8;
        } else if (version == 2) {
            p = ((spn / 8) % 256) * 256 + (spn / 2048) % 256;
            q = spn % 8;
        }
    }
    return ((p * 8 + q) * 32 + (fmi & 0x1F)) * 256 + k;
}

// Each entry gives a label, a byte offset, a width and a member; the entries are not sorted by
// offset. Bytes 20 to 23 and 28 to 29 belong to no field. The layout is built once, on the first
// call, so the reference stays valid.
const RecordLayout<TcpRequestRecord>& tcpRequestLayout() {
    using R = TcpRequestRecord;
    static const RecordLayout<R> layout{kTcpMasterRequestSize,
                                        {
                                            {"ip", 16, 4, &R::ipAddress, showHex},
                                            {"port", 14, 2, &R::port},
                                            {"slave", 8, 1, &R::slaveId},
                                            {"function", 9, 1, &R::functionCode},
                                            {"address", 10, 2, &R::address},
                                            {"points", 12, 2, &R::nPoint},
                                            {"poll time", 4, 4, &R::pollTime},
                                            {"max errors", 24, 4, &R::maxError},
                                            {"position", 0, 2, &R::position},
                                            {"start bit", 2, 2, &R::startBit},
                                            {"data bytes", 30, 1, &R::dataBytes},
                                            {"flags", 31, 1, &R::flags, showHex},
                                        }};
    return layout;
}

// The eight lamp bytes at 8 to 15 follow the order of the member table in alarm(). Byte 3 belongs
// to no field.
const RecordLayout<Dm1AlarmRecord>& dm1AlarmLayout() {
    using A = Dm1AlarmRecord;
    static const RecordLayout<A> layout{kTcpMasterAlarmSize,
                                        {
                                            {"position", 0, 2, &A::position},
                                            {"bit", 2, 1, &A::bit},
                                            {"trouble code", 4, 4, &A::troubleCode, showHex},
                                            {"MIL", 8, 1, &A::mil},
                                            {"RSL", 9, 1, &A::rsl},
                                            {"AWL", 10, 1, &A::awl},
                                            {"PL", 11, 1, &A::pl},
                                            {"FMIL", 12, 1, &A::fmil},
                                            {"FRSL", 13, 1, &A::frsl},
                                            {"FAWL", 14, 1, &A::fawl},
                                            {"FPL", 15, 1, &A::fpl},
                                        }};
    return layout;
}

// Both buffers must have the full bank lengths, since slots are written at fixed offsets. A
// CompileError on the way leaves them partly filled and bank 1 without its header, so they are of
// use only after a normal return.
void BuildVariant2Images(const std::filesystem::path& projectDir, ImageBuffer& bank1,
                         ImageBuffer& bank2) {
    // Request and alarm slots without a row are not written later, so these zeros are what marks
    // them unused. They also clear whatever the buffers held before.
    bank1.fill(0);
    bank2.fill(0);
    Variant2Header header;
    const TcpMasterSettings settings = readSettings(projectDir, header);
    header.requestCount = writeRequests(projectDir, settings.sendsDm1, bank1);

    const ProjectDocument receive(projectDir, DocumentId::J1939Receive);
    // Peer-to-peer mode and the data time-out concern received frames only; the transmit reader
    // below takes neither.
    const MasterFrames received =
        readMasterReceiveFrames(receive, kTcpMasterFrameSlots, settings.peerToPeer,
                                settings.receiveDataTimeout, kTcpMasterFrameRules);
    writeFrameSlots(bank2, 0, received, MasterFrameRecord{});
    const ProjectDocument transmit(projectDir, DocumentId::J1939Transmit);
    const MasterFrames sent =
        readMasterTransmitFrames(transmit, kTcpMasterFrameSlots, kTcpMasterFrameRules);
    writeFrameSlots(bank2, kTransmitSlotsOffset, sent, unusedMasterTransmitSlot());
    header.receiveFrameCount = static_cast<std::uint32_t>(received.records.size());
    header.transmitFrameCount = static_cast<std::uint32_t>(sent.records.size());

    // With DM1 sending off, the alarm document is not opened, so errors in it cannot stop the
    // build.
    if (settings.sendsDm1) header.dm1AlarmCount = writeAlarms(projectDir, bank2);
    writeHeader(bank1, variant2MasterHeaderLayout(), header, kVariant2HeaderChecksumOffset);
}

// Stops after the size line if the image is short, since all later reads use fixed offsets. The
// checksum is described from the header block alone, without the request slots.
std::string DescribeVariant2Bank1(std::span<const std::uint8_t> image) {
    std::string text = tooShort(image, kTcpMasterBank1Length);
    if (image.size() < kTcpMasterBank1Length) return text;
    std::ostringstream out;
    const Variant2Header header = variant2MasterHeaderLayout().read(image, 0);
    out << "Header:\n  ";
    variant2MasterHeaderLayout().describe(out, header, "\n  ");
    out << "\n";
    describeChecksum(out, image.first(kVariant2HeaderBlockSize), kVariant2HeaderChecksumOffset);
    describeSlots(out, image, "Modbus requests", kRequestsOffset, kTcpMasterRequestSlots,
                  tcpRequestLayout(), TcpRequestRecord{});
    return text + out.str();
}

// Each table has to be compared with the same record the builder pads it with, which for transmit
// frames is unusedMasterTransmitSlot(); otherwise empty slots would be listed as in use.
std::string DescribeVariant2Bank2(std::span<const std::uint8_t> image) {
    std::string text = tooShort(image, kTcpMasterBank2Length);
    if (image.size() < kTcpMasterBank2Length) return text;
    std::ostringstream out;
    describeSlots(out, image, "J1939 receive frames", 0, kTcpMasterFrameSlots, masterFrameLayout(),
                  MasterFrameRecord{});
    describeSlots(out, image, "J1939 transmit frames", kTransmitSlotsOffset, kTcpMasterFrameSlots,
                  masterFrameLayout(), unusedMasterTransmitSlot());
    describeSlots(out, image, "DM1 alarms", kAlarmSlotsOffset, kTcpMasterAlarmSlots,
                  dm1AlarmLayout(), Dm1AlarmRecord{});
    return text + out.str();
}

}  // namespace weaver
