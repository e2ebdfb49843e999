#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "configurator/compiler/project_document.h"

namespace weaver {

// The data bytes a mapping row may name in a frame: 8 for a single frame, "NumBytes" for a
// transport-protocol frame whose count is valid (1 to 1785). Nothing for a transport-protocol
// frame with any other count: its mapping rows are compiled unchecked.
std::optional<std::int32_t> frameDataBytes(bool transportProtocol, std::int32_t numBytes);

// Stops the compilation, naming the document and the row, when the mapping row's high or low
// byte (1-based; 0 = none) lies beyond the `dataBytes` of its frame, row `frame` + 1 of
// `frameDocument`.
void checkMappedBytes(const TableRow& row, std::int32_t frame, const std::string& frameDocument,
                      std::optional<std::int32_t> dataBytes);

}  // namespace weaver
