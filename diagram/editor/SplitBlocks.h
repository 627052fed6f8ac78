#pragma once
// Split pairs: a long wire cut into two small connector blocks. The first block
// (label "1" and an odd number) ends the wire from the source and its comment names the
// target ("B03/2"); the second (the next number) feeds the target and its comment names
// the source. Nothing joins the two halves; these operations make, re-join and remove
// pairs whole. None records an undo step.
#include "diagram/editor/Selection.h"
#include "diagram/model/Diagram.h"

#include <string>
#include <string_view>

namespace dorvik::editor {

// The prefix followed by the smallest number (two digits at least) that no block has
// as its label: "B01", "B10", "High100".
std::string NextFreeLabel(const Diagram& d, std::string_view prefix);

// The first label of a new split pair: the smallest odd number that no block has as its
// label, whose next number (the second label) no block has either, and where both begin
// with "1": 101, 103 ... 197, then 1001 ... 1997, 10001 ... So the partner of an odd
// label is always the next number and of an even one the number before.
std::string NextFreeSplitLabel(const Diagram& d);

// Replaces wire `wire` by a split pair: the first block beside the source pin (stacked
// downward by 48 per pair the source already feeds), the second beside the target pin.
// False (nothing changed) when the wire or one of its pins is missing.
bool SplitWire(Diagram& d, int wire);

// Adds to the block selection the split blocks that must go with it: the pairs at the
// ends of selected wires, the partners of selected split blocks and the pairs wired to
// selected blocks. Returns the number of selected blocks.
int SelectSplitBlocksOfWires(Diagram& d, Selection& sel);

// For a split label: removes that block with its pins, its partner with its pins and the
// wire at the partner's side (unlinking it). Anything else: nothing. Block indices held
// elsewhere must be resolved again afterwards.
void DeleteSplitPair(Diagram& d, std::string_view label);

// Removes every pair whose second block feeds nothing; true when one was removed.
bool RemoveUnusedSplitBlocks(Diagram& d);

// What a press of the split tool found.
enum class SplitClickResult {
    Nothing,      // no split block or wire under the point; nothing changed
    Split,        // the wire was split
    Joined,       // the pair was re-joined into one wire
    PairBroken,   // a split block whose pair is incomplete; only the selection changed
    WireBroken,   // a wire whose blocks are missing
    SourceBroken, // a wire leaving a second block whose pair is incomplete
    TargetBroken, // a wire entering a first block whose pair is incomplete
};
// The literal message the view shows for a broken pair; empty for the other results.
std::string_view SplitClickMessage(SplitClickResult result);

// The split tool's press on block `block` (index, -1 none) or else wire `wire`: a split
// block, the wire leaving a second block or the wire entering a first block re-joins the
// pair (it is deleted and the source pin linked straight to the target pin); any other
// wire is split. The selection is cleared first. No undo step (the editor records it).
SplitClickResult SplitClick(Diagram& d, Selection& sel, int block, int wire);

} // namespace dorvik::editor
