#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace weaver {

// The mapping documents name frames by their position in the frame table. This keeps, for each
// row of a frame table's grid, which stored frame it holds, across row deletions and insertions,
// so that a save can tell the mapping where each frame went.
class FrameOrigins {
public:
    FrameOrigins() = default;
    // A grid of `rowCount` rows whose first `storedFrames` rows hold the stored frames in order.
    FrameOrigins(std::size_t rowCount, std::size_t storedFrames);

    void deleteRow(std::size_t row);
    void insertRow(std::size_t row);

    // For each stored frame, its number once the grid rows `savedRows` (in order) are saved;
    // nothing for a frame that is no longer saved.
    std::vector<std::optional<std::size_t>> newNumbers(
        const std::vector<std::size_t>& savedRows) const;

    bool operator==(const FrameOrigins&) const = default;

private:
    std::size_t storedFrames_ = 0;
    std::vector<std::optional<std::size_t>> origin_;  // per grid row: the stored frame it holds
};

// A mapping document brought in line with renumbered frames.
struct RenumberedMapping {
    bool changed = false;              // the document differs from the stored one
    std::size_t removedRegisters = 0;  // rows of frames that are gone
    pugi::xml_document document;
};

// Renumbers the "Num_Frame" of every row of the mapping document at `path` by `newNumbers`
// (indexed by the stored frame number) and removes the rows of frames without a new number;
// the document is written back with `comment` after its root, as the mapping editor writes it.
// Rows whose "Num_Frame" names no stored frame are kept as they are. Nothing when the file is
// missing or cannot be read: the mapping editor reports such a file itself.
std::optional<RenumberedMapping> renumberMapping(
    const std::filesystem::path& path, const std::vector<std::optional<std::size_t>>& newNumbers,
    const std::string& comment);

}  // namespace weaver
