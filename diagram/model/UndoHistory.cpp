#include "diagram/model/UndoHistory.h"

namespace dorvik {

UndoHistory::UndoHistory()
{
    entries_.emplace_back();
}

void UndoHistory::Reset(const Diagram& diagram)
{
    entries_.clear();
    entries_.push_back(diagram.TakeSnapshot());
    current_ = 0;
}

void UndoHistory::Push(const Diagram& diagram)
{
    entries_.resize(current_ + 1);
    entries_.push_back(diagram.TakeSnapshot());
    ++current_;
    if (entries_.size() > MaxUndoSteps + 1) {
        entries_.pop_front();
        --current_;
    }
}

bool UndoHistory::Undo(Diagram& diagram)
{
    if (!CanUndo()) return false;
    --current_;
    diagram.Restore(entries_[current_]);
    return true;
}

bool UndoHistory::Redo(Diagram& diagram)
{
    if (!CanRedo()) return false;
    ++current_;
    diagram.Restore(entries_[current_]);
    return true;
}

} // namespace dorvik
