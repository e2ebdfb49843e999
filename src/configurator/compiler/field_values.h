#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "configurator/compiler/project_document.h"

namespace weaver {

// How the builders turn the numbers read from documents into image fields.

// J1939 bit rates by the index that the communication settings store.
inline constexpr std::array<std::uint32_t, 9> kJ1939BitRates = {
    10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};
inline constexpr std::uint32_t kJ1939BitRateOtherwise = 250000;
// Modbus serial baud rates by the index that the communication settings store.
inline constexpr std::array<std::uint32_t, 8> kModbusBaudRates = {1200,  2400,  4800,  9600,
                                                                  19200, 38400, 57600, 115200};

// The entry `index` of `table`, or `otherwise` for an index outside it.
template <std::size_t N>
std::uint32_t byIndex(const std::array<std::uint32_t, N>& table, std::int32_t index,
                      std::uint32_t otherwise) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return otherwise;
    return table[static_cast<std::size_t>(index)];
}

inline std::uint32_t low8(std::int32_t value) {
    return static_cast<std::uint32_t>(value) & 0xFF;
}
inline std::uint32_t low16(std::int32_t value) {
    return static_cast<std::uint32_t>(value) & 0xFFFF;
}
inline std::uint32_t word(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// The settings of a "ParGen.xml" as the builders read them: a missing element and a text that
// is not an integer both give the setting's default.
class SettingsReader {
public:
    explicit SettingsReader(const ProjectDocument& document) : document_(document) {}

    std::int32_t integer(const char* element, std::int32_t fallback) const;
    // IntegerText of the element; throws CompileError naming it when it is missing or invalid.
    std::int32_t required(const char* element) const;
    // True when the element's text is exactly the settings' "on" text.
    bool flag(const char* element) const;

private:
    const ProjectDocument& document_;
};

}  // namespace weaver
