/*
 * Turns the plain CAN frame rows of one direction's project document into a fixed block of 256
 * slots in the image. Each row becomes a CanFrameSlot, and one layout table places the slot's
 * fields, so that writing and describing agree on the offsets. The rows are read and converted in
 * full before the first slot is written, so a bad number leaves the image untouched.
 */
#include "configurator/compiler/can_frame_slots.h"

#include <array>
#include <vector>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/project_document.h"

namespace weaver {

namespace {

// Member pointers in byte order, so that data byte k is reached as entry k - 1 instead of through
// eight separate cases.
constexpr std::array<std::uint32_t CanFrameSlot::*, 8> kDataBytes = {
    &CanFrameSlot::byte1, &CanFrameSlot::byte2, &CanFrameSlot::byte3, &CanFrameSlot::byte4,
    &CanFrameSlot::byte5, &CanFrameSlot::byte6, &CanFrameSlot::byte7, &CanFrameSlot::byte8};

CanFrameSlot slotOf(const TableRow& row, CanDirection direction) {
    using namespace can_frame;
    CanFrameSlot slot;
    slot.identifier = word(row.integer(CobId));
    if (row.reads(Type, KeywordRule::Exact, Extended)) slot.identifier |= kCanExtendedIdentifier;
    const std::int32_t dimension = row.integer(Dimension);
    // The loop below tests the number as read, not this stored field. With a dimension of 3 it
    // fills byte1 to byte3 and leaves byte4 to byte8 at 0xFFFF; zero or a negative number leaves
    // all eight unused.
    slot.dimension = low8(dimension);
    // Bytes past the dimension are never read: the editor leaves any text there.
    for (std::int32_t k = 1; k <= 8 && k <= dimension; ++k) {
        slot.*kDataBytes[static_cast<std::size_t>(k - 1)] = low16(row.integer(Bytes[k - 1]));
    }
    if (direction == CanDirection::Receive) {
        slot.timeOut = word(row.integer(TimeOut));
    } else {
        // Unlike the receive time-out, a missing cycle time counts as 0 and does not stop the
        // compilation.
        slot.cycleTime = word(row.integerOr(TimeMs, 0));
        if (row.reads(DataChange, KeywordRule::UpperCase, kTicked)) {
            slot.flags |= kCanSendOnDataChange;
        }
        if (row.reads(Time, KeywordRule::UpperCase, kTicked)) slot.flags |= kCanSendCyclically;
    }
    return slot;
}

}  // namespace

const RecordLayout<CanFrameSlot>& canFrameSlotLayout() {
    using S = CanFrameSlot;
    // Offsets 12 and 15 belong to no field.
    static const RecordLayout<S> layout{kCanSlotSize,
                                        {
                                            {"id", 0, 4, &S::identifier, showHex},
                                            {"time", 4, 4, &S::cycleTime},
                                            {"time-out", 8, 4, &S::timeOut},
                                            {"flags", 13, 1, &S::flags},
                                            {"dimension", 14, 1, &S::dimension},
                                            {"byte1", 16, 2, &S::byte1},
                                            {"byte2", 18, 2, &S::byte2},
                                            {"byte3", 20, 2, &S::byte3},
                                            {"byte4", 22, 2, &S::byte4},
                                            {"byte5", 24, 2, &S::byte5},
                                            {"byte6", 26, 2, &S::byte6},
                                            {"byte7", 28, 2, &S::byte7},
                                            {"byte8", 30, 2, &S::byte8},
                                        }};
    return layout;
}

std::uint32_t writeCanFrameSlots(ImageBuffer& image, std::size_t at,
                                 const std::filesystem::path& projectDir, CanDirection direction) {
    const ProjectDocument document(projectDir, direction == CanDirection::Receive
                                                   ? DocumentId::CanDefineReceive
                                                   : DocumentId::CanDefineTransmit);
    std::vector<CanFrameSlot> slots;
    if (document.exists()) {
        const std::vector<TableRow> rows = document.rows();
        requireAtMostRows(document, rows.size(), kCanSlotsPerDirection);
        for (const TableRow& row : rows) slots.push_back(slotOf(row, direction));
    }
    // The count is taken before the padding below; afterwards the size is 256 for any document.
    const std::uint32_t count = static_cast<std::uint32_t>(slots.size());
    slots.resize(kCanSlotsPerDirection);
    // Slot n starts n × 32 bytes after `at`, so slot 3 lies at `at` + 96.
    for (std::size_t n = 0; n < slots.size(); ++n) {
        canFrameSlotLayout().writeAt(image, at + n * kCanSlotSize, slots[n]);
    }
    return count;
}

}  // namespace weaver
