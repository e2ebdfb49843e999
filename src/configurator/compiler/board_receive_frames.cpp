/*
 * Turns the project's RCobDef table into receive frame records and the pieces of the device image
 * derived from them. Reading fixes each frame's identifier and its place in the data area; the
 * layout, the delete mask and the sorted identifier list then work from that vector. Its order
 * matters, since mask bits and data offsets follow the table's rows.
 */
#include "configurator/compiler/board_receive_frames.h"

#include <algorithm>
#include <string>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/field_values.h"
#include "configurator/compiler/project_document.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

namespace {

bool ticked(const TableRow& row, const char* attribute) {
    return row.reads(attribute, KeywordRule::UpperCase, kTicked);
}

std::uint32_t identifierOf(const BoardReceiveFrame& frame, IdentifierParts parts) {
    if (parts == IdentifierParts::Masked) {
        // Data page 1, PGN 0xFECA and source address 0x21 give 0x01FECA21. Both forms agree while
        // the page fits 8 bits and the PGN 16; unmasked, a larger PGN would carry into the page
        // bits.
        return ((frame.dataPage & 0xFF) * 65536 + (frame.pgn & 0xFFFF)) * 256 +
               (frame.sourceAddress & 0xFF);
    }
    return (frame.dataPage * 65536 + frame.pgn) * 256 + (frame.sourceAddress & 0xFF);
}

}  // namespace

std::vector<BoardReceiveFrame> readBoardReceiveFrames(const std::filesystem::path& projectDir,
                                                      IdentifierParts parts) {
    const ProjectDocument document(projectDir, DocumentId::RCobDef);
    // A project without this document simply has no receive frames; that is not an error.
    if (!document.exists()) return {};
    const std::vector<TableRow> rows = document.rows();
    if (rows.size() > kBoardReceiveFrames) {
        throw CompileError(document.name() + " holds " + std::to_string(rows.size()) +
                               " frames; the device takes at most " +
                               std::to_string(kBoardReceiveFrames) + ".",
                           document.name());
    }
    std::vector<BoardReceiveFrame> frames;
    std::uint32_t dataOffset = 0;
    for (const TableRow& row : rows) {
        BoardReceiveFrame frame;
        frame.dataPage = word(row.integer("DataPage"));
        frame.pgn = word(row.integer("PGN"));
        frame.sourceAddress = word(row.integer("ID_DEV"));
        if (ticked(row, "MultiFrame")) {
            frame.multiFrame = 1;
            frame.startByte = word(row.integer("StartByte"));
            frame.dataBytes = word(row.integer("NByte"));
        }
        frame.deleted = ticked(row, "Delete");
        frame.dataOffset = dataOffset;
        frame.identifier = identifierOf(frame, parts);
        // Frames are packed back to back, 8 bytes each unless multi-frame: a plain frame, a
        // multi-frame of 20 bytes and a plain one start at 0, 8 and 28. Deleted frames keep their
        // space too.
        dataOffset += frame.multiFrame ? frame.dataBytes : 8;
        frames.push_back(frame);
    }
    return frames;
}

const RecordLayout<BoardReceiveFrame>& boardFrameRecordLayout() {
    using F = BoardReceiveFrame;
    // Each entry gives a byte offset and a width; the fields follow one another without gaps and
    // end at byte 11. The delete flag is not among them and goes into the mask instead.
    static const RecordLayout<F> layout{kBoardFrameRecordSize,
                                        {
                                            {"data page", 0, 1, &F::dataPage},
                                            {"PGN", 1, 2, &F::pgn},
                                            {"source address", 3, 1, &F::sourceAddress},
                                            {"multi-frame", 4, 1, &F::multiFrame},
                                            {"start byte", 5, 2, &F::startByte},
                                            {"data bytes", 7, 2, &F::dataBytes},
                                            {"data offset", 9, 2, &F::dataOffset},
                                        }};
    return layout;
}

void appendDeleteMask(ImageBuffer& image, const std::vector<BoardReceiveFrame>& frames) {
    const std::size_t at = image.length();
    image.appendZeros(kBoardDeleteMaskSize);
    std::uint8_t byte = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (k % 8 == 0) byte = 0;
        if (frames[k].deleted) byte |= static_cast<std::uint8_t>(1u << (k % 8));
        // Written after every frame, so a last group of fewer than eight is stored too. Deleted
        // frames 0, 3 and 9 give the bytes 0x09 and 0x02.
        image.writeAt(at + k / 8, 1, byte);
    }
}

std::vector<std::uint32_t> sortedIdentifiers(const std::vector<BoardReceiveFrame>& frames,
                                             bool peerToPeer) {
    std::vector<std::uint32_t> identifiers;
    identifiers.reserve(frames.size());
    for (const BoardReceiveFrame& frame : frames) {
        // Peer to peer clears the source address byte, so 0x00EF0021 becomes 0x00EF0000. Equal
        // results are kept, leaving one entry per frame.
        identifiers.push_back(peerToPeer ? frame.identifier & ~0xFFu : frame.identifier);
    }
    std::sort(identifiers.begin(), identifiers.end());
    return identifiers;
}

}  // namespace weaver
