#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weaver::devsim {

// Command codes the boot loader knows. Only the two writes carry data (and its XOR).
inline constexpr std::uint8_t kWriteMemory = 0x02;
inline constexpr std::uint8_t kReadMemory = 0x03;
inline constexpr std::uint8_t kEraseExternalMemory = 0x04;
inline constexpr std::uint8_t kWriteInternalData = 0x0B;
inline constexpr std::uint8_t kLeaveBootLoader = 0x41;
inline constexpr std::uint8_t kIsInBoot = 0x50;

// One command text: memory type (2 digits), address (6), code (2), byte count N (4), and for
// writes the N data bytes (2 digits each) and their XOR (2). No terminator: the USB link ends the
// line with CR, the CAN link states the length in its end frame.
struct BootCommand {
    std::uint8_t memoryType = 0;
    std::uint32_t address = 0;
    std::uint8_t code = 0;
    std::uint16_t count = 0;
    std::vector<std::uint8_t> data;  // writes only; its XOR was checked
};

struct ParsedCommand {
    std::optional<BootCommand> command;
    std::string refusal;  // why there is no command
};

inline constexpr std::size_t kCommandHeaderLength = 14;

bool carriesData(std::uint8_t code);

// Strict: upper-case digits only, the exact length for the code and count, a matching XOR.
ParsedCommand parseCommandText(std::string_view text);

// The text an updater sends for `command` (the XOR is computed); used by tests and by logs.
std::string commandText(const BootCommand& command);

// "write 00:068000 N=64" and the like, for the log.
std::string describe(const BootCommand& command);

}  // namespace weaver::devsim
