#include "configurator/compiler/gateway_j1939_frames.h"

#include "configurator/compiler/field_values.h"

namespace weaver {

namespace {

bool ticked(const TableRow& row, const char* attribute) {
    return row.reads(attribute, KeywordRule::UpperCase, kTicked);
}

}  // namespace

GatewayReceiveFrame gatewayReceiveFrame(const TableRow& row, std::uint32_t dataOffset) {
    using namespace gateway_receive_frame;
    const auto number = [&row](const char* attribute) { return word(row.integerOr(attribute, 0)); };
    GatewayReceiveFrame frame;
    frame.identifier = (number(DataPage) * 65536 + number(Pgn)) * 256 + number(SourceAddress);
    if (ticked(row, TransportProtocol)) {
        frame.flags |= kGatewayTransportProtocol;
        frame.startByte = low16(row.integerOr(StartByte, 0));
        frame.dataBytes = low16(row.integerOr(NumBytes, 0));
    }
    if (ticked(row, CancelData)) frame.flags |= kGatewayCancelData;
    if (ticked(row, OnRequest)) frame.flags |= kGatewayReceiveOnRequest;
    frame.dataOffset = low16(static_cast<std::int32_t>(dataOffset));
    frame.requestTime = number(OnRequestTime);
    return frame;
}

GatewayTransmitFrame gatewayTransmitFrame(const TableRow& row, std::uint32_t position) {
    using namespace gateway_transmit_frame;
    const auto number = [&row](const char* attribute) { return word(row.integerOr(attribute, 0)); };
    GatewayTransmitFrame frame;
    frame.identifier = ((number(Priority) * 4 + number(DataPage)) * 65536 + number(Pgn)) * 256 +
                       number(SourceAddress);
    if (ticked(row, OnRequest)) frame.flags |= kGatewayTransmitOnRequest;
    if (ticked(row, DataChange)) frame.flags |= kGatewayOnDataChange;
    if (ticked(row, OnTimer)) frame.flags |= kGatewayOnTimer;
    frame.dataBytes = low16(row.integerOr(NumByte, 8));
    frame.dataOffset = 8 * position;
    frame.timerTime = number(OnTimerTime);
    return frame;
}

const RecordLayout<GatewayReceiveFrame>& gatewayReceiveRecordLayout() {
    using R = GatewayReceiveFrame;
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
        RecordLayout<GatewayReceiveFrame> slot = gatewayReceiveRecordLayout();
        slot.size = kGatewaySlotSize;
        return slot;
    }();
    return layout;
}

const RecordLayout<GatewayTransmitFrame>& gatewayTransmitSlotLayout() {
    using T = GatewayTransmitFrame;
    static const RecordLayout<T> layout{kGatewaySlotSize,
                                        {
                                            {"id", 0, 4, &T::identifier, showHex},
                                            {"flags", 4, 1, &T::flags},
                                            {"data offset", 10, 2, &T::dataOffset},
                                            {"timer", 12, 4, &T::timerTime},
                                        }};
    return layout;
}

}  // namespace weaver
