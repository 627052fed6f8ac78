#include "diagram/view/FullEditOps.h"

#include "diagram/editor/DiagramEditor.h"

namespace dorvik {

bool FullEditOps::Connect(Selection& sel, const CPin& first, const CPin& second)
{
    return editor::DiagramEditor(doc_, sel, messages_).Connect(first, second);
}

void FullEditOps::MoveBlock(int dx, int dy, int index, bool withSelection)
{
    editor::MoveBlock(doc_.m_diagram, dx, dy, index, withSelection);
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

std::string FullEditOps::NextFreeLabel(std::string_view prefix)
{
    return editor::NextFreeLabel(doc_.m_diagram, prefix);
}

int FullEditOps::CountFunctionBlocks()
{
    return editor::CountFunctionBlocks(doc_.m_diagram);
}

} // namespace dorvik
