/*
 * Converts between numbers and fixed-width upper-case hexadecimal text, refusing malformed input
 * rather than reading part of it.
 */
#include "devsim/hex_digits.h"

namespace weaver::devsim {

bool isUpperHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F');
}

std::optional<std::uint32_t> parseUpperHex(std::string_view digits) {
    // Eight digits fill 32 bits exactly, so the shifts below cannot lose a digit.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char digit : digits) {
        if (!isUpperHexDigit(digit)) return std::nullopt;
        value =
            value << 4 | static_cast<std::uint32_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
    }
    return value;
}

std::string upperHex(std::uint32_t value, int width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(width), '0');
    // Fills from the right, lowest digit first: 0x1A3 with width 2 gives "A3", and 5 gives "05".
    for (int i = width - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

}  // namespace weaver::devsim
