#pragma once
// Links between blocks. A link is kept twice: in its input pin (connected, the driver's
// label and pin id) and as a wire from the output pin to the input pin; the output pin
// counts its wires in its fan-out. These operations keep the three in step. None of
// them records an undo step or marks the document modified: their callers do.
#include "diagram/model/CPin.h"
#include "diagram/model/Diagram.h"

#include <string>
#include <string_view>

namespace dorvik::editor {

// Links two pins found by their ids. Checked (`direct` false): the pair must pass
// CanConnect in the given (click) order; the output is whichever pin is one. Direct: no
// check, the first pin is the output. True when a wire was added.
bool ConnectPins(Diagram& d, const CPin& first, const CPin& second, bool direct);
// Links the output pin at index `output` to the input pin at index `input` unchecked.
bool AddLink(Diagram& d, int output, int input);

// Moves one end of wire `wire` (end 0 the start, 1 the end) to the pin at index `pin`.
// Checked with CanConnect unless `direct` (which moves only the end, for splitting, and
// leaves the new pin's connected flag to the caller). True when the wire moved.
bool ReconnectWireEnd(Diagram& d, int wire, int end, int pin, bool direct);

// True when an input of the block numbered n has a driver.
bool IsInputLinked(const Diagram& d, std::string_view label, int n);
// The relay's operand code of the value feeding input n of a block: "A" and the analog
// input's number, "T" or "C" and the timer's or counter's number as one hexadecimal
// digit (the relay frame has one position for it), or " " when the input is not fed by
// a value (a value fed through a split pair gives " ").
std::string GetValueSourceCode(const Diagram& d, const CItemBase& block, int n);
// True when output n of the block feeds a wire (for n other than 0: and the block
// feeds none of its own inputs).
bool IsOutputUsed(const Diagram& d, std::string_view label, int n);

// Unlinking and pin changes (a mode change of a timer, counter or comparator, the
// panel editing). Pin numbers are the decimal texts of n.
void UnlinkFirstInput(Diagram& d, std::string_view label);
// Removes the first wire of pin n (direction PinInput or PinOutput) of the block and
// the split pair at its other end, then brings wires and links in step.
void UnlinkInput(Diagram& d, const CItemBase& block, int n, int direction);
// Adds (add true) or removes one pin and lays out the block's pins of that direction.
// A removed pin's wires are not touched: callers unlink first.
void AddPin(Diagram& d, const CItemBase& block, int n, bool add, int direction);
// The block's first input numbered `from` is numbered `to`; its link and place stay.
void RenumberPin(Diagram& d, const CItemBase& block, int from, int to);

// A mode change of a timer, counter or comparator: the block takes the new mode and its
// pin count first, then its pins are unlinked, added, removed and renumbered as the new
// mode has them and all are laid out for it. Unlinking can remove split pairs, so block
// indices held elsewhere (the selection) must be resolved again afterwards. False
// (nothing changed) for another type or a mode the type does not have.
bool ChangeBlockMode(Diagram& d, CItemBase& block, int mode);

} // namespace dorvik::editor
