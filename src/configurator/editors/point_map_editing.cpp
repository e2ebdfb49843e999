/*
 * Converts a project's frame documents and a request's map text into what the dialog lists, and
 * the chosen cells back into text. mapFrames lays the frames end to end, and dataPosition and
 * frameByteOf translate between a frame's byte and a position through the offsets it stored.
 * pointCells and mapText do the same between text and rows. Nothing is kept between calls, so
 * positions only match when both directions use the same frames.
 */
#include "configurator/editors/point_map_editing.h"

#include <algorithm>

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/modbus_master_documents.h"
#include "configurator/documents/point_map.h"

namespace weaver {

namespace {

// A missing attribute reads as an empty string, because pugixml hands back a null attribute whose
// value is "".
std::string attribute(const pugi::xml_node& row, const char* name) {
    return row.attribute(name).value();
}

// The frame's description: "PRI: p; " for transmit frames, then "DP: d; PGN: n; SA: s; ", and
// for transmit frames the byte count in parentheses.
MapFrame describedFrame(const pugi::xml_node& row, bool transmit, std::int32_t dataOffset) {
    MapFrame frame{"", 0, dataOffset};
    if (transmit) {
        frame.bytes = IntegerTextOr(attribute(row, master_transmit_frame::NumByte), 0);
        frame.description = "PRI: " + attribute(row, master_transmit_frame::Priority) + "; ";
    } else {
        // A receive frame whose count is no number is taken as 8 bytes, a transmit frame as 0.
        frame.bytes = IntegerTextOr(attribute(row, receive_frame::NumBytes), 8);
    }
    frame.description += "DP: " + attribute(row, receive_frame::DataPage) +
                         "; PGN: " + attribute(row, receive_frame::Pgn) +
                         "; SA: " + attribute(row, receive_frame::SourceAddress) + "; ";
    if (transmit) frame.description += "(" + std::to_string(frame.bytes) + ")";
    return frame;
}

// The 0 that mapText writes for an unset cell comes back as kNoPosition here, as does a bit of 9
// when `last` is 8.
std::string listEntry(const std::optional<std::int32_t>& value, std::int32_t last) {
    if (!value || *value < 1 || *value > last) return kNoPosition;
    return std::to_string(*value);
}

}  // namespace

std::vector<MapFrame> mapFrames(const std::filesystem::path& projectDir, bool readRequest) {
    const LoadedXml loaded = loadXmlFile(documentPath(
        projectDir, readRequest ? DocumentId::J1939Transmit : DocumentId::J1939Receive));
    std::vector<MapFrame> frames;
    std::int32_t dataOffset = 0;
    for (const pugi::xml_node& row : documentRows(loaded.document)) {
        frames.push_back(describedFrame(row, readRequest, dataOffset));
        // Frames of 8, 3 and 8 bytes begin at 0, 8 and 11. A negative count adds nothing, so
        // offsets never go down.
        dataOffset += std::max(frames.back().bytes, 0);
    }
    return frames;
}

std::int32_t dataPosition(const MapFrame& frame, std::int32_t byte) {
    return frame.dataOffset + byte;
}

// With those three frames, position 10 is byte 2 of the second; a frame without bytes never
// matches.
std::optional<FrameByte> frameByteOf(const std::vector<MapFrame>& frames, std::int32_t position) {
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const std::int32_t byte = position - frames[n].dataOffset;
        if (byte >= 1 && byte <= frames[n].bytes) return FrameByte{n, byte};
    }
    return std::nullopt;
}

std::vector<PointCells> pointCells(std::string_view map, std::int32_t nPoint, bool registerType) {
    std::vector<PointCells> rows(static_cast<std::size_t>(std::max(nPoint, 0)),
                                 {kNoPosition, kNoPosition});
    const PointGroups read = readPointGroups(map);
    // Groups beyond nPoint are dropped, and points without a group keep kNoPosition.
    for (std::size_t n = 0; n < rows.size() && n < read.groups.size(); ++n) {
        rows[n].first = listEntry(read.groups[n].first, kMaxPointPosition);
        rows[n].second = listEntry(read.groups[n].second, registerType ? kMaxPointPosition : 8);
    }
    return rows;
}

std::string mapText(const std::vector<PointCells>& rows) {
    std::string text;
    for (const PointCells& row : rows) {
        // A row of "11" and kNoPosition becomes "[11,0]".
        text += "[" + std::to_string(IntegerTextOr(row.first, 0)) + "," +
                std::to_string(IntegerTextOr(row.second, 0)) + "]";
    }
    return text;
}

}  // namespace weaver
