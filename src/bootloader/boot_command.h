#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The boot loader's command language, shared by the USB and the CAN updater (and the simulated
// device): memory type (2 digits), address (6), command code (2), byte count N (4), and for
// writes the N data bytes (2 digits each) and their XOR (2), all upper-case hexadecimal. How a
// text travels (CR on the serial line, frames on the CAN bus) is the link's business.
namespace weaver::boot {

enum class BootCommandCode : std::uint8_t {
    WriteMemory = 0x02,
    ReadMemory = 0x03,
    EraseExternalMemory = 0x04,
    WriteInternalData = 0x0B,
    GoToApplication = 0x41,  // also "reset the board": the device leaves its boot loader
    IsInBoot = 0x50,
};

inline constexpr std::uint8_t kProgramMemory = 0x00;
inline constexpr std::uint8_t kExternalMemory = 0x01;

// A text without data is this long; a write is 16 + 2 N characters.
inline constexpr std::size_t kCommandHeaderLength = 14;

std::string headerText(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                       std::uint16_t count);
// count = data size; the XOR of the data bytes (starting from 0) closes the text.
std::string writeText(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                      std::span<const std::uint8_t> data);

// An upper-case hexadecimal digit's value; lower case is no digit on these links.
std::optional<std::uint8_t> hexDigitValue(char c);

}  // namespace weaver::boot
