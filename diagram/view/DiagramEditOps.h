#pragma once
// The editing operations the mouse handling of the view calls. An operation that
// completes a user's action (a connection, a drop, the end of a drag, a split press, a
// deletion) records that action's undo step and marks the document modified itself;
// the others are parts of an action and record nothing. FullEditOps binds them to the
// editing layer.
#include "diagram/editor/Selection.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/CPin.h"

#include <string>
#include <string_view>

namespace dorvik {

class CMirelPCDoc;

// The selection of a view: the editing layer's index lists, in selection order (the
// objects' flags mirror them).
using editor::Selection;

class DiagramEditOps {
public:
    virtual ~DiagramEditOps() = default;
    // The connect tool's second press: links the two pins (in click order) when the
    // rules allow it. One step whatever the outcome; true when a link was made.
    virtual bool Connect(Selection& sel, const CPin& first, const CPin& second) = 0;
    // Part of a drag: moves the pins of block `index` by (dx, dy) and reshapes the wires
    // on them; the block's own position is set by the caller.
    virtual void MoveBlock(int dx, int dy, int index, bool withSelection) = 0;
    // The end of a drag of the selection: a step when something moved.
    virtual void FinishMove(Selection& sel, bool moved) = 0;
    // A dragged wire end released on the pin at link-table index `pin`: the end moves
    // there when the rules allow it; a step either way.
    virtual void DropWireEnd(Selection& sel, int wire, int end, int pin) = 0;
    // The split tool's press on block `block` or else wire `wire` (-1: none): splits the
    // wire or re-joins the pair; a step when it did either.
    virtual editor::SplitClickResult SplitToolClick(Selection& sel, int block, int wire) = 0;
    // Removes what is selected with what hangs on it; the selection is emptied. A step,
    // also for an empty selection.
    virtual void Delete(Selection& sel) = 0;
    // The prefix followed by the smallest number no block's label uses ("01".."99", 100...).
    virtual std::string NextFreeLabel(std::string_view prefix) = 0;
    // The function blocks (types 16 to 31) of the diagram.
    virtual int CountFunctionBlocks() = 0;
};

} // namespace dorvik
