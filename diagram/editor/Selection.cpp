/*
 * Keeps two records of the selection in step, a flag on each object and the index lists held by
 * the caller, and deletes what they name. Selecting goes through one template that tests the flag
 * first, so an index is not listed twice. Before a deletion the lists are rebuilt from the flags,
 * widened by split pairs and sorted downward; then wires go first, blocks with their wires and
 * pins second, comments last. Pin marks and the name pool are updated while the object being
 * removed can still be read.
 */
#include "diagram/editor/Selection.h"

#include "diagram/editor/SplitBlocks.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <algorithm>
#include <array>
#include <functional>

namespace dorvik::editor {

namespace {

template <class List>
void Select(List& list, std::vector<int>& indices, int& hasSelection, int index)
{
    auto* item = list.At(index);
    if (!item || item->m_bSelected) return;
    item->m_bSelected = 1;
    indices.push_back(index);
    hasSelection = 1;
}

// Works in two passes: indices that still name a flagged object keep their order, then flagged
// objects that no index named are appended in list order. With objects 1 and 3 flagged in a list
// of five, {3, 0, 3} becomes {3, 1}: 0 is not flagged and the second 3 is already listed.
template <class List>
void Resolve(const List& list, std::vector<int>& indices)
{
    std::vector<int> kept;
    std::vector<bool> listed(list.Count(), false);
    for (int index : indices) {
        const auto* item = list.At(index);
        // The null test has to come first: it keeps an index without an object from reaching
        // `listed`, which has one entry per object.
        if (!item || !item->m_bSelected || listed[static_cast<std::size_t>(index)]) continue;
        listed[static_cast<std::size_t>(index)] = true;
        kept.push_back(index);
    }
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (!listed[i] && list.At(static_cast<std::ptrdiff_t>(i))->m_bSelected) kept.push_back(static_cast<int>(i));
    indices = std::move(kept);
}

// Takes the wire's marks off both its pins. Call it while the wire and the pins are still in their
// lists; a pin that is already gone is skipped.
void Unlink(Diagram& d, const CWire& w)
{
    if (CPin* start = FirstPinById(d.m_linkList, w.m_nStartPin)) --start->FanOut;
    if (CPin* end = FirstPinById(d.m_linkList, w.m_nEndPin)) {
        end->m_bConnected = 0;
        end->DriverLabel.clear();
    }
}

void ReleaseNames(Diagram& d, const CItemBase& b)
{
    CNamePool* pool = d.m_pNamePool.get();
    if (!pool) return;
    // A type with a name kind gives back its label and nothing else; the types below give back
    // numbers instead.
    if (const auto kind = NameKindOfItemType(b.m_nType)) {
        pool->Release(*kind, b.m_strLabel);
        return;
    }
    if (b.m_nType == ItemType::Timer) {
        const auto& t = *BlockAs<CTimer>(&b);
        // In mode 6 a timer gives back two numbers, in any other mode only the first.
        if (t.m_nMode == 6) {
            const std::array<int, 2> numbers = {t.m_nTimerNo1, t.m_nTimerNo2};
            pool->ReleaseNumber(NumberKind::T, numbers);
        } else {
            const std::array<int, 1> numbers = {t.m_nTimerNo1};
            pool->ReleaseNumber(NumberKind::T, numbers);
        }
    } else if (b.m_nType == ItemType::Counter) {
        const auto& c = *BlockAs<CCounter>(&b);
        if (c.IsHighSpeed()) --d.m_nHsCounters;
        const std::array<int, 1> numbers = {c.m_nCounterNo};
        pool->ReleaseNumber(NumberKind::C, numbers);
    } else if (b.m_nType == ItemType::Rtc) {
        const std::array<int, 1> numbers = {BlockAs<CRTC>(&b)->m_nRtcNo};
        pool->ReleaseNumber(NumberKind::R, numbers);
    } else if (b.m_nType == ItemType::Comparator) {
        const std::array<int, 1> numbers = {BlockAs<CComparator>(&b)->m_nComparatorNo};
        pool->ReleaseNumber(NumberKind::G, numbers);
    }
}

} // namespace

void SelectBlock(Diagram& d, Selection& sel, int index)
{
    Select(d.m_blockList, sel.m_selBlocks, sel.m_bHasSelection, index);
}
void SelectComment(Diagram& d, Selection& sel, int index)
{
    Select(d.m_commentList, sel.m_selComments, sel.m_bHasSelection, index);
}
void SelectWire(Diagram& d, Selection& sel, int index)
{
    Select(d.m_wireList, sel.m_selWires, sel.m_bHasSelection, index);
}

void ClearSelection(Diagram& d, Selection& sel)
{
    // Flags are cleared on all objects, not just the listed ones, so a flag whose index is missing
    // from the lists does not survive.
    for (CItemBase& b : d.m_blockList) b.m_bSelected = 0;
    for (CTextLabel& c : d.m_commentList) c.m_bSelected = 0;
    for (CWire& w : d.m_wireList) w.m_bSelected = 0;
    sel = Selection{};
}

void SelectAll(Diagram& d, Selection& sel)
{
    // Without this, objects already flagged would be skipped below and keep their old place in the
    // lists.
    ClearSelection(d, sel);
    for (std::size_t i = 0; i < d.m_blockList.Count(); ++i) SelectBlock(d, sel, static_cast<int>(i));
    for (std::size_t i = 0; i < d.m_commentList.Count(); ++i) SelectComment(d, sel, static_cast<int>(i));
    for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) SelectWire(d, sel, static_cast<int>(i));
}

void SortSelection(Selection& sel)
{
    for (auto* list : {&sel.m_selBlocks, &sel.m_selComments, &sel.m_selWires})
        std::sort(list->begin(), list->end(), std::greater<>());
}

void ResolveSelection(const Diagram& d, Selection& sel)
{
    Resolve(d.m_blockList, sel.m_selBlocks);
    Resolve(d.m_commentList, sel.m_selComments);
    Resolve(d.m_wireList, sel.m_selWires);
}

void DeleteSelection(Diagram& d, Selection& sel)
{
    // Indices that no longer name a selected object are dropped before anything goes.
    ResolveSelection(d, sel);
    // This appends to the block list, so it has to come before the sort.
    SelectSplitBlocksOfWires(d, sel);
    SortSelection(sel);
    if (!sel.m_bHasSelection) {
        ClearSelection(d, sel);
        return;
    }
    // Wires go before blocks because the block loop also removes wires, which would shift the
    // indices still waiting here.
    for (int index : sel.m_selWires) {
        if (const CWire* w = d.m_wireList.At(index)) {
            Unlink(d, *w);
            d.m_wireList.Remove(index);
        }
    }
    for (int index : sel.m_selBlocks) {
        const CItemBase* b = d.m_blockList.At(index);
        if (!b) continue;
        ReleaseNames(d, *b);
        // The index moves on only when nothing was removed, since the next wire slides into the
        // freed place.
        for (std::size_t i = 0; i < d.m_wireList.Count();) {
            const CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
            if (w.m_strFrom == b->m_strLabel || w.m_strTo == b->m_strLabel) {
                Unlink(d, w);
                d.m_wireList.Remove(static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // Pins go after the wires, because Unlink looks them up by id; the block itself goes last,
        // because its label is compared until then.
        for (std::size_t i = d.m_linkList.Count(); i-- > 0;)
            if (d.m_linkList.At(static_cast<std::ptrdiff_t>(i))->m_strLabel == b->m_strLabel)
                d.m_linkList.Remove(static_cast<std::ptrdiff_t>(i));
        d.m_blockList.Remove(index);
    }
    for (int index : sel.m_selComments) d.m_commentList.Remove(index);
    ClearSelection(d, sel);
}

void DeleteAllTextLabels(Diagram& d, Selection& sel)
{
    sel.m_selComments.clear();
    d.m_commentList.Clear();
    // The flag must stay set while blocks or wires are selected, or DeleteSelection would clear
    // them without deleting.
    if (sel.m_selBlocks.empty() && sel.m_selWires.empty()) sel.m_bHasSelection = 0;
}

} // namespace dorvik::editor
