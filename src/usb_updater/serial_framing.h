#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bootloader/boot_command.h"

namespace weaver::usb {

// How the boot loader's commands travel on the device's own serial line: each command text
// (bootloader/boot_command.h) ends with CR. The device answers a write or an erase with a text
// that starts "O.K.", and a read with the data digits followed by their XOR in 2 digits.

inline constexpr std::size_t kBlockSize = 128;
// Longest command line the protocol builds (`Buff_Ser`).
inline constexpr std::size_t kCommandLineCapacity = 324;
// Answer buffers: an acknowledgement and a read answer never take more than this.
inline constexpr std::size_t kAcknowledgementCapacity = 256;
inline constexpr std::size_t kReadAnswerCapacity = 337;
// Digits of a whole read answer: 128 bytes as 256 digits, then the XOR in 2.
inline constexpr std::size_t kReadAnswerLength = 2 * kBlockSize + 2;

using boot::BootCommandCode;

// Sent while the device runs its application: it restarts into the boot loader.
inline constexpr std::string_view kEnterBootCommand = "GO_TO_BOOTO\r";

// A command without data: 15 bytes.
std::string headerCommand(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                          std::uint16_t count);
// A command that carries `data` (count = data size): 17 + 2 * size bytes.
std::string dataCommand(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                        std::span<const std::uint8_t> data);

bool isAcknowledgement(std::string_view answer);
// The acknowledgement has arrived whole: "O.K." and the end of its line. Waiting for the line end
// keeps it from arriving after the next command's queues were emptied, ahead of that answer.
bool acknowledgementComplete(std::string_view answer);

struct ReadAnswer {
    bool valid = false;
    std::array<std::uint8_t, kBlockSize> data{};
    std::size_t count = 0;  // bytes stored in `data`
};

// Every character but the last two is either a data digit (0-9, A-F; two to a byte, high nibble
// first) or skipped; the last two are the XOR of the data bytes. An answer with more data bytes
// than a block holds is refused.
ReadAnswer parseReadAnswer(std::string_view answer);
// The read answer has arrived whole: as many digits as a block and its XOR take, whatever was
// skipped between them.
bool readAnswerComplete(std::string_view answer);

}  // namespace weaver::usb
