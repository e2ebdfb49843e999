#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace weaver {

// The one rule by which editors and the compiler read numbers typed as text: optional leading
// blanks, an optional sign, then decimal digits or a hexadecimal prefix ("$", "x", "X", "0x",
// "0X") and hexadecimal digits, and nothing after. The value must fit a signed 32-bit integer.
// Anything else, the empty text included, has no value.
std::optional<std::int32_t> IntegerText(std::string_view text);

// The same rule for a 32-bit word that a device stores (a code, an identifier): positive values
// reach 4294967295 (0xFFFFFFFF, erased memory); a negative value gives its two's complement, as
// IntegerText's value would be stored.
std::optional<std::uint32_t> Unsigned32Text(std::string_view text);

// IntegerText, or `fallback` when the text has no value.
std::int32_t IntegerTextOr(std::string_view text, std::int32_t fallback);

}  // namespace weaver
