#pragma once
// Small lookups the editing operations share: blocks and pins by label, id and number,
// the mode word of a block, and the labels of split pairs.
#include "diagram/model/CItemList.h"
#include "diagram/model/CPin.h"
#include "diagram/model/CWire.h"
#include "diagram/model/Diagram.h"

#include <optional>
#include <string>
#include <string_view>

namespace dorvik::editor {

// The mode that fixes a block's pins: the timer's, counter's and comparator's mode
// word, the half of a split block (0 first, 1 second); 0 for every other type.
int BlockMode(const CItemBase& block);

// A label of a split block begins with "1".
bool IsSplitLabel(std::string_view label);
// The label of the other half of a split pair: even labels pair with label - 1, odd
// ones with label + 1. Nothing for a label that is not a decimal number.
std::optional<std::string> PartnerLabel(std::string_view label);
// A pin number text as an integer; nothing for a text that is not a plain number.
std::optional<int> PinNumberValue(std::string_view text);

// The resource numbers a new timer, counter, clock or comparator takes from the
// diagram's name pool (a two-time timer two timers; 0 where the pool has none left),
// and a high-speed counter counted. Placing, pasting and cloning a block number it so.
void TakeBlockNumbers(Diagram& d, CItemBase& block);

// The first block with this label; null when none.
CItemBase* FindBlock(CItemList& blocks, std::string_view label);
const CItemBase* FindBlock(const CItemList& blocks, std::string_view label);

// The index of the first (or last) pin with this id; -1 when none.
int FirstPinIndexById(const CPinList& pins, int id);
int LastPinIndexById(const CPinList& pins, int id);
CPin* FirstPinById(CPinList& pins, int id);

// The index of the first pin of a block with this number text and direction; -1 none.
int FindBlockPin(const CPinList& pins, std::string_view label, std::string_view number, int direction);

} // namespace dorvik::editor
