#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text lines that drive the USB-to-CAN adapter, and the reports it prints for every frame it
// receives from the bus. Pure functions: values in, exact characters out, and back.
namespace weaver::can {

using Payload = std::array<std::uint8_t, 8>;

// A command line is at most this many characters before its CR LF (the send buffer holds 601).
inline constexpr std::size_t kMaxCommandLineLength = 599;
// A frame line is exactly 40 bytes, CR LF included.
inline constexpr std::size_t kFrameLineLength = 40;

// 8 upper-case hex digits, as identifiers and bit rates are written.
std::string hex8(std::uint32_t value);

// "BAUDRATE_CAN=" + the bus bit rate in bit/s as 8 upper-case hex digits.
std::string bitRateLine(std::uint32_t bitsPerSecond);

// The identifier tables: 29-bit frames pass the first table entry only, 11-bit frames none.
std::string mappa29Line();
std::string mappa11Line();

// The set-up lines sent, each followed by a 10 ms pause, at the start of every device search.
std::vector<std::string> setupLines(std::uint32_t bitsPerSecond);

// The data field of a frame line: two groups of 8 digits, each group the 32-bit value whose least
// significant byte is the group's first payload byte (b3 b2 b1 b0, then b7 b6 b5 b4).
std::string dataField(const Payload& payload);

// The 38 characters of a frame line before its CR LF ("SEND_PACKET=" id data "08").
std::string frameText(std::uint32_t identifier, const Payload& payload);

// One whole frame line, CR LF included.
std::string frameLine(std::uint32_t identifier, const Payload& payload);

// A command text as it goes on the wire: the text, CR, LF.
std::string commandLine(std::string_view text);

// One report line ("PR=") as cut from collected text; both parts trimmed, not yet validated.
struct Report {
    std::string identifier;  // compared as text with hex8(identifier)
    std::string payload;     // 16 hex digits in data-field order when usable
};

// Every report in `text`, in the order received. Text before the first marker and between
// reports is ignored.
std::vector<Report> scanReports(std::string_view text);

// The byte written as two hex digits (either case); nothing when one is not a hex digit.
std::optional<std::uint8_t> hexPair(char high, char low);

// The payload bytes b0..b7 of a report's data field; nothing when it is not 16 hex digits.
std::optional<Payload> payloadBytes(std::string_view dataFieldText);

}  // namespace weaver::can
