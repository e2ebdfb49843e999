#pragma once

#include <cstddef>
#include <cstdint>

#include "configurator/compiler/project_document.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The J1939 frames of the gateway variants (J1939 / CANopen and J1939 / CAN), read from their
// "J1939_Receive.xml" and "J1939_Transmit.xml". Every number is read leniently (0 when missing or
// invalid), so these documents never stop a compilation; check boxes count when their text in
// upper case is "Y". The identifiers use the whole field values, as the device computes them.

// Flags of a receive frame.
inline constexpr std::uint32_t kGatewayTransportProtocol = 1;
inline constexpr std::uint32_t kGatewayCancelData = 2;
inline constexpr std::uint32_t kGatewayReceiveOnRequest = 4;
// Flags of a transmit frame.
inline constexpr std::uint32_t kGatewayTransmitOnRequest = 1;
inline constexpr std::uint32_t kGatewayOnDataChange = 2;
inline constexpr std::uint32_t kGatewayOnTimer = 4;

// How a variant's start byte of a multi-frame row becomes the slot's: as written, one less, or
// one less only when above 0.
enum class StartByteRule { AsWritten, LessOne, LessOneAboveZero };

// The attribute names of a receive frame row; the Ethernet variants with board types spell some
// of them their own way.
struct ReceiveFrameNames {
    const char* dataPage;
    const char* pgn;
    const char* sourceAddress;
    const char* transportProtocol;
    const char* startByte;
    const char* dataBytes;
    const char* cancelData;
    const char* onRequest;
    const char* onRequestTime;
    StartByteRule startByteRule = StartByteRule::AsWritten;
};
// The attribute names of a transmit frame row, and the timer a row without one gets.
struct TransmitFrameNames {
    const char* priority;
    const char* dataPage;
    const char* pgn;
    const char* sourceAddress;
    const char* dataBytes;
    const char* onRequest;
    const char* dataChange;
    const char* onTimer;
    const char* onTimerTime;
    std::int32_t timerOtherwise = 0;
};
inline constexpr ReceiveFrameNames kGatewayReceiveNames = {
    gateway_receive_frame::DataPage,      gateway_receive_frame::Pgn,
    gateway_receive_frame::SourceAddress, gateway_receive_frame::TransportProtocol,
    gateway_receive_frame::StartByte,     gateway_receive_frame::NumBytes,
    gateway_receive_frame::CancelData,    gateway_receive_frame::OnRequest,
    gateway_receive_frame::OnRequestTime,
};
inline constexpr TransmitFrameNames kGatewayTransmitNames = {
    gateway_transmit_frame::Priority,    gateway_transmit_frame::DataPage,
    gateway_transmit_frame::Pgn,         gateway_transmit_frame::SourceAddress,
    gateway_transmit_frame::NumByte,     gateway_transmit_frame::OnRequest,
    gateway_transmit_frame::DataChange,  gateway_transmit_frame::OnTimer,
    gateway_transmit_frame::OnTimerTime,
};
// The receive rows of the variants with board types ("RCobDef.xml"), whose start byte `rule`
// turns into the slot's.
ReceiveFrameNames boardReceiveNames(StartByteRule rule);

struct GatewayReceiveFrame {
    std::uint32_t identifier = 0;
    std::uint32_t flags = 0;
    std::uint32_t startByte = 0;
    std::uint32_t dataBytes = 8;
    std::uint32_t dataOffset = 0;   // wraps at 65536, as the device reads 16 bits
    std::uint32_t requestTime = 0;  // milliseconds
};

struct GatewayTransmitFrame {
    std::uint32_t identifier = 0;
    std::uint32_t flags = 0;
    std::uint32_t dataBytes = 8;
    std::uint32_t dataOffset = 0;
    std::uint32_t timerTime = 0;  // milliseconds
};

// The frame of a receive row whose data begin at `dataOffset`; the next frame's data begin
// dataBytes later.
GatewayReceiveFrame gatewayReceiveFrame(const TableRow& row, std::uint32_t dataOffset,
                                        const ReceiveFrameNames& names = kGatewayReceiveNames);
// The frame of the transmit row at `position` (from 0); each transmit frame takes 8 data bytes
// of the device's buffer, whatever its own length.
GatewayTransmitFrame gatewayTransmitFrame(const TableRow& row, std::uint32_t position,
                                          const TransmitFrameNames& names = kGatewayTransmitNames);

// The appended tables of the CanHeader images: 16-byte receive and 12-byte transmit records.
const RecordLayout<GatewayReceiveFrame>& gatewayReceiveRecordLayout();
const RecordLayout<GatewayTransmitFrame>& gatewayTransmitRecordLayout();
// The fixed 32-byte slots of the J1939 / CAN converter with Ethernet settings.
inline constexpr std::size_t kGatewaySlotSize = 32;
const RecordLayout<GatewayReceiveFrame>& gatewayReceiveSlotLayout();
const RecordLayout<GatewayTransmitFrame>& gatewayTransmitSlotLayout();
// The 32-byte transmit slot of the Modbus TCP slave and PROFIBUS slave images, which also hold
// the frame's length, at 8, and its timer at 16.
const RecordLayout<GatewayTransmitFrame>& lengthTimedTransmitSlotLayout();

}  // namespace weaver
