#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The header block of the J1939 / CANopen and J1939 / CAN images: the 180 bytes of CanHeader,
// zeros, and the sum of the bytes before it in its last word.
inline constexpr std::size_t kCanHeaderBlockSize = 2048;
inline constexpr std::size_t kCanHeaderChecksumOffset = 2044;

// Where the CAN frame slots of the J1939 / CAN converters lie in the device.
inline constexpr std::uint32_t kCanReceiveSlotsAddress = 0x64000;
inline constexpr std::uint32_t kCanTransmitSlotsAddress = 0x66000;

// The header the J1939 / CANopen converter (4) and the J1939 / CAN converters (6 and 1006)
// share: one layout, each variant filling its own fields. Every value is as it stands before the
// project is read, and a variant keeps the defaults of the fields it does not set: the table
// addresses are the bare image offset 2048, with no device base added.
struct CanHeader {
    std::uint32_t j1939BitRate = 250000;
    std::uint32_t j1939DataTimeout = 0;  // milliseconds
    std::uint32_t j1939PeerToPeer = 0;
    std::uint32_t j1939DeviceId = 0;
    std::uint32_t canopenNodeId = 10;
    std::uint32_t canBitRate = 250;  // the CANopen bit rate in variant 4
    std::uint32_t canopenOptions = 0;
    std::uint32_t canopenDelay = 0;
    std::uint32_t sdoClientTimeout = 0;
    std::uint32_t nodeGuardSendTime = 0;
    std::uint32_t j1939ReceiveCount = 0;
    std::uint32_t j1939ReceiveAddress = 2048;
    std::uint32_t j1939TransmitCount = 0;
    std::uint32_t j1939TransmitAddress = 2048;
    std::uint32_t sdoReadCount = 0;
    std::uint32_t sdoReadAddress = 2048;
    std::uint32_t sdoWriteCount = 0;
    std::uint32_t sdoWriteAddress = 2048;
    std::uint32_t tpdoCount = 0;
    std::uint32_t tpdoAddress = 2048;
    std::uint32_t rpdoCount = 0;
    std::uint32_t rpdoAddress = 2048;
    std::uint32_t nodeGuardCount = 0;
    std::uint32_t nodeGuardAddress = 2048;
    std::uint32_t sdoClientId1 = 0x101;
    std::uint32_t sdoClientId2 = 0x202;
    std::uint32_t sdoClientId3 = 0x303;
    std::uint32_t sdoClientId4 = 0x404;
    std::uint32_t sdoClientId5 = 0x505;
    std::uint32_t nodeGuardId1 = 0x101;
    std::uint32_t nodeGuardId2 = 0x202;
    std::uint32_t nodeGuardId3 = 0x303;
    std::uint32_t nodeGuardId4 = 0x404;
    std::uint32_t nodeGuardId5 = 0x505;
    std::uint32_t canReceiveCount = 0;
    std::uint32_t canReceiveAddress = kCanReceiveSlotsAddress;
    std::uint32_t canTransmitCount = 0;
    std::uint32_t canTransmitAddress = kCanTransmitSlotsAddress;
    std::uint32_t customCanReceiveId = 0x5A2;
    std::uint32_t customCanTransmitId = 0x4A0;
    std::uint32_t customJ1939ReceiveId = 0xCFFC400;
    std::uint32_t customJ1939Transmit1Id = 0xCFFB9C6;
    std::uint32_t customJ1939Transmit2Id = 0x18FFC7C6;
    std::uint32_t customCanTimeout = 1000;
    std::uint32_t customJ1939Timeout = 1000;
};

// The header block: the 45 words of CanHeader from offset 0, then zeros (the checksum is
// written apart).
const RecordLayout<CanHeader>& canHeaderLayout();

// The J1939 settings at the header's start, which variants 4 and 6 read alike but for their bit
// rate tables: "J1939_BAUDRATE" (default index 5), the data time-out in seconds, peer to peer and
// the device's own address.
template <std::size_t N>
void readCanHeaderJ1939Settings(const SettingsReader& settings,
                                const std::array<std::uint32_t, N>& bitRates, CanHeader& header) {
    constexpr std::int32_t kDefaultBitRateIndex = 5;
    header.j1939BitRate =
        byIndex(bitRates, settings.integer(par_gen::J1939BitRate, kDefaultBitRateIndex),
                kJ1939BitRateOtherwise);
    header.j1939DataTimeout = word(settings.integer(par_gen::J1939Timeout, 0)) * 1000;
    header.j1939PeerToPeer = settings.flag(par_gen::J1939PeerToPeer) ? 1 : 0;
    header.j1939DeviceId = word(settings.integer(can_par_gen::J1939DeviceId, 0));
}

// "Image: N bytes", the header block's fields at `headerOffset` and whether its checksum is
// right, read into `header`; false when the image is too short to hold the block.
bool describeCanHeaderBlock(std::ostream& out, std::span<const std::uint8_t> image,
                            std::size_t headerOffset, CanHeader& header);

}  // namespace weaver
