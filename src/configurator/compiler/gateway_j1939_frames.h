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
    std::uint32_t dataBytes = 8;  // only the PROFIBUS slave's slots hold it
    std::uint32_t dataOffset = 0;
    std::uint32_t timerTime = 0;  // milliseconds
};

// The frame of a receive row whose data begin at `dataOffset`; the next frame's data begin
// dataBytes later.
GatewayReceiveFrame gatewayReceiveFrame(const TableRow& row, std::uint32_t dataOffset);
// The frame of the transmit row at `position` (from 0); each transmit frame has 8 data bytes.
GatewayTransmitFrame gatewayTransmitFrame(const TableRow& row, std::uint32_t position);

// The appended tables of the CanHeader images: 16-byte receive and 12-byte transmit records.
const RecordLayout<GatewayReceiveFrame>& gatewayReceiveRecordLayout();
const RecordLayout<GatewayTransmitFrame>& gatewayTransmitRecordLayout();
// The fixed 32-byte slots of the J1939 / CAN converter with Ethernet settings.
inline constexpr std::size_t kGatewaySlotSize = 32;
const RecordLayout<GatewayReceiveFrame>& gatewayReceiveSlotLayout();
const RecordLayout<GatewayTransmitFrame>& gatewayTransmitSlotLayout();

}  // namespace weaver
