#include "diagram/view/FullEditOps.h"

#include "diagram/editor/DiagramEditor.h"

namespace dorvik {

bool FullEditOps::Connect(Selection& sel, const CPin& first, const CPin& second)
{
    return editor::DiagramEditor(doc_, sel, messages_).Connect(first, second);
}

void FullEditOps::FinishSegmentDrag(Selection& sel)
{
    editor::DiagramEditor(doc_, sel, messages_).FinishSegmentDrag();
}

editor::PlaceResult FullEditOps::PlaceBlock(Selection& sel, int type, LogicalPoint at,
                                            const std::function<bool(CItemBase&)>& placementDialog)
{
    return editor::DiagramEditor(doc_, sel, messages_).PlaceBlock(type, at, placementDialog);
}

bool FullEditOps::PlaceComment(Selection& sel, LogicalPoint at, const std::string& text)
{
    return editor::DiagramEditor(doc_, sel, messages_).PlaceComment(at, text);
}

bool FullEditOps::EditComment(Selection& sel, int index, const std::string& text)
{
    return editor::DiagramEditor(doc_, sel, messages_).EditComment(index, text);
}

void FullEditOps::FinishMove(Selection& sel, bool moved)
{
    editor::DiagramEditor(doc_, sel, messages_).FinishMove(moved);
}

void FullEditOps::DropWireEnd(Selection& sel, int wire, int end, int pin)
{
    editor::DiagramEditor(doc_, sel, messages_).DropWireEnd(wire, end, pin);
}

editor::SplitClickResult FullEditOps::SplitToolClick(Selection& sel, int block, int wire)
{
    return editor::DiagramEditor(doc_, sel, messages_).SplitToolClick(block, wire);
}

void FullEditOps::Delete(Selection& sel)
{
    editor::DiagramEditor(doc_, sel, messages_).Delete();
}

} // namespace dorvik
