#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weaver {

// What the point-map dialog of the serial master's requests works with, without its widgets.

// The list entry of a point that lies nowhere.
inline constexpr const char* kNoPosition = "<None>";

// A J1939 frame whose bytes hold points: its description in the frame list, its byte count and
// where its bytes begin in the data area (0-based: the bytes of the frames before it).
struct MapFrame {
    std::string description;
    std::int32_t bytes;
    std::int32_t dataOffset;
};

// The frames of the project in `projectDir` that the points of a request lie in, in document
// order: the transmit frames for read requests, the receive frames for write requests.
std::vector<MapFrame> mapFrames(const std::filesystem::path& projectDir, bool readRequest);

// The data position of byte `byte` (from 1) of `frame`.
std::int32_t dataPosition(const MapFrame& frame, std::int32_t byte);
// The frame (index) and its byte (from 1) that hold `position`; nothing when none does.
struct FrameByte {
    std::size_t frame;
    std::int32_t byte;
};
std::optional<FrameByte> frameByteOf(const std::vector<MapFrame>& frames, std::int32_t position);

// One point as the dialog's two lists show it: a number, or kNoPosition.
struct PointCells {
    std::string first;   // the register's high byte, or the status byte
    std::string second;  // the register's low byte, or the bit
};

// The `nPoint` rows of a map text: each group in its place where its numbers are entries of the
// lists (1 to 2000; the bit 1 to 8), kNoPosition elsewhere.
std::vector<PointCells> pointCells(std::string_view map, std::int32_t nPoint, bool registerType);
// The map text of the rows: "[a,b]" per row, kNoPosition and other non-numbers as 0.
std::string mapText(const std::vector<PointCells>& rows);

}  // namespace weaver
