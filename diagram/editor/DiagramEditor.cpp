#include "diagram/editor/DiagramEditor.h"

#include "diagram/editor/LinkChecks.h"
#include "diagram/editor/Linking.h"

namespace dorvik::editor {

void DiagramEditor::Record()
{
    doc_.PushUndo();
    doc_.m_bModified = true;
}

bool DiagramEditor::Connect(const CPin& first, const CPin& second)
{
    const bool linked = ConnectPins(diagram(), first, second, false);
    Record();
    return linked;
}

void DiagramEditor::DropWireEnd(int wire, int end, int pin)
{
    if (pin < 0) return;
    ReconnectWireEnd(diagram(), wire, end, pin, false);
    Record();
}

void DiagramEditor::FinishMove(bool moved)
{
    if (moved) Record();
}

SplitClickResult DiagramEditor::SplitToolClick(int block, int wire)
{
    const SplitClickResult result = SplitClick(diagram(), sel_, block, wire);
    if (result == SplitClickResult::Split || result == SplitClickResult::Joined) Record();
    return result;
}

bool DiagramEditor::AutoArrange()
{
    if (!editor::AutoArrange(diagram(), messages_)) return false;
    ClearSelection(diagram(), sel_);
    Record();
    AdjustMultiInputWires(diagram());
    return true;
}

void DiagramEditor::Delete()
{
    DeleteSelection(diagram(), sel_);
    Record();
}

void DiagramEditor::SelectAll()
{
    editor::SelectAll(diagram(), sel_);
}

void DiagramEditor::DeleteAllTextLabels()
{
    editor::DeleteAllTextLabels(diagram(), sel_);
    Record();
}

bool DiagramEditor::Align(AlignEdge edge)
{
    if (!editor::Align(diagram(), sel_, edge)) return false;
    Record();
    return true;
}

void DiagramEditor::Copy(DiagramClipboard& clip)
{
    clip.Copy(diagram(), sel_, true);
}

void DiagramEditor::Cut(DiagramClipboard& clip)
{
    clip.Copy(diagram(), sel_, false);
    DeleteSelection(diagram(), sel_);
    Record();
}

PasteResult DiagramEditor::Paste(DiagramClipboard& clip)
{
    clip.Offset(50, 50);
    const bool highSpeed = (doc_.m_nModelCode & 8) == 0;
    const PasteResult result = PasteClipboard(diagram(), sel_, clip, true, highSpeed, messages_);
    if (result == PasteResult::Pasted) Record();
    return result;
}

PasteResult DiagramEditor::PasteAtPoint(DiagramClipboard& clip, LogicalPoint at)
{
    const auto corner = clip.TopLeft();
    if (!corner) return PasteResult::Nothing;
    clip.Offset(at.x - corner->x, at.y - corner->y);
    const bool highSpeed = (doc_.m_nModelCode & 8) == 0;
    const PasteResult result = PasteClipboard(diagram(), sel_, clip, false, highSpeed, messages_);
    if (result == PasteResult::Pasted) Record();
    return result;
}

void DiagramEditor::ReturnFromPanel()
{
    RemoveUnusedSplitBlocks(diagram());
    SyncWiresWithLinks(diagram());
    ResolveSelection(diagram(), sel_);
}

bool DiagramEditor::ChangeMode(CItemBase& block, int mode)
{
    const bool changed = ChangeBlockMode(diagram(), block, mode);
    ResolveSelection(diagram(), sel_);
    return changed;
}

void DiagramEditor::Rename(const std::string& oldLabel, const std::string& newLabel)
{
    RenameBlockReferences(diagram(), oldLabel, newLabel);
}

} // namespace dorvik::editor
