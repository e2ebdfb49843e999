/*
 * Converts the 8 payload bytes of a frame to and from the adapter's data field and plain
 * characters. dataField() and parseDataField() reverse each other, so a change of byte order has
 * to be made in both.
 */
#include "devsim/can_frame.h"

#include "devsim/hex_digits.h"

namespace weaver::devsim {

std::string dataField(const std::array<std::uint8_t, 8>& payload) {
    std::string digits;
    for (std::size_t group = 0; group < 2; ++group) {
        // Counts 3, 2, 1, 0, testing before the decrement because the index is unsigned. Bytes 90
        // 1E 7B 13 become "137B1E90".
        for (std::size_t byte = 4; byte-- > 0;) digits += upperHex(payload[4 * group + byte], 2);
    }
    return digits;
}

std::optional<std::array<std::uint8_t, 8>> parseDataField(std::string_view digits) {
    if (digits.size() != 16) return std::nullopt;
    std::array<std::uint8_t, 8> payload{};
    for (std::size_t group = 0; group < 2; ++group) {
        for (std::size_t position = 0; position < 4; ++position) {
            const auto byte = parseUpperHex(digits.substr(8 * group + 2 * position, 2));
            if (!byte) return std::nullopt;
            // The first digit pair of a group belongs to its last byte: position 0 goes to index
            // 3, or 7 in the second group.
            payload[4 * group + 3 - position] = static_cast<std::uint8_t>(*byte);
        }
    }
    return payload;
}

// Characters after the eighth are dropped without notice.
std::array<std::uint8_t, 8> textPayload(std::string_view text, char fill) {
    std::array<std::uint8_t, 8> payload{};
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : fill);
    }
    return payload;
}

std::string payloadText(const std::array<std::uint8_t, 8>& payload) {
    return std::string(payload.begin(), payload.end());
}

}  // namespace weaver::devsim
