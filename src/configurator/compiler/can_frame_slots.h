#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The plain CAN frames of the J1939 / CAN converters: one 32-byte slot per frame, 256 slots per
// direction, every slot written whether used or not.
inline constexpr std::size_t kCanSlotSize = 32;
inline constexpr std::size_t kCanSlotsPerDirection = 256;
inline constexpr std::size_t kCanSlotsBytes = kCanSlotSize * kCanSlotsPerDirection;

// Bit of the identifier word: a 29-bit (CAN 2.0B) identifier.
inline constexpr std::uint32_t kCanExtendedIdentifier = 0x80000000u;
// Flags of a transmit slot.
inline constexpr std::uint32_t kCanSendOnDataChange = 2;
inline constexpr std::uint32_t kCanSendCyclically = 4;
// A data byte the frame does not carry.
inline constexpr std::uint32_t kCanUnusedByte = 0xFFFF;

// The CAN bit rates by the index "CAN_Baudrate" stores; any other index gives 250000.
inline constexpr std::array<std::uint32_t, 10> kCanBitRates = {
    10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000};
inline constexpr std::uint32_t kCanBitRateOtherwise = 250000;

// One slot; its defaults are the unused pattern: zeros, then 0xFFFF for every data byte.
struct CanFrameSlot {
    std::uint32_t identifier = 0;
    std::uint32_t cycleTime = 0;  // transmit slots, milliseconds
    std::uint32_t timeOut = 0;    // receive slots
    std::uint32_t flags = 0;      // transmit slots
    std::uint32_t dimension = 0;
    // The data-area position of each data byte.
    std::uint32_t byte1 = kCanUnusedByte;
    std::uint32_t byte2 = kCanUnusedByte;
    std::uint32_t byte3 = kCanUnusedByte;
    std::uint32_t byte4 = kCanUnusedByte;
    std::uint32_t byte5 = kCanUnusedByte;
    std::uint32_t byte6 = kCanUnusedByte;
    std::uint32_t byte7 = kCanUnusedByte;
    std::uint32_t byte8 = kCanUnusedByte;
};

const RecordLayout<CanFrameSlot>& canFrameSlotLayout();

enum class CanDirection { Receive, Transmit };

// Writes the 256 slots of `direction` at image offset `at`: the rows of its document
// ("CAN_Define_Receive.xml" or "CAN_Define_Transmit.xml") in document order, then unused slots.
// Returns the number of frames. Throws CompileError, before writing anything, when the document
// holds more than 256 rows, and when an integer attribute the slot needs is missing or invalid:
// the identifier, the dimension, the receive time-out and each data byte up to the dimension.
std::uint32_t writeCanFrameSlots(ImageBuffer& image, std::size_t at,
                                 const std::filesystem::path& projectDir, CanDirection direction);

}  // namespace weaver
