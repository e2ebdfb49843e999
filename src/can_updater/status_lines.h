#pragma once

#include <cstdint>

namespace weaver::can {

// How a status line of the automatic panel shows a code: its text and colour (0xRRGGBB).
struct StatusLook {
    const char* text;
    std::uint32_t rgb;
    bool operator==(const StatusLook&) const = default;
};

enum class StatusLine { Init, Firmware, Project };

// Codes of the INIT line beyond the designed table: the adapter's port could not be opened.
inline constexpr int kInitPortNotOpen = 10;

StatusLook statusLook(StatusLine line, int code);
// "INIT", "FIRMWARE", "PROJECT": the prefix of the line printed on standard output.
const char* statusLineName(StatusLine line);

}  // namespace weaver::can
