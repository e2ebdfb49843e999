/*
 * Builds the exact text lines sent to the adapter and takes its collected output apart again.
 * Outgoing, frameText joins identifier and data field, and commandLine ends the line. Incoming,
 * scanReports cuts the text at its markers without judging the parts, and payloadBytes accepts or
 * refuses a data field. dataField and payloadBytes are inverses and must keep the same digit
 * order.
 */
#include "can_updater/adapter_codec.h"

#include <cstdio>

namespace weaver::can {

namespace {

constexpr std::string_view kReportMarker = "PR=";

// Blanks and control characters, as the report scan trims them.
bool isTrimmed(char character) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and count as
    // blanks.
    return static_cast<unsigned char>(character) <= ' ';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

// Characters `first`..`last` (1-based, inclusive) of `text`, as far as the text reaches.
std::string_view characters(std::string_view text, std::size_t first, std::size_t last) {
    // substr throws when its start lies past the end, so a text too short to reach the field gives
    // an empty part.
    if (text.size() < first) return {};
    return text.substr(first - 1, last - first + 1);
}

int hexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::uint8_t> hexPair(char high, char low) {
    const int highValue = hexDigitValue(high);
    const int lowValue = hexDigitValue(low);
    if (highValue < 0 || lowValue < 0) return std::nullopt;
    return static_cast<std::uint8_t>(highValue * 16 + lowValue);
}

std::string hex8(std::uint32_t value) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
    return digits;
}

std::string bitRateLine(std::uint32_t bitsPerSecond) {
    return "BAUDRATE_CAN=" + hex8(bitsPerSecond);
}

std::string mappa29Line() {
    std::string line = "MAPPA29=01000000";
    // With the four bytes above, 252 pairs make 512 digits, as many as mappa11Line writes; the
    // whole line has 520 characters, inside kMaxCommandLineLength.
    for (int i = 0; i < 252; ++i) line += "FF";
    return line;
}

std::string mappa11Line() {
    std::string line = "MAPPA11=";
    for (int i = 0; i < 256; ++i) line += "00";
    return line;
}

std::vector<std::string> setupLines(std::uint32_t bitsPerSecond) {
    return {"DISABLE BIN MODE", "DISABLE INFO MESSAGE", bitRateLine(bitsPerSecond),
            "ENABLE CAN RXTX",  mappa29Line(),          mappa11Line()};
}

// Payload 01 02 03 04 05 06 07 08 becomes 0403020108070605.
std::string dataField(const Payload& payload) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X%02X%02X%02X%02X%02X", payload[3], payload[2],
                  payload[1], payload[0], payload[7], payload[6], payload[5], payload[4]);
    return digits;
}

std::string frameText(std::uint32_t identifier, const Payload& payload) {
    return "SEND_PACKET=" + hex8(identifier) + dataField(payload) + "08";
}

std::string frameLine(std::uint32_t identifier, const Payload& payload) {
    return commandLine(frameText(identifier, payload));
}

std::string commandLine(std::string_view text) {
    std::string line(text.substr(0, kMaxCommandLineLength));
    line += "\r\n";
    return line;
}

std::vector<Report> scanReports(std::string_view text) {
    std::vector<Report> reports;
    std::size_t marker = text.find(kReportMarker);
    while (marker != std::string_view::npos) {
        const std::size_t start = marker + kReportMarker.size();
        const std::size_t next = text.find(kReportMarker, start);
        // The last report runs to the end of the text, so one cut off there is still returned,
        // with short or empty parts.
        const std::string_view report =
            trim(text.substr(start, next == std::string_view::npos ? text.npos : next - start));
        // Character 9 belongs to neither part.
        reports.push_back({std::string(trim(characters(report, 1, 8))),
                           std::string(trim(characters(report, 10, 25)))});
        marker = next;
    }
    return reports;
}

std::optional<Payload> payloadBytes(std::string_view field) {
    // The length check also keeps every index from kPairStart inside the field.
    if (field.size() != 16) return std::nullopt;
    // Digit pairs of b0..b7 in the data field: each 8-digit group is written last byte first.
    static constexpr std::size_t kPairStart[8] = {6, 4, 2, 0, 14, 12, 10, 8};
    Payload bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // In 0403020108070605, b0 is read from offsets 6 and 7 as 01, and b4 from 14 and 15 as 05.
        const auto byte = hexPair(field[kPairStart[i]], field[kPairStart[i] + 1]);
        if (!byte) return std::nullopt;
        bytes[i] = *byte;
    }
    return bytes;
}

}  // namespace weaver::can
