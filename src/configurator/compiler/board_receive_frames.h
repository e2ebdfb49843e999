#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The receive frames of "RCobDef.xml" as the packed images of the products with board types
// hold them. Unlike the slot images, these read their numbers strictly: a missing or invalid
// attribute stops the compilation. "StartByte" and "NByte" count only on multi-frame rows, and
// are read only there, since the editors store any text in them for single frames.

// The device's receive identifier list holds this many frames.
inline constexpr std::size_t kBoardReceiveFrames = 250;
inline constexpr std::size_t kBoardFrameRecordSize = 11;
inline constexpr std::size_t kBoardDeleteMaskSize = 32;

// How the identifier of a frame is formed from its numbers.
enum class IdentifierParts {
    Whole,   // (DataPage × 65536 + PGN) × 256 + low 8 bits of ID_DEV, cut to 32 bits
    Masked,  // the same with DataPage and ID_DEV cut to 8 bits and PGN to 16
};

struct BoardReceiveFrame {
    std::uint32_t dataPage = 0;
    std::uint32_t pgn = 0;
    std::uint32_t sourceAddress = 0;
    std::uint32_t multiFrame = 0;
    std::uint32_t startByte = 0;  // 0 for single frames
    std::uint32_t dataBytes = 0;  // "NByte"; 0 for single frames
    std::uint32_t dataOffset = 0;
    std::uint32_t identifier = 0;
    bool deleted = false;
};

// The frames of the project's "RCobDef.xml", none when it is missing; each data offset is the
// sum of the earlier frames' sizes ("NByte" for multi-frame rows, else 8). Throws CompileError
// on a bad number or more than kBoardReceiveFrames rows.
std::vector<BoardReceiveFrame> readBoardReceiveFrames(const std::filesystem::path& projectDir,
                                                      IdentifierParts parts);

// The 11-byte frame record.
const RecordLayout<BoardReceiveFrame>& boardFrameRecordLayout();

// Appends the delete bitmask: bit (k mod 8) of byte k div 8 set for a deleted frame k.
void appendDeleteMask(ImageBuffer& image, const std::vector<BoardReceiveFrame>& frames);

// The frames' identifiers in ascending order, the low byte cleared first with peer to peer.
std::vector<std::uint32_t> sortedIdentifiers(const std::vector<BoardReceiveFrame>& frames,
                                             bool peerToPeer);

}  // namespace weaver
