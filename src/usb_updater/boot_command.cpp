/*
 * Turns boot loader commands into lines of upper-case hex text, and read answers back into bytes.
 * Both command builders share one header of memory type, address, code and count and end with a
 * carriage return; the data form puts the payload and its XOR in between. The parser checks a read
 * answer with the same XOR. The functions keep no state and do no input or output.
 */
#include "usb_updater/boot_command.h"

#include <optional>

namespace weaver::usb {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes the highest digit first and pads with zeros, so 0x8000 with 6 digits becomes "008000".
// Bits above the requested digits are dropped.
void appendHex(std::string& line, std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        line += kHexDigits[(value >> shift) & 0xF];
}

// Only upper-case digits are digits on this link; anything else is noise between them.
std::optional<std::uint8_t> nibble(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

void appendHeader(std::string& line, std::uint8_t memoryType, std::uint32_t address,
                  CommandCode code, std::uint16_t count) {
    appendHex(line, memoryType, 2);
    appendHex(line, address & 0xFFFFFF, 6);
    appendHex(line, static_cast<std::uint8_t>(code), 2);
    appendHex(line, count, 4);
}

}  // namespace

std::string headerCommand(std::uint8_t memoryType, std::uint32_t address, CommandCode code,
                          std::uint16_t count) {
    std::string line;
    appendHeader(line, memoryType, address, code, count);
    line += '\r';
    return line;
}

std::string dataCommand(std::uint8_t memoryType, std::uint32_t address, CommandCode code,
                        std::span<const std::uint8_t> data) {
    std::string line;
    // 17 is 14 header digits (2 + 6 + 2 + 4), 2 checksum digits and the carriage return.
    line.reserve(17 + 2 * data.size());
    appendHeader(line, memoryType, address, code, static_cast<std::uint16_t>(data.size()));
    std::uint8_t checksum = 0;
    for (std::uint8_t byte : data) {
        appendHex(line, byte, 2);
        // The XOR covers the payload bytes only, not the header.
        checksum ^= byte;
    }
    appendHex(line, checksum, 2);
    line += '\r';
    return line;
}

bool isAcknowledgement(std::string_view answer) {
    return answer.starts_with("O.K.");
}

ReadAnswer parseReadAnswer(std::string_view answer) {
    ReadAnswer result;
    if (answer.size() < 2) return result;
    const std::string_view digits = answer.substr(0, answer.size() - 2);
    std::uint8_t checksum = 0;
    std::optional<std::uint8_t> high;
    for (char c : digits) {
        const std::optional<std::uint8_t> value = nibble(c);
        if (!value) continue;
        // A high digit is kept across noise until its partner arrives, so "4 1" still gives 0x41.
        if (!high) {
            high = value;
            continue;
        }
        // More bytes than the buffer holds rejects the whole answer instead of returning a cut
        // one.
        if (result.count == result.data.size()) return ReadAnswer{};
        const auto byte = static_cast<std::uint8_t>(*high << 4 | *value);
        result.data[result.count++] = byte;
        checksum ^= byte;
        high.reset();
    }
    const std::optional<std::uint8_t> sumHigh = nibble(answer[answer.size() - 2]);
    const std::optional<std::uint8_t> sumLow = nibble(answer[answer.size() - 1]);
    // For "010203" the data is 01 02 and the XOR is 03, which matches the last two digits.
    result.valid = sumHigh && sumLow && (*sumHigh << 4 | *sumLow) == checksum;
    return result;
}

}  // namespace weaver::usb
