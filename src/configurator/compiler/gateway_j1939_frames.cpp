/*
 * Turns rows of the J1939 receive and transmit tables into frame values, and declares the byte
 * layouts in which images hold those frames. The attribute names come in as a parameter, so
 * variants that spell their columns differently share both conversions. A receive frame gets its
 * data offset from the caller, because receive lengths vary, while a transmit frame works it out
 * from its row position. Each layout function returns a reference to a static built on the first
 * call, so a description that keeps the reference, as describedTable does, stays valid.
 */
#include "configurator/compiler/gateway_j1939_frames.h"

#include "configurator/compiler/field_values.h"

namespace weaver {

namespace {

bool ticked(const TableRow& row, const char* attribute) {
    return row.reads(attribute, KeywordRule::UpperCase, kTicked);
}

// Only the rules that subtract return inside the switch; the others fall through to the last line.
// A written 1 becomes 0 under both subtracting rules, but a written 0 becomes 65535 under LessOne
// and stays 0 under LessOneAboveZero.
std::uint32_t slotStartByte(std::int32_t written, StartByteRule rule) {
    switch (rule) {
        case StartByteRule::AsWritten: break;
        case StartByteRule::LessOne: return low16(written - 1);
        case StartByteRule::LessOneAboveZero:
            if (written > 0) return low16(written - 1);
            break;
    }
    return low16(written);
}

}  // namespace

// The strings fill ReceiveFrameNames by position, so their order must follow the members: two
// swapped names still compile but read the wrong columns.
ReceiveFrameNames boardReceiveNames(StartByteRule rule) {
    return {"DataPage", "PGN",    "ID_DEV",    "MultiFrame", "StartByte",
            "NByte",    "Delete", "OnRequest", "OnReq_Time", rule};
}

GatewayReceiveFrame gatewayReceiveFrame(const TableRow& row, std::uint32_t dataOffset,
                                        const ReceiveFrameNames& names) {
    const auto number = [&row](const char* attribute) { return word(row.integerOr(attribute, 0)); };
    GatewayReceiveFrame frame;
    // No part is masked, so a value too large for its field carries into the next one: PGN 65536
    // on data page 0 gives the same identifier as PGN 0 on data page 1. PGN 65265 from source 0
    // gives 0x00FEF100; a receive identifier has no priority.
    frame.identifier =
        (number(names.dataPage) * 65536 + number(names.pgn)) * 256 + number(names.sourceAddress);
    // The start byte and length columns count only for a multi-frame row. Other rows keep the
    // defaults of 0 and 8, whatever those columns say; a ticked row without a length gets 0, not
    // 8.
    if (ticked(row, names.transportProtocol)) {
        frame.flags |= kGatewayTransportProtocol;
        frame.startByte = slotStartByte(row.integerOr(names.startByte, 0), names.startByteRule);
        frame.dataBytes = low16(row.integerOr(names.dataBytes, 0));
    }
    if (ticked(row, names.cancelData)) frame.flags |= kGatewayCancelData;
    if (ticked(row, names.onRequest)) frame.flags |= kGatewayReceiveOnRequest;
    // An offset of 65540 is stored as 4.
    frame.dataOffset = low16(static_cast<std::int32_t>(dataOffset));
    frame.requestTime = number(names.onRequestTime);
    return frame;
}

GatewayTransmitFrame gatewayTransmitFrame(const TableRow& row, std::uint32_t position,
                                          const TransmitFrameNames& names) {
    const auto number = [&row](const char* attribute) { return word(row.integerOr(attribute, 0)); };
    GatewayTransmitFrame frame;
    // The factor 4 leaves two bits below the priority, the lower one for the data page. Priority
    // 6, data page 0, PGN 65262 and source 0 give 0x18FEEE00.
    frame.identifier =
        ((number(names.priority) * 4 + number(names.dataPage)) * 65536 + number(names.pgn)) * 256 +
        number(names.sourceAddress);
    if (ticked(row, names.onRequest)) frame.flags |= kGatewayTransmitOnRequest;
    if (ticked(row, names.dataChange)) frame.flags |= kGatewayOnDataChange;
    if (ticked(row, names.onTimer)) frame.flags |= kGatewayOnTimer;
    frame.dataBytes = word(row.integerOr(names.dataBytes, 8));
    // The row at position 3 starts at byte 24, even if the rows before it are shorter than 8
    // bytes.
    frame.dataOffset = 8 * position;
    frame.timerTime = word(row.integerOr(names.onTimerTime, names.timerOtherwise));
    return frame;
}

const RecordLayout<GatewayReceiveFrame>& gatewayReceiveRecordLayout() {
    using R = GatewayReceiveFrame;
    // Byte 5 belongs to no field: the flags take one byte and the half words start at the even
    // offset 6.
    static const RecordLayout<R> layout{16,
                                        {
                                            {"id", 0, 4, &R::identifier, showHex},
                                            {"flags", 4, 1, &R::flags},
                                            {"start byte", 6, 2, &R::startByte},
                                            {"data bytes", 8, 2, &R::dataBytes},
                                            {"data offset", 10, 2, &R::dataOffset},
                                            {"request time", 12, 4, &R::requestTime},
                                        }};
    return layout;
}

const RecordLayout<GatewayTransmitFrame>& gatewayTransmitRecordLayout() {
    using T = GatewayTransmitFrame;
    // This record has no place for the frame's length, so dataBytes is not among its fields.
    static const RecordLayout<T> layout{12,
                                        {
                                            {"id", 0, 4, &T::identifier, showHex},
                                            {"flags", 4, 1, &T::flags},
                                            {"data offset", 6, 2, &T::dataOffset},
                                            {"timer", 8, 4, &T::timerTime},
                                        }};
    return layout;
}

const RecordLayout<GatewayReceiveFrame>& gatewayReceiveSlotLayout() {
    static const RecordLayout<GatewayReceiveFrame> layout = [] {
        // A copy is widened, which leaves the shared 16-byte layout as it is. The fields keep
        // their offsets, so bytes 16 to 31 of a slot have no field.
        RecordLayout<GatewayReceiveFrame> slot = gatewayReceiveRecordLayout();
        slot.size = kGatewaySlotSize;
        return slot;
    }();
    return layout;
}

const RecordLayout<GatewayTransmitFrame>& gatewayTransmitSlotLayout() {
    using T = GatewayTransmitFrame;
    // Written out in full because the data offset and timer sit at 10 and 12 here, not at 6 and 8
    // as in the 12-byte record.
    static const RecordLayout<T> layout{kGatewaySlotSize,
                                        {
                                            {"id", 0, 4, &T::identifier, showHex},
                                            {"flags", 4, 1, &T::flags},
                                            {"data offset", 10, 2, &T::dataOffset},
                                            {"timer", 12, 4, &T::timerTime},
                                        }};
    return layout;
}

const RecordLayout<GatewayTransmitFrame>& lengthTimedTransmitSlotLayout() {
    using T = GatewayTransmitFrame;
    static const RecordLayout<T> layout{kGatewaySlotSize,
                                        {
                                            {"id", 0, 4, &T::identifier, showHex},
                                            {"flags", 4, 1, &T::flags},
                                            {"data bytes", 8, 2, &T::dataBytes},
                                            {"data offset", 10, 2, &T::dataOffset},
                                            {"timer", 16, 4, &T::timerTime},
                                        }};
    return layout;
}

}  // namespace weaver
