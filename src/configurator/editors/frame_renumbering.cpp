/*
 * Keeps a table that tells which stored frame each grid row holds, then uses it to renumber the
 * mapping document. Deleting and inserting rows shift that table and keep its length; newNumbers
 * turns it round into a table from stored frame to saved position, which renumberMapping applies
 * row by row.
 */
#include "configurator/editors/frame_renumbering.h"

#include "common/integer_text.h"
#include "common/xml_document.h"

namespace weaver {

FrameOrigins::FrameOrigins(std::size_t rowCount, std::size_t storedFrames)
    : storedFrames_(storedFrames), origin_(rowCount) {
    // Rows past the stored frames stay empty: five rows with three frames give 0, 1, 2, none,
    // none.
    for (std::size_t r = 0; r < rowCount && r < storedFrames; ++r) origin_[r] = r;
}

void FrameOrigins::deleteRow(std::size_t row) {
    if (row >= origin_.size()) return;
    origin_.erase(origin_.begin() + static_cast<std::ptrdiff_t>(row));
    origin_.emplace_back();
}

void FrameOrigins::insertRow(std::size_t row) {
    if (row >= origin_.size()) return;
    origin_.insert(origin_.begin() + static_cast<std::ptrdiff_t>(row), std::nullopt);
    // The last row drops off the grid, and a frame it held then gets no new number.
    origin_.pop_back();
}

std::vector<std::optional<std::size_t>> FrameOrigins::newNumbers(
    const std::vector<std::size_t>& savedRows) const {
    std::vector<std::optional<std::size_t>> numbers(storedFrames_);
    for (std::size_t position = 0; position < savedRows.size(); ++position) {
        const std::size_t row = savedRows[position];
        // With origins 0, 2, none and saved rows 0 and 1, frame 0 stays 0, frame 1 gets nothing
        // and frame 2 becomes 1.
        if (row < origin_.size() && origin_[row]) numbers[*origin_[row]] = position;
    }
    return numbers;
}

std::optional<RenumberedMapping> renumberMapping(
    const std::filesystem::path& path, const std::vector<std::optional<std::size_t>>& newNumbers,
    const std::string& comment) {
    LoadedXml loaded = loadXmlFile(path);
    if (!loaded.ok()) return std::nullopt;
    RenumberedMapping result;
    for (pugi::xml_node row : documentRows(loaded.document)) {
        pugi::xml_attribute frame = row.attribute("Num_Frame");
        const std::int32_t stored = frame ? IntegerTextOr(frame.value(), -1) : -1;
        if (stored < 0 || static_cast<std::size_t>(stored) >= newNumbers.size()) continue;
        const std::optional<std::size_t> number = newNumbers[static_cast<std::size_t>(stored)];
        if (!number) {
            row.parent().remove_child(row);
            ++result.removedRegisters;
            result.changed = true;
        } else if (*number != static_cast<std::size_t>(stored)) {
            // Taken from the number stored in this row, so swapped frames do not chain.
            frame.set_value(std::to_string(*number).c_str());
            result.changed = true;
        }
    }
    result.document.reset(loaded.document);
    // Adding the comment leaves `changed` as it was.
    if (const pugi::xml_node root = documentRoot(result.document)) {
        result.document.insert_child_after(pugi::node_comment, root).set_value(comment.c_str());
    }
    return result;
}

}  // namespace weaver
