#pragma once

#include <cstdint>
#include <string_view>

namespace weaver {

// The three status lines of an updater's automatic panel; each shows a code as a text in a colour.
enum class StatusLine { Init, Firmware, Project };

// INIT codes
inline constexpr int kInitWaiting = 0;
inline constexpr int kInitOk = 1;
inline constexpr int kInitDeviceNotFound = 2;
inline constexpr int kInitProtection = 3;
inline constexpr int kInitPortNotOpen = 10;  // the adapter's port could not be opened
// FIRMWARE and PROJECT codes
inline constexpr int kNotUsed = 0;
inline constexpr int kWaiting = 1;
inline constexpr int kOk = 2;
inline constexpr int kWriteInProgress = 3;
inline constexpr int kReadInProgress = 4;
inline constexpr int kError = 5;
inline constexpr int kErrorAfterRead = 6;
inline constexpr int kFileNotFound = 7;
inline constexpr int kFirmwareProtection = 8;  // on the FIRMWARE line
inline constexpr int kProjectProtection = 9;   // on the PROJECT line

// How a line shows a code. The text views a string literal, so it lives as long as the program.
struct StatusLook {
    std::string_view text;
    std::uint32_t rgb;  // 0xRRGGBB
    bool operator==(const StatusLook&) const = default;
};

// A code no table knows shows as "Error" in gray.
StatusLook statusLook(StatusLine line, int code);

// "INIT", "FIRMWARE", "PROJECT": the line's name on standard output.
std::string_view statusLineName(StatusLine line);

}  // namespace weaver
