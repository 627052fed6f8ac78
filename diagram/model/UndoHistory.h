#pragma once
// The undo history of a diagram: whole-diagram snapshots, entry 0 the diagram as it was
// created or read, one entry more after every completed edit. Undo and redo move through
// the entries and restore the diagram from the one they reach; a new edit after undos
// drops the entries that could have been redone. There is no depth limit.
#include "diagram/model/Diagram.h"

#include <cstddef>
#include <vector>

namespace dorvik {

class UndoHistory {
public:
    // One entry of the empty diagram.
    UndoHistory();

    // Entry 0 becomes the diagram as it now stands; the indices stay.
    void ReplaceFirst(const Diagram& diagram);
    // The diagram as its only entry.
    void Reset(const Diagram& diagram);
    // Records the diagram as the new current entry and drops the redo tail.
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
    // The wires of the newest entry drop the live state they were recorded with (state
    // 0), so that stepping back to it never shows a finished run's wire states.
    void ClearNewestWireStates();

private:
    std::vector<DiagramSnapshot> entries_;
    std::size_t current_ = 0;
};

} // namespace dorvik
