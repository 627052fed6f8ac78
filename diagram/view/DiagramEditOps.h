#pragma once
// The editing operations the mouse handling of the view calls. Each completes a user's
// action (a placement, a comment's text, a connection, a drop, the end of a drag, a
// split press, a deletion) and records that action's undo step and marks the document
// modified itself. FullEditOps binds them to the
// editing layer.
#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/Selection.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/CPin.h"

#include <functional>
#include <string>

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
    // The end of a drag of the selection (editor::SelectionDrag): a step when something
    // moved.
    virtual void FinishMove(Selection& sel, bool moved) = 0;
    // The end of a drag of a wire's middle segment (editor::SegmentDrag): a step.
    virtual void FinishSegmentDrag(Selection& sel) = 0;
    // A new block of `type` at diagram point `at`, the placement dialog asked where the
    // type has one; a step when placed.
    virtual editor::PlaceResult PlaceBlock(Selection& sel, int type, LogicalPoint at,
                                           const std::function<bool(CItemBase&)>& placementDialog) = 0;
    // A new comment (nothing for an empty text), a comment's new text (nothing when the
    // same): a step when done.
    virtual bool PlaceComment(Selection& sel, LogicalPoint at, const std::string& text) = 0;
    virtual bool EditComment(Selection& sel, int index, const std::string& text) = 0;
    // A dragged wire end released on the pin at link-table index `pin`: the end moves
    // there when the rules allow it; a step either way.
    virtual void DropWireEnd(Selection& sel, int wire, int end, int pin) = 0;
    // The split tool's press on block `block` or else wire `wire` (-1: none): splits the
    // wire or re-joins the pair; a step when it did either.
    virtual editor::SplitClickResult SplitToolClick(Selection& sel, int block, int wire) = 0;
    // Removes what is selected with what hangs on it; the selection is emptied. A step,
    // also for an empty selection.
    virtual void Delete(Selection& sel) = 0;
};

} // namespace dorvik
