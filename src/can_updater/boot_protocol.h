#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bootloader/boot_command.h"
#include "can_updater/adapter_codec.h"

// The device's CAN boot loader as the updater speaks it: identifiers, the bit-rate table, the
// command text, how a command text is cut into frames, and how answers are judged. Pure.
namespace weaver::can {

// Every answer frame of the boot loader carries this identifier, and so does the enter-boot
// request; the updater and the device's boot loader must agree on it.
inline constexpr std::uint32_t kBootServiceId = 0x220559FF;
inline constexpr std::uint32_t kPreambleId = 0x2FFFFFFF;
inline constexpr std::uint32_t kFirstDataFrameId = 0x22055000;  // + 8 per data frame
inline constexpr std::uint32_t kEndFrameId = 0x220559FE;
inline constexpr Payload kPreamblePayload{};
// Data field 137B1E90919B5B98.
inline constexpr Payload kEnterBootPayload{0x90, 0x1E, 0x7B, 0x13, 0x98, 0x5B, 0x9B, 0x91};

// The boot loader always talks at this rate; the table's rates are the application's.
inline constexpr std::uint32_t kBootLoaderBitRate = 1000000;

using boot::BootCommandCode;

// Largest data count of one write command (a 144-character text).
inline constexpr std::size_t kMaxWriteBytes = 64;

// The bit-rate list of the window: index 0 searches all rates (set-up at 250000).
inline constexpr int kBitRateCount = 12;
inline constexpr int kFirstSearchedIndex = 3;            // 5000 and 10000 are not tried by a search
std::optional<std::uint32_t> bitRateOfIndex(int index);  // 0 gives the set-up rate 250000
const char* bitRateText(int index);                      // "5 Kbit/s" ... ""

// A command text (bootloader/boot_command.h); on this bus the memory type is always "00".
std::string commandText(BootCommandCode code, std::uint32_t address, std::uint16_t count);
std::string writeCommandText(BootCommandCode code, std::uint32_t address,
                             std::span<const std::uint8_t> data);

struct Frame {
    std::uint32_t identifier;
    Payload payload;
};

// The data frames of a command text (8 characters each, "0"-filled) followed by its end frame,
// whose payload is the text length as three decimal digits and five "0".
std::vector<Frame> commandFrames(std::string_view text);

// Judging collected answer text; an answer is whole once its judgement holds (or, for the boot
// check, can no longer change). A read needs count/4 reports from the boot loader, each payload
// four characters pairs that are hex digits; reports from other identifiers are skipped.
std::optional<std::vector<std::uint8_t>> readAnswer(std::string_view collected, std::size_t count);
// A write is acknowledged by a boot-loader report whose payload characters hold "O.K.".
bool writeAcknowledged(std::string_view collected);
// The device is in its boot loader when the second report line comes from the boot loader.
bool isInBootAnswer(std::string_view collected);
// The boot check can be judged: a second report line has begun, and isInBootAnswer reads no
// further than its identifier.
bool isInBootAnswerComplete(std::string_view collected);

}  // namespace weaver::can
