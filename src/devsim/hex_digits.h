#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace weaver::devsim {

// The device speaks upper-case hexadecimal only: a lower-case digit is as wrong as a letter.
// The whole text is the number, so its length is the field width.
std::optional<std::uint32_t> parseUpperHex(std::string_view digits);

// `value` as exactly `width` upper-case digits (the high digits are cut off when it does not fit).
std::string upperHex(std::uint32_t value, int width);

bool isUpperHexDigit(char character);

}  // namespace weaver::devsim
