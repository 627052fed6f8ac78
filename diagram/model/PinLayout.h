#pragma once
// Which pins each block type has in each mode, how they are numbered and where they sit
// relative to the block's top-left corner. Timers, counters and comparators take their
// pins from their mode; for a split block the mode tells the two halves of a pair apart
// (SplitFirst: the half with the input, SplitSecond: the half with the output).
#include "diagram/model/CItemBase.h"
#include "diagram/model/CPin.h"
#include "diagram/model/DiagramGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace dorvik {

inline constexpr int SplitFirst = 0;
inline constexpr int SplitSecond = 1;

// One pin of a layout: its direction and number text.
struct PinSpec {
    int direction = PinInput;
    std::string number;
    friend bool operator==(const PinSpec&, const PinSpec&) = default;
};

// The pin count of a type in a mode; nothing for an unknown type or a mode the type
// does not have (modes matter for timers 0..6, counters 0..7, comparators 0..4 and
// split blocks; other types ignore the mode).
std::optional<int> PinCountOf(int type, int mode);

// The pins a placed block gets, in creation order: outputs first, then inputs from "1"
// (the inputs only for types 10 to 13). Nothing for an unknown type or mode.
std::optional<std::vector<PinSpec>> PinsOfType(int type, int mode);

// The position of a pin of a block at (x, y) with the given pin count; nothing when
// the type, mode or pin number is not one the type has. Damaged number texts from a
// file thus give nothing rather than a position far off the block.
std::optional<LogicalPoint> PinPosition(int type, int mode, int pinCount, const PinSpec& pin,
                                        LogicalPoint block);

// Appends the pins of a newly placed block: ids from the list's highest id + 1,
// owner label the block's label, unconnected, at their positions. False (and nothing
// appended) for an unknown type or mode.
bool MakeBlockPins(const CItemBase& block, int mode, CPinList& pins);

// Puts every pin of the block (by owner label) at the position of its number for the
// block's type, mode and pin count; numbers, links and ids stay. Pins whose number the
// type does not have are left where they are. Returns how many pins were left so.
int LayoutBlockPins(const CItemBase& block, int mode, CPinList& pins);

} // namespace dorvik
