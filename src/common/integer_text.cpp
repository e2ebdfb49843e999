/*
 * Reads typed numbers through one parser, which gathers the magnitude in 64 bits and applies the
 * sign last. The public functions differ only in the limits they pass and the type they narrow to,
 * so a change to the accepted syntax reaches all of them.
 */
#include "common/integer_text.h"

namespace weaver {

namespace {

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // A letter is refused in base 10 here: 'A' gives 10, which is not below 10.
    return value < base ? value : -1;
}

// The rule of IntegerText with the largest magnitude each sign may reach.
std::optional<std::int64_t> parseInteger(std::string_view text, std::int64_t positiveLimit,
                                         std::int64_t negativeLimit) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    std::string_view rest = text.substr(pos);
    // The sign comes before the prefix, so "-0x10" is -16 while "0x-10" fails at its '-'.
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        pos += 2;
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        base = 16;
        pos += 1;
    }
    // Rejects texts with no digits left, such as "", "+" or "$".
    if (pos >= text.size()) return std::nullopt;
    const std::int64_t limit = negative ? negativeLimit : positiveLimit;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        // Checked after every digit, so the value never exceeds 0xFFFFFFFF before the next
        // multiplication and cannot overflow 64 bits however long the text.
        if (value > limit) return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<std::int32_t> IntegerText(std::string_view text) {
    // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not.
    const auto value = parseInteger(text, 0x7FFFFFFFLL, 0x80000000LL);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::uint32_t> Unsigned32Text(std::string_view text) {
    const auto value = parseInteger(text, 0xFFFFFFFFLL, 0x80000000LL);
    if (!value) return std::nullopt;
    // The conversion wraps modulo 2^32: "-1" becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(*value);
}

std::int32_t IntegerTextOr(std::string_view text, std::int32_t fallback) {
    return IntegerText(text).value_or(fallback);
}

}  // namespace weaver
