#pragma once
// The undo history of a diagram: whole-diagram snapshots, entry 0 the oldest kept, one
// entry more after every completed edit. Undo and redo move through the entries and
// restore the diagram from the one they reach; a new edit after undos drops the entries
// that could have been redone. The history keeps the MaxUndoSteps most recent edits:
// a snapshot of the largest diagram a model holds takes about 170 KB, so an unbounded
// history grew by tens of megabytes in an afternoon of editing. When an edit goes past
// the bound the oldest snapshot is dropped and the one after it becomes entry 0, the
// furthest Undo can reach.
#include "diagram/model/Diagram.h"

#include <cstddef>
#include <deque>

namespace dorvik {

// Edits that can be undone one after the other (the history holds one snapshot more:
// the state before the oldest of them). About 5.5 MB at the largest diagram.
inline constexpr std::size_t MaxUndoSteps = 32;

class UndoHistory {
public:
    // One entry of the empty diagram.
    UndoHistory();

    // The diagram as its only entry.
    void Reset(const Diagram& diagram);
    // Records the diagram as the new current entry and drops the redo tail, and the
    // oldest entry when more than MaxUndoSteps edits would be kept.
    void Push(const Diagram& diagram);
    // Restore the previous or next entry into the diagram; false (nothing changed) at
    // either end of the history.
    bool Undo(Diagram& diagram);
    bool Redo(Diagram& diagram);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ < Last(); }
    std::size_t Current() const { return current_; }
    std::size_t Last() const { return entries_.size() - 1; }
    const DiagramSnapshot& Entry(std::size_t index) const { return entries_.at(index); }

private:
    std::deque<DiagramSnapshot> entries_;
    std::size_t current_ = 0;
};

} // namespace dorvik
