/*
 * Turns the rows of a receive or transmit document into fixed-size frame records and lays their
 * data out in one area per direction. Each reader takes the rows within the frame limit, converts
 * them one by one under the given MasterFrameRules, and only then lets placeData assign offsets,
 * since an offset depends on all the lengths before it. masterFrameLayout says where each record
 * field lies in the image.
 */
#include "configurator/compiler/master_frames.h"

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/image_table.h"
#include "configurator/documents/modbus_master_documents.h"

namespace weaver {

namespace {

bool ticked(const TableRow& row, const char* attribute) {
    return row.reads(attribute, KeywordRule::Exact, kTicked);
}

std::vector<TableRow> frameRows(const ProjectDocument& document, std::size_t maxFrames) {
    if (!document.exists()) return {};
    std::vector<TableRow> rows = document.rows();
    // A limit of 0 refuses any row here, unlike `maxRows` of an ImageTable, where 0 sets no limit.
    requireAtMostRows(document, rows.size(), maxFrames);
    return rows;
}

MasterFrameRecord receiveFrame(const TableRow& row, bool peerToPeer, std::uint32_t dataTimeout,
                               const MasterFrameRules& rules) {
    using namespace receive_frame;
    const auto number = [&row](const char* attribute) { return word(row.integerOr(attribute, 0)); };
    MasterFrameRecord record;
    // The multiplications act as shifts: PGN 65262 (0xFEEE) on data page 0 with source address 3
    // gives 0x00FEEE03. Nothing is masked, so a PGN of 65536 carries into the data page's place.
    // Priority isn't part of a receive identifier.
    record.identifier = (number(DataPage) * 65536 + number(Pgn)) * 256;
    if (!peerToPeer) record.identifier += number(SourceAddress);
    record.sendTimer = rules.receiveSendTimer;
    record.dataTimeout = ticked(row, CancelData) ? dataTimeout : 0;
    if (ticked(row, TransportProtocol)) {
        record.startByte = number(StartByte);
        record.dataBytes = number(NumBytes);
        record.multiPacket = 1;
    } else {
        const std::int32_t start = row.index(StartByte);
        const std::int32_t count = row.index(NumBytes);
        // Start and count hold only together: when either is -1, both are dropped and the frame is
        // taken whole, from byte 0 with 8 bytes.
        const bool given = start != -1 && count != -1;
        record.startByte = given ? word(start) : 0;
        record.dataBytes = given ? word(count) : 8;
    }
    return record;
}

MasterFrameRecord transmitFrame(const TableRow& row, const MasterFrameRules& rules) {
    using namespace master_transmit_frame;
    const auto part = [&row, &rules](const char* attribute) {
        return word(rules.strictTransmitIdentifier ? row.integer(attribute)
                                                   : row.integerOr(attribute, 0));
    };
    // Starting from the unused slot sets kMasterFrameSent, to which the check boxes add their
    // bits, and leaves the data time-out at 0xFFFFFFFF.
    MasterFrameRecord record = unusedMasterTransmitSlot();
    record.identifier =
        ((part(Priority) * 4 + part(DataPage)) * 65536 + part(Pgn)) * 256 + part(SourceAddress);
    record.sendTimer = word(row.integerOr(SendTimer, 0));
    const std::int32_t numByte = row.integerOr(NumByte, 8);
    record.dataBytes = word(numByte);
    // No check box decides this for transmit frames: a length over 8 makes the frame multi-packet,
    // and a missing one counts as 8.
    record.multiPacket = numByte > 8 ? 1 : 0;
    if (ticked(row, Request)) record.flags |= kMasterFrameOnRequest;
    if (ticked(row, DataChange)) record.flags |= kMasterFrameOnDataChange;
    if (ticked(row, OnTimer)) record.flags |= kMasterFrameOnTimer;
    return record;
}

// Gives each record its data offset and sums the 16-bit lengths, as the device reads them.
void placeData(MasterFrames& frames) {
    for (MasterFrameRecord& record : frames.records) {
        // The running total is the offset of the next frame: lengths 8, 20 and 8 get offsets 0, 8
        // and 28 and leave a total of 36. It must start at 0, so this runs once per MasterFrames.
        record.dataOffset = frames.dataBytes;
        frames.dataBytes += low16(static_cast<std::int32_t>(record.dataBytes));
    }
}

}  // namespace

const RecordLayout<MasterFrameRecord>& masterFrameLayout() {
    using F = MasterFrameRecord;
    // Built on the first call and shared by all later ones. The fields leave bytes 18 to 27 and
    // byte 31 of the record unnamed.
    static const RecordLayout<F> layout{kMasterFrameSize,
                                        {
                                            {"id", 0, 4, &F::identifier, showHex},
                                            {"send timer", 4, 4, &F::sendTimer},
                                            {"data time-out", 8, 4, &F::dataTimeout},
                                            {"data offset", 12, 2, &F::dataOffset},
                                            {"start byte", 14, 2, &F::startByte},
                                            {"data bytes", 16, 2, &F::dataBytes},
                                            {"multi-packet", 28, 2, &F::multiPacket},
                                            {"flags", 30, 1, &F::flags, showHex},
                                        }};
    return layout;
}

MasterFrameRecord unusedMasterTransmitSlot() {
    MasterFrameRecord record;
    record.flags = kMasterFrameSent;
    return record;
}

MasterFrames readMasterReceiveFrames(const ProjectDocument& document, std::size_t maxFrames,
                                     bool peerToPeer, std::uint32_t dataTimeout,
                                     const MasterFrameRules& rules) {
    MasterFrames frames;
    for (const TableRow& row : frameRows(document, maxFrames)) {
        // Only the records are kept; `rows` stays empty for receive frames.
        frames.records.push_back(receiveFrame(row, peerToPeer, dataTimeout, rules));
    }
    placeData(frames);
    return frames;
}

MasterFrames readMasterTransmitFrames(const ProjectDocument& document, std::size_t maxFrames,
                                      const MasterFrameRules& rules) {
    MasterFrames frames;
    frames.rows = frameRows(document, maxFrames);
    // Each row gives exactly one record, so `rows` and `records` share their indexes and a builder
    // can find a frame's row by its number.
    for (const TableRow& row : frames.rows) frames.records.push_back(transmitFrame(row, rules));
    placeData(frames);
    return frames;
}

}  // namespace weaver
