/*
 * Builds the lines sent to the boot loader and judges the text that comes back. The functions keep
 * nothing between calls, so an answer can be tested again each time it has grown, then parsed once
 * it is whole.
 */
#include "usb_updater/serial_framing.h"

#include <optional>

namespace weaver::usb {

using boot::hexDigitValue;

std::string headerCommand(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                          std::uint16_t count) {
    return boot::headerText(memoryType, address, code, count) + '\r';
}

std::string dataCommand(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                        std::span<const std::uint8_t> data) {
    return boot::writeText(memoryType, address, code, data) + '\r';
}

bool isAcknowledgement(std::string_view answer) {
    return answer.starts_with("O.K.");
}

bool acknowledgementComplete(std::string_view answer) {
    // The search starts at 4, just past "O.K.", and either CR or LF counts as the line end.
    return isAcknowledgement(answer) && answer.find_first_of("\r\n", 4) != std::string_view::npos;
}

bool readAnswerComplete(std::string_view answer) {
    std::size_t digits = 0;
    for (char c : answer) {
        if (hexDigitValue(c)) ++digits;
    }
    return digits >= kReadAnswerLength;
}

ReadAnswer parseReadAnswer(std::string_view answer) {
    ReadAnswer result;
    if (answer.size() < 2) return result;
    const std::string_view digits = answer.substr(0, answer.size() - 2);
    std::uint8_t checksum = 0;
    std::optional<std::uint8_t> high;
    // Only upper-case digits are digits on this link; anything else is noise between them.
    for (char c : digits) {
        const std::optional<std::uint8_t> value = hexDigitValue(c);
        if (!value) continue;
        if (!high) {
            high = value;
            continue;
        }
        // The low digit of a 129th byte ends the parse here, before anything is written past the
        // block.
        if (result.count == result.data.size()) return ReadAnswer{};
        // 'A' then '5' give 10 << 4 | 5 = 165.
        const auto byte = static_cast<std::uint8_t>(*high << 4 | *value);
        result.data[result.count++] = byte;
        checksum ^= byte;
        high.reset();
    }
    const std::optional<std::uint8_t> sumHigh = hexDigitValue(answer[answer.size() - 2]);
    const std::optional<std::uint8_t> sumLow = hexDigitValue(answer[answer.size() - 1]);
    // "0A0F05" holds the bytes 0A and 0F, whose XOR is 05, so it is valid with count 2.
    result.valid = sumHigh && sumLow && (*sumHigh << 4 | *sumLow) == checksum;
    return result;
}

}  // namespace weaver::usb
