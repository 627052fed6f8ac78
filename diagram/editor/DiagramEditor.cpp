/*
 * Turns user commands on one diagram into finished edits. Most members hand the change to a free
 * function on the diagram and selection, settle what depends on the result, such as comment sizes
 * and positions, and then call Record. Steps that belong to a larger action, such as
 * ReturnFromPanel, ChangeMode and Rename, change the diagram without recording. The document,
 * selection and message sink are held by reference and must outlive the editor.
 */
#include "diagram/editor/DiagramEditor.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/LinkChecks.h"
#include "diagram/editor/Linking.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"
#include "diagram/model/PinLayout.h"
#include "diagram/model/ViewGeometry.h"

#include <algorithm>

namespace dorvik::editor {

// Pushes the undo step and then marks the document. Placing and aligning call it only after
// measuring and shifting, so that the step covers the final sizes and positions.
void DiagramEditor::Record()
{
    doc_.PushUndo();
    doc_.m_bModified = true;
}

// Does nothing for an index without a comment or when no measure was supplied, so callers need not
// test either case.
void DiagramEditor::Measure(int comment)
{
    if (CTextLabel* c = diagram().m_commentList.At(comment); c != nullptr && measure_) measure_(*c);
}

void DiagramEditor::HoldCommentOnPages(int index)
{
    CTextLabel* c = diagram().m_commentList.At(index);
    if (c == nullptr) return;
    const LogicalRect area = CommentArea(*c);
    const LogicalPoint was{c->m_x, c->m_y};
    // The inner min gives a shift only when the area passes the edge, and the outer max wins over
    // it. A comment at x 30 that ends 50 past the page width would go to -20 and is held at 0, so
    // one wider than the page still sticks out on the right.
    c->m_x = std::max(0, c->m_x + std::min(0, PageWidth - area.right));
    c->m_y = std::max(0, c->m_y + std::min(0, diagram().m_nPages * PageHeight - area.bottom));
    // Measured again only if it really moved.
    if (LogicalPoint{c->m_x, c->m_y} != was) Measure(index); // where it stands now
}

void DiagramEditor::MeasureSelectedComments()
{
    for (int c : sel_.m_selComments) Measure(c);
}

bool DiagramEditor::Connect(const CPin& first, const CPin& second)
{
    // Passing false for direct makes ConnectPins ask the connection rules and accept the pins in
    // either order.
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
    if (!moved) return;
    MeasureSelectedComments();
    Record();
}

void DiagramEditor::FinishDrag(const SelectionDrag& drag)
{
    if (!drag.Moved()) return;
    // Uses the indices the drag itself kept, not the selection.
    for (const SelectionDrag::Item& c : drag.Comments()) Measure(c.index);
    Record();
}

// Works in three stages: choose a label and settings by the kind of type, build the pins at the
// requested point, then pull the block back onto the pages. Every refusal comes before the block
// is appended, so a refused placement adds nothing to the diagram.
PlaceResult DiagramEditor::PlaceBlock(int t, LogicalPoint at, const std::function<bool(CItemBase&)>& placementDialog)
{
    std::unique_ptr<CItemBase> block = CreateBlock(t);
    if (!block) return PlaceResult::Refused;
    CNamePool* pool = doc_.NamePool();
    Diagram& d = diagram();
    if (const auto kind = NameKindOfItemType(t)) {
        // Without a pool or a free name the block cannot be labelled, so it is refused before a
        // name is taken.
        if (pool == nullptr || pool->FreeCount(*kind) < 1) return PlaceResult::Refused;
        const auto label = pool->TakeFirstFree(*kind);
        if (!label) return PlaceResult::Refused;
        block->SetLabel(*label);
        // The name's position in the pool also indexes the diagram's stored analog values and
        // frequencies. A position past the end of those arrays leaves the new block's own value in
        // place.
        const auto slot = pool->FindEntry(*kind, *label).value_or(0);
        if (auto* ai = BlockAs<CAinput>(block.get()); ai && slot < d.m_fAnalog.size()) ai->m_fValue = d.m_fAnalog[slot];
        if (auto* hs = BlockAs<CHSInput>(block.get()); hs && slot < d.m_nHsFreq.size()) hs->m_nFrequency = d.m_nHsFreq[slot];
    } else if (InFamily(t, family::ConstantInput)) {
        block->SetLabel(NextFreeLabel(d, GetOperandPrefix(t)));
    } else {
        // The limit counts the blocks already there: with 98 the next one is accepted, with 99 it
        // is refused. Named blocks and constants never reach this test.
        if (CountFunctionBlocks(d) >= 99) return PlaceResult::Refused;
        if (InFamily(t, family::SettingsBlock)) {
            const auto number = NumberKindOfItemType(t);
            if (!number || pool == nullptr || pool->FreeCount(*number) < 1) return PlaceResult::Refused;
            // The dialog runs before any number is taken, so cancelling it uses up none.
            if (!placementDialog || !placementDialog(*block)) return PlaceResult::Refused;
            // The pin count follows the mode the dialog chose; a timer timing twice needs two
            // free timer numbers.
            const bool twoTimersNeeded = VisitBlock(*block, Overloaded{
                [&](CTimer& timer) {
                    // At least one timer number was free before the dialog, but mode 6 takes two.
                    // Stopping here leaves the pool untouched.
                    if (timer.m_nMode == 6 && pool->FreeCount(NumberKind::T) == 1) return true;
                    // The modes fall into the same three groups as in ChangeBlockMode: 0 and 4
                    // have four pins, 6 has six and the others have five.
                    timer.m_nPins = (timer.m_nMode == 0 || timer.m_nMode == 4) ? 4 : timer.m_nMode == 6 ? 6 : 5;
                    return false;
                },
                [](CCounter& counter) {
                    counter.m_nPins = counter.m_nMode == 7 ? 7 : 6;
                    return false;
                },
                [](CComparator& cmp) {
                    cmp.m_nPins = cmp.m_nMode <= 2 ? 5 : 4;
                    return false;
                },
                [](auto&) { return false; }});
            if (twoTimersNeeded) return PlaceResult::TwoTimersNeeded;
            // Must follow the dialog, because the chosen mode decides how many timer numbers are
            // taken.
            TakeBlockNumbers(d, *block);
        }
        block->SetLabel(NextFreeLabel(d, "B"));
    }
    block->m_x = at.x;
    block->m_y = at.y;
    // The label, position and mode must be settled by now, since pins are later matched to their
    // block by label.
    MakeBlockPins(*block, BlockMode(*block), d.m_linkList);
    d.m_blockList.Append(std::move(block));
    // The block stands wholly on the pages with its pins: a press near the right or the
    // bottom edge puts it as near the edge as it fits.
    const int index = static_cast<int>(d.m_blockList.Count()) - 1;
    CItemBase& placed = *d.m_blockList.At(index);
    const LogicalRect area = BlockArea(placed, d.m_linkList);
    // Both shifts are zero or negative: a block that ends 20 past the right edge gets dx = -20,
    // and one that fits gets 0.
    const int dx = std::min(0, PageWidth - area.right);
    const int dy = std::min(0, d.m_nPages * PageHeight - area.bottom);
    if (dx != 0 || dy != 0) {
        placed.m_x += dx;
        placed.m_y += dy;
        MoveBlock(d, dx, dy, index, false);
    }
    Record();
    return PlaceResult::Placed;
}

void DiagramEditor::SetPageCount(int pages)
{
    diagram().m_nPages = std::clamp(pages, MinPages, MaxPages);
    doc_.DiagramChanged();
}

bool DiagramEditor::PlaceComment(LogicalPoint at, const std::string& text)
{
    if (text.empty()) return false;
    CTextLabel comment;
    comment.m_strText = text;
    comment.m_x = at.x;
    comment.m_y = at.y;
    diagram().m_commentList.Append(std::move(comment));
    // Its text stands wholly on the pages, also when placed near the right or the bottom
    // edge.
    const int index = static_cast<int>(diagram().m_commentList.Count()) - 1;
    // The size must be known before the comment is held on the pages, since the overhang is worked
    // out from its area.
    Measure(index);
    HoldCommentOnPages(index);
    Record();
    return true;
}

bool DiagramEditor::EditComment(int index, const std::string& text)
{
    CTextLabel* c = diagram().m_commentList.At(index);
    // An index without a comment and an unchanged text both end here, so neither leaves an empty
    // undo step.
    if (c == nullptr || text == c->m_strText) return false;
    c->m_strText = text;
    Measure(index);
    HoldCommentOnPages(index); // a longer text is not cut at the edge
    Record();
    return true;
}

SplitClickResult DiagramEditor::SplitToolClick(int block, int wire)
{
    const SplitClickResult result = SplitClick(diagram(), sel_, block, wire);
    // Only these two results are recorded; any other outcome of the click adds no undo step.
    if (result == SplitClickResult::Split || result == SplitClickResult::Joined) Record();
    return result;
}

bool DiagramEditor::AutoArrange()
{
    // The editor:: prefix is needed because the member of the same name hides the free function. A
    // refusal returns before the selection is cleared.
    if (!editor::AutoArrange(diagram(), messages_)) return false;
    ClearSelection(diagram(), sel_);
    Record();
    AdjustMultiInputWires(diagram());
    return true;
}

// Records without testing for a selection, so callers should ask CanDelete first.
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
    // A refused alignment returns before anything is measured or recorded.
    if (!editor::Align(diagram(), sel_, edge)) return false;
    MeasureSelectedComments();
    Record();
    return true;
}

void DiagramEditor::Copy(DiagramClipboard& clip)
{
    clip.Copy(diagram(), sel_, true);
}

void DiagramEditor::Cut(DiagramClipboard& clip)
{
    // The copy must come first, as the deletion takes away what it reads. Both together make one
    // undo step.
    clip.Copy(diagram(), sel_, false);
    DeleteSelection(diagram(), sel_);
    Record();
}

PasteResult DiagramEditor::Paste(DiagramClipboard& clip)
{
    // Shifts the clipboard's own content, so the offset adds up: the first paste lands 50 further
    // along both axes, the second 100. The shift remains even when the paste is refused.
    clip.Offset(50, 50);
    // Tests one bit of the model code: 8 or 12 gives false, 4 gives true.
    const bool highSpeed = (doc_.m_nModelCode & 8) == 0;
    const PasteResult result = PasteClipboard(diagram(), sel_, clip, true, highSpeed, messages_);
    if (result == PasteResult::Pasted) {
        MeasureSelectedComments();
        Record();
    }
    return result;
}

PasteResult DiagramEditor::PasteAtPoint(DiagramClipboard& clip, LogicalPoint at)
{
    const auto corner = clip.TopLeft();
    if (!corner) return PasteResult::Nothing;
    // The shift is the target minus the present corner: from (100, 40) to (300, 200) it is (200,
    // 160).
    clip.Offset(at.x - corner->x, at.y - corner->y);
    const bool highSpeed = (doc_.m_nModelCode & 8) == 0;
    const PasteResult result = PasteClipboard(diagram(), sel_, clip, false, highSpeed, messages_);
    if (result == PasteResult::Pasted) {
        MeasureSelectedComments();
        Record();
    }
    return result;
}

bool DiagramEditor::ReturnFromPanel()
{
    // Both passes are stored in variables first, because joining the calls with || would skip the
    // second whenever the first reports a change. The selection is resolved last, once both have
    // finished altering the lists.
    const bool pairsRemoved = RemoveUnusedSplitBlocks(diagram());
    const bool wiresChanged = SyncWiresWithLinks(diagram());
    ResolveSelection(diagram(), sel_);
    return pairsRemoved || wiresChanged;
}

bool DiagramEditor::ChangeMode(CItemBase& block, int mode)
{
    // The selection is resolved whether or not the mode was changed; the result reports only the
    // mode change.
    const bool changed = ChangeBlockMode(diagram(), block, mode);
    ResolveSelection(diagram(), sel_);
    return changed;
}

void DiagramEditor::Rename(const std::string& oldLabel, const std::string& newLabel)
{
    RenameBlockReferences(diagram(), oldLabel, newLabel);
}

} // namespace dorvik::editor
