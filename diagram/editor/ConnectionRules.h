#pragma once
// The check every link the user makes passes before anything changes: a pin carries a
// bit or a value and timers, counters and comparators never mix them; high-speed inputs
// feed only the counting input of a counter in its high-speed modes; analog inputs feed
// only the value inputs of those blocks; split blocks are joined only by the split tool;
// and no loop may be closed among function blocks. None of these changes anything.
#include "diagram/model/CPin.h"
#include "diagram/model/Diagram.h"

#include <string_view>

namespace dorvik::editor {

// True when the pair may be linked. `reconnect` is 0 for a new link (either pin may be
// the output: the order is the order of the clicks) and 1 when an end of an existing
// wire moves; `endMoved` is then 1 for the wire's end (input side), 0 for its start.
// A pin whose owner names no block is refused.
bool CanConnect(const Diagram& d, const CPin& first, const CPin& second, int reconnect, int endMoved);

// True when linking the pair would feed the output of the block `target` back into it
// through function blocks and split pairs. The walk visits every block once, so a loop
// already stored in a file ends it (a revisit finds no new loop).
bool CreatesLoop(const Diagram& d, const CPin& first, const CPin& second, std::string_view target);

// True when bit and value pins match at a timer, counter or comparator.
bool CheckPinKinds(const CPin& first, const CPin& second, int type1, int type2, int mode1, int mode2,
                   int reconnect, int endMoved);

// The two classifications of value pins: IsValuePin counts only unconnected value
// inputs, IsValuePinEx any, with the comparator's value inputs "3" and "4" (modes 3, 4)
// or "4" alone (other modes).
bool IsValuePin(const CPin& pin, int type, int mode);
bool IsValuePinEx(const CPin& pin, int type, int mode);

} // namespace dorvik::editor
