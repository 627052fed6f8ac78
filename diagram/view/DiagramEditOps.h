#pragma once
// The editing operations the mouse handling of the view calls. The editing layer
// provides the full ones (connection rules, linking, split blocks, moving with wire
// routes, deletion); BasicEditOps does what the diagram object itself supports.
#include "diagram/model/CPin.h"

#include <string>
#include <vector>
#include <string_view>

namespace dorvik {

class CMirelPCDoc;

// The selection as index lists, in selection order (the objects' flags mirror them).
struct Selection {
    std::vector<int> blocks;
    std::vector<int> comments;
    std::vector<int> wires;
    bool hasSelection = false;

    bool Empty() const { return blocks.empty() && comments.empty() && wires.empty(); }
};

class DiagramEditOps {
public:
    virtual ~DiagramEditOps() = default;
    // Whether a link from one pin to the other is allowed.
    virtual bool CanConnect(const CPin& first, const CPin& second) = 0;
    // Links the two pins when allowed (direct: without asking CanConnect); true when a
    // link was made.
    virtual bool ConnectPins(const CPin& first, const CPin& second, bool direct) = 0;
    // Links output pin `from` to input pin `to` (link-table indices) without checks.
    virtual void AddLink(int from, int to) = 0;
    // Moves the pins of block `index` by (dx, dy) and reshapes the wires on them; the
    // block's own position is set by the caller.
    virtual void MoveBlock(int dx, int dy, int index, bool withSelection) = 0;
    // Moves end `end` (0 source, 1 target) of wire `wire` to pin `pinIndex` when allowed.
    virtual void ReconnectWireEnd(int wire, int end, int pinIndex, bool direct) = 0;
    // Cuts wire `wire` into a split pair.
    virtual void SplitWire(int wire, int x, int y) = 0;
    // Removes what is selected with what hangs on it; the selection is emptied.
    virtual void DeleteSelection(Selection& selection) = 0;
    // The prefix followed by the smallest number no block's label uses ("01".."99", 100...).
    virtual std::string NextFreeLabel(std::string_view prefix) = 0;
    // The function blocks (types 16 to 31) of the diagram.
    virtual int CountFunctionBlocks() = 0;
};

} // namespace dorvik
