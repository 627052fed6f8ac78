/*
 * Passes each editing action of the view on to the editing layer. Every method has edit() build a
 * temporary DiagramEditor from the document, messages and measure held here and the caller's
 * selection, makes one call on it and returns its result, if any. No editor outlives its call.
 */
#include "diagram/view/FullEditOps.h"

#include "diagram/editor/DiagramEditor.h"

namespace dorvik {

bool FullEditOps::Connect(Selection& sel, const CPin& first, const CPin& second)
{
    return edit(sel).Connect(first, second);
}

void FullEditOps::FinishSegmentDrag(Selection& sel)
{
    edit(sel).FinishSegmentDrag();
}

editor::PlaceResult FullEditOps::PlaceBlock(Selection& sel, int type, LogicalPoint at,
                                            const std::function<bool(CItemBase&)>& placementDialog)
{
    return edit(sel).PlaceBlock(type, at, placementDialog);
}

bool FullEditOps::PlaceComment(Selection& sel, LogicalPoint at, const std::string& text)
{
    return edit(sel).PlaceComment(at, text);
}

bool FullEditOps::EditComment(Selection& sel, int index, const std::string& text)
{
    return edit(sel).EditComment(index, text);
}

void FullEditOps::FinishMove(Selection& sel, bool moved)
{
    edit(sel).FinishMove(moved);
}

// `wire` and `end` go through unchecked; a wire-end drag counts end 0 as the start, 1 as the end.
void FullEditOps::DropWireEnd(Selection& sel, int wire, int end, int pin)
{
    edit(sel).DropWireEnd(wire, end, pin);
}

editor::SplitClickResult FullEditOps::SplitToolClick(Selection& sel, int block, int wire)
{
    return edit(sel).SplitToolClick(block, wire);
}

void FullEditOps::Delete(Selection& sel)
{
    edit(sel).Delete();
}

} // namespace dorvik
