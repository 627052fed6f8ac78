#pragma once
// The panel's lookups of a diagram's numbered blocks: the timer, counter, comparator or
// clock switch that a text-display field or a preset reference names by kind and number.
#include "diagram/model/Diagram.h"

namespace dorvik {

class CItemBase;

// A block found by kind and number; `second` when a paired timer (mode 6) answered to its
// second number.
template <typename Block>
struct NumberedBlock {
    Block* block = nullptr;
    bool second = false;
    explicit operator bool() const { return block != nullptr; }
};

// The first block of the list (in list order) of kind 'T' (timer: its first number, or
// the second of a paired timer), 'C' (counter), 'G' (comparator) or 'R' (clock switch)
// with number n; none for another kind.
NumberedBlock<CItemBase> FindNumberedBlock(Diagram& diagram, char kind, int n);
NumberedBlock<const CItemBase> FindNumberedBlock(const Diagram& diagram, char kind, int n);

} // namespace dorvik
