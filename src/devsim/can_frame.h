#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace weaver::devsim {

// One CAN frame as the adapter takes and reports it: the identifier with bit 29 set for an
// extended frame (0x20000000 | 29-bit identifier), always 8 payload bytes.
struct CanFrame {
    std::uint32_t identifier = 0;
    std::array<std::uint8_t, 8> payload{};

    bool operator==(const CanFrame&) const = default;
};

inline constexpr std::uint32_t kExtendedFrameFlag = 0x20000000;

// The adapter's 16-digit data field: two groups of eight digits, each group the 32-bit value
// whose least significant byte is its first payload byte (digits 1-8 = b3 b2 b1 b0).
std::string dataField(const std::array<std::uint8_t, 8>& payload);
std::optional<std::array<std::uint8_t, 8>> parseDataField(std::string_view digits);

// Payload bytes from up to eight characters, the rest filled with `fill`.
std::array<std::uint8_t, 8> textPayload(std::string_view text, char fill = ' ');
std::string payloadText(const std::array<std::uint8_t, 8>& payload);

}  // namespace weaver::devsim
