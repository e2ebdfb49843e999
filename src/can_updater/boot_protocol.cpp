/*
 * Turns boot-loader commands into CAN frames and judges the text that comes back, without touching
 * a port or keeping state. A command goes out as a text that commandFrames cuts into frames of
 * eight characters plus an end frame with the length. Answers arrive as collected report lines;
 * the judging functions pick out those with the boot loader's identifier and decode their
 * payloads. They can be called again on a growing text, which is how the worker uses them to tell
 * when an answer is whole.
 */
#include "can_updater/boot_protocol.h"

#include <cstdio>

namespace weaver::can {

namespace {

struct BitRate {
    std::uint32_t bitsPerSecond;
    const char* text;
};

// The position is the bit-rate index. Index 0 has a set-up rate but an empty text, because it
// means a search and not one rate.
constexpr BitRate kBitRates[kBitRateCount] = {
    {250000, ""},           {5000, "5 Kbit/s"},     {10000, "10 Kbit/s"},   {20000, "20 Kbit/s"},
    {50000, "50 Kbit/s"},   {62500, "62.5 Kbit/s"}, {100000, "100 Kbit/s"}, {125000, "125 Kbit/s"},
    {250000, "250 Kbit/s"}, {500000, "500 Kbit/s"}, {800000, "800 Kbit/s"}, {1000000, "1 Mbit/s"},
};

bool validIndex(int index) {
    return index >= 0 && index < kBitRateCount;
}

bool fromBootLoader(const Report& report) {
    return report.identifier == hex8(kBootServiceId);
}

constexpr std::string_view kReportMarker = "PR=";

// Where the second report line's identifier begins, or npos.
std::size_t secondReport(std::string_view collected) {
    const std::size_t first = collected.find(kReportMarker);
    if (first == std::string_view::npos) return first;
    // The search resumes behind the first marker, so the same marker is not found twice.
    const std::size_t second = collected.find(kReportMarker, first + kReportMarker.size());
    return second == std::string_view::npos ? second : second + kReportMarker.size();
}

}  // namespace

std::optional<std::uint32_t> bitRateOfIndex(int index) {
    if (!validIndex(index)) return std::nullopt;
    return kBitRates[index].bitsPerSecond;
}

const char* bitRateText(int index) {
    return validIndex(index) ? kBitRates[index].text : "";
}

std::string commandText(BootCommandCode code, std::uint32_t address, std::uint16_t count) {
    return boot::headerText(boot::kProgramMemory, address, code, count);
}

std::string writeCommandText(BootCommandCode code, std::uint32_t address,
                             std::span<const std::uint8_t> data) {
    return boot::writeText(boot::kProgramMemory, address, code, data);
}

std::vector<Frame> commandFrames(std::string_view text) {
    std::vector<Frame> frames;
    // A text of 20 characters gives identifiers 0x22055000, 0x22055008 and 0x22055010. The last
    // frame holds four characters and four "0"; the length in the end frame tells the filling from
    // the text.
    for (std::size_t offset = 0; offset < text.size(); offset += 8) {
        Payload payload;
        payload.fill('0');
        for (std::size_t i = 0; i < 8 && offset + i < text.size(); ++i) {
            payload[i] = static_cast<std::uint8_t>(text[offset + i]);
        }
        frames.push_back({kFirstDataFrameId + static_cast<std::uint32_t>(offset), payload});
    }
    char length[4];
    // The remainder keeps the number at three digits, which with the terminator just fills the
    // buffer. A 144-character text gives "144" and the end payload "14400000".
    std::snprintf(length, sizeof length, "%03u", static_cast<unsigned>(text.size() % 1000));
    Payload end;
    end.fill('0');
    for (int i = 0; i < 3; ++i) end[i] = static_cast<std::uint8_t>(length[i]);
    frames.push_back({kEndFrameId, end});
    return frames;
}

std::optional<std::vector<std::uint8_t>> readAnswer(std::string_view collected, std::size_t count) {
    std::vector<std::uint8_t> data;
    data.reserve(count);
    for (const Report& report : scanReports(collected)) {
        // Reports behind the needed bytes are not looked at, so they cannot spoil an answer that
        // is already whole.
        if (data.size() >= count) break;
        if (!fromBootLoader(report)) continue;
        const auto payload = payloadBytes(report.payload);
        if (!payload) return std::nullopt;
        // Eight characters make four bytes: 16 reports carry a 64-byte block.
        for (std::size_t i = 0; i < 8; i += 2) {
            const auto byte =
                hexPair(static_cast<char>((*payload)[i]), static_cast<char>((*payload)[i + 1]));
            if (!byte) return std::nullopt;
            data.push_back(*byte);
        }
    }
    if (data.size() < count) return std::nullopt;
    // The last report can carry more than was asked: for a count of 10, three reports give 12
    // bytes and two are dropped.
    data.resize(count);
    return data;
}

bool writeAcknowledged(std::string_view collected) {
    for (const Report& report : scanReports(collected)) {
        if (!fromBootLoader(report)) continue;
        const auto payload = payloadBytes(report.payload);
        // Unlike in readAnswer, an unreadable payload is skipped here, since a later report may
        // still hold the acknowledgement.
        if (!payload) continue;
        const std::string characters(payload->begin(), payload->end());
        if (characters.find("O.K.") != std::string::npos) return true;
    }
    return false;
}

bool isInBootAnswer(std::string_view collected) {
    const std::size_t second = secondReport(collected);
    return second != std::string_view::npos &&
           collected.substr(second).starts_with(hex8(kBootServiceId));
}

bool isInBootAnswerComplete(std::string_view collected) {
    const std::size_t second = secondReport(collected);
    // The identifier is eight characters long; with fewer, isInBootAnswer could still change from
    // false to true as more text arrives.
    return second != std::string_view::npos && collected.size() >= second + 8;
}

}  // namespace weaver::can
