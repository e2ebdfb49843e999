/*
 * Turns a memory command into fixed-width hexadecimal text for the boot loader and reads single
 * digits back. writeText starts from headerText's result, so texts with and without data share one
 * header layout.
 */
#include "bootloader/boot_command.h"

namespace weaver::boot {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Keeps leading zeros and drops bits above the given width: 0x1C with 4 digits is shifted by 12,
// 8, 4 and 0 and gives "001C".
void appendHex(std::string& text, std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += kHexDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string headerText(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                       std::uint16_t count) {
    std::string text;
    text.reserve(kCommandHeaderLength);
    appendHex(text, memoryType, 2);
    appendHex(text, address & 0xFFFFFF, 6);
    appendHex(text, static_cast<std::uint8_t>(code), 2);
    appendHex(text, count, 4);
    return text;
}

std::string writeText(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                      std::span<const std::uint8_t> data) {
    std::string text =
        headerText(memoryType, address, code, static_cast<std::uint16_t>(data.size()));
    text.reserve(kCommandHeaderLength + 2 * data.size() + 2);
    // Data 12 34 closes with 26, since 0x12 XOR 0x34 is 0x26; empty data closes with 00.
    std::uint8_t check = 0;
    for (std::uint8_t byte : data) {
        appendHex(text, byte, 2);
        check ^= byte;
    }
    appendHex(text, check, 2);
    return text;
}

std::optional<std::uint8_t> hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace weaver::boot
