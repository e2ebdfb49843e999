/*
 * Works out how many data bytes a frame offers to mapping rows, and stops the compilation when a
 * row names a byte past them. The count from frameDataBytes is meant to be handed to
 * checkMappedBytes, where an empty one turns the check off.
 */
#include "configurator/compiler/mapped_bytes.h"

#include "configurator/compiler/compile_error.h"
#include "configurator/documents/document_schema.h"

namespace weaver {

namespace {
// The largest transport-protocol message: 255 packets of 7 bytes.
constexpr std::int32_t kMaxTransportBytes = 1785;
}  // namespace

std::optional<std::int32_t> frameDataBytes(bool transportProtocol, std::int32_t numBytes) {
    // A single frame offers 8 bytes whatever `numBytes` says.
    if (!transportProtocol) return 8;
    if (numBytes < 1 || numBytes > kMaxTransportBytes) return std::nullopt;
    return numBytes;
}

void checkMappedBytes(const TableRow& row, std::int32_t frame, const std::string& frameDocument,
                      std::optional<std::int32_t> dataBytes) {
    if (!dataBytes) return;
    for (const char* attribute : {register_map::HighByte, register_map::LowByte}) {
        const std::int32_t byte = row.integer(attribute);
        // A byte equal to the count is the last valid one, and 0 passes against any count. The
        // high byte is tested first, so it is the one reported when both lie beyond the frame.
        if (byte <= *dataBytes) continue;
        throw CompileError("Error in " + row.document() + ", row " +
                               std::to_string(row.rowNumber()) + ": the attribute \"" + attribute +
                               "\" names byte " + std::to_string(byte) + ", but its frame, row " +
                               std::to_string(frame + 1) + " of " + frameDocument + ", has " +
                               std::to_string(*dataBytes) + " data bytes.",
                           row.document(), row.rowNumber(), attribute);
    }
}

}  // namespace weaver
