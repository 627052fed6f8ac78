#pragma once
// Whole-diagram passes over the links: whether every block is wired well enough to run,
// the wires made to agree with the links held by the input pins, and the automatic
// addresses of data-link blocks.
#include "diagram/model/Diagram.h"

namespace dorvik::editor {

// True when every block is wired to run: required inputs of high-speed counters and
// comparators linked, every input, constant and function block feeding something, every
// sink block fed. An empty diagram passes.
bool CheckAllLinked(const Diagram& d);

// Removes the wires whose link is gone (their start pin losing the fan-out) and makes a
// wire for every link that has none. A second run changes nothing. True when a wire was
// removed or made.
bool SyncWiresWithLinks(Diagram& d);

// Data-link blocks that take their group from the station number get group n mod 8 and
// first bit (n mod 8) x 8 + 1.
void SetLinkBlockAddresses(Diagram& d, int station);

} // namespace dorvik::editor
