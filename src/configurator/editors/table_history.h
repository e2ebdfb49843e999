#pragma once

#include <utility>
#include <vector>

#include "configurator/editors/frame_renumbering.h"
#include "configurator/editors/table_document.h"

namespace weaver {

// What undo and redo restore of a table grid: its cells and which stored frame each row holds.
struct TableState {
    TableContent content;
    FrameOrigins origins;
    bool operator==(const TableState&) const = default;
};

// The undo and redo history of a table grid while its window is open: each recorded change is
// one step, whether one cell, a pasted block or a deleted row.
class TableHistory {
public:
    explicit TableHistory(TableState start) : recorded_(std::move(start)) {}

    // Starts a new history from `start` (a new showing).
    void reset(TableState start) {
        undo_.clear();
        redo_.clear();
        recorded_ = std::move(start);
    }
    // Records `now` as one step when it differs from the last recorded state.
    void record(TableState now) {
        if (now == recorded_) return;
        undo_.push_back(std::exchange(recorded_, std::move(now)));
        redo_.clear();
    }
    // The state to show after an undo or redo; nothing when there is no step to take.
    const TableState* undo() { return step(undo_, redo_); }
    const TableState* redo() { return step(redo_, undo_); }

private:
    const TableState* step(std::vector<TableState>& from, std::vector<TableState>& to) {
        if (from.empty()) return nullptr;
        to.push_back(std::exchange(recorded_, std::move(from.back())));
        from.pop_back();
        return &recorded_;
    }

    TableState recorded_;
    std::vector<TableState> undo_;
    std::vector<TableState> redo_;
};

}  // namespace weaver
