#include "diagram/editor/MoveAlign.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <algorithm>

namespace dorvik::editor {

namespace {

constexpr int PageWidthUnits = 1090;
constexpr int AlignBlockSize = 52;

bool BothEndsSelected(const Diagram& d, const CWire& w)
{
    const CItemBase* from = FindBlock(d.m_blockList, w.m_strFrom);
    const CItemBase* to = FindBlock(d.m_blockList, w.m_strTo);
    return from && to && from->m_bSelected && to->m_bSelected;
}

} // namespace

void MoveBlock(Diagram& d, int dx, int dy, int index, bool skipSelected)
{
    const CItemBase* block = d.m_blockList.At(index);
    if (!block) return;
    for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) {
        CPin& p = *d.m_linkList.At(static_cast<std::ptrdiff_t>(k));
        if (p.m_strLabel != block->m_strLabel) continue;
        const int x0 = p.m_x;
        p.m_x += dx;
        p.m_y += dy;
        for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
            CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
            if (skipSelected && w.m_bSelected && BothEndsSelected(d, w)) continue;
            if (w.m_route.size() < 2) continue;
            LogicalPoint& r0 = w.m_route[0];
            LogicalPoint& r1 = w.m_route[1];
            if (w.m_nStartPin == p.m_nId) {
                const CPin* e = FirstPinById(d.m_linkList, w.m_nEndPin);
                if (!e) continue;
                if (x0 <= e->m_x) {
                    if (p.m_x > e->m_x) {
                        const int h = (e->m_y - p.m_y) / 2;
                        r0 = {p.m_x, p.m_y + h};
                        r1 = {e->m_x, p.m_y + h};
                    } else if (p.m_x > r0.x) {
                        r0 = {p.m_x, p.m_y};
                        r1.x = p.m_x;
                    } else {
                        r0.y += dy;
                    }
                } else if (p.m_x <= e->m_x) {
                    const int h = (e->m_x - p.m_x) / 2;
                    r0 = {p.m_x + h, p.m_y};
                    r1 = {p.m_x + h, e->m_y};
                } else {
                    r0.x += dx;
                }
            } else if (w.m_nEndPin == p.m_nId) {
                const CPin* s = FirstPinById(d.m_linkList, w.m_nStartPin);
                if (!s) continue;
                if (s->m_x <= x0) {
                    if (s->m_x > p.m_x) {
                        const int h = (p.m_y - s->m_y) / 2;
                        r0 = {s->m_x, s->m_y + h};
                        r1 = {p.m_x, s->m_y + h};
                    } else if (p.m_x > r1.x) {
                        r1.y += dy;
                    } else {
                        r1 = {p.m_x, p.m_y};
                        r0.x = p.m_x;
                    }
                } else if (s->m_x <= p.m_x) {
                    const int h = (p.m_x - s->m_x) / 2;
                    r0 = {s->m_x + h, s->m_y};
                    r1 = {s->m_x + h, p.m_y};
                } else {
                    r1.x += dx;
                }
            }
        }
    }
}

bool MoveSelection(Diagram& d, const Selection& sel, int dx, int dy)
{
    if (dx == 0 && dy == 0) return false;
    bool moved = false;
    for (int index : sel.m_selBlocks) {
        CItemBase* b = d.m_blockList.At(index);
        if (!b) continue;
        b->m_x += dx;
        b->m_y += dy;
        MoveBlock(d, dx, dy, index, true);
        moved = true;
    }
    for (int index : sel.m_selComments) {
        if (CTextLabel* c = d.m_commentList.At(index)) {
            c->m_x += dx;
            c->m_y += dy;
            moved = true;
        }
    }
    for (int index : sel.m_selWires) {
        CWire* w = d.m_wireList.At(index);
        if (!w || !BothEndsSelected(d, *w)) continue;
        for (std::size_t k = 0; k < std::min<std::size_t>(2, w->m_route.size()); ++k) {
            w->m_route[k].x += dx;
            w->m_route[k].y += dy;
        }
    }
    return moved;
}

bool CanAlign(const Selection& sel)
{
    return sel.m_selBlocks.size() + sel.m_selComments.size() > 1;
}

bool Align(Diagram& d, const Selection& sel, AlignEdge edge)
{
    const bool vertical = edge == AlignEdge::Top || edge == AlignEdge::Bottom;
    const bool smallest = edge == AlignEdge::Top || edge == AlignEdge::Left;
    std::vector<CItemBase*> blocks;
    std::vector<CTextLabel*> comments;
    for (int index : sel.m_selBlocks)
        if (CItemBase* b = d.m_blockList.At(index)) blocks.push_back(b);
    for (int index : sel.m_selComments)
        if (CTextLabel* c = d.m_commentList.At(index)) comments.push_back(c);
    if (blocks.empty() && comments.empty()) return false;

    const auto coordB = [vertical](const CItemBase* b) { return vertical ? b->m_y : b->m_x; };
    const auto coordC = [vertical](const CTextLabel* c) { return vertical ? c->m_y : c->m_x; };
    int target = 0;
    if (smallest) target = blocks.empty() ? coordC(comments.front()) : coordB(blocks.front());
    for (const CItemBase* b : blocks) target = smallest ? std::min(target, coordB(b)) : std::max(target, coordB(b));
    for (const CTextLabel* c : comments) target = smallest ? std::min(target, coordC(c)) : std::max(target, coordC(c));

    const int limit = vertical ? d.m_nPages * PageHeight : PageWidthUnits;
    bool moved = false;
    for (CTextLabel* c : comments) {
        const int size = vertical ? c->m_rcText.bottom - c->m_rcText.top : c->m_rcText.right - c->m_rcText.left;
        const int to = (!smallest && target + size > limit) ? limit - size : target;
        int& at = vertical ? c->m_y : c->m_x;
        if (at != to) {
            at = to;
            moved = true;
        }
    }
    for (CItemBase* b : blocks) {
        const int to = (!smallest && target + AlignBlockSize > limit) ? limit - AlignBlockSize : target;
        int& at = vertical ? b->m_y : b->m_x;
        if (at == to) continue;
        const int delta = to - at;
        at = to;
        MoveBlock(d, vertical ? 0 : delta, vertical ? delta : 0, d.m_blockList.FindLabel(b->m_strLabel), false);
        moved = true;
    }
    return moved;
}

void RenameBlockReferences(Diagram& d, const std::string& oldLabel, const std::string& newLabel)
{
    for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) {
        CPin& p = *d.m_linkList.At(static_cast<std::ptrdiff_t>(k));
        if (p.m_strLabel == oldLabel) {
            for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
                CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
                if (w.m_nStartPin == p.m_nId) w.m_strFrom = newLabel;
                else if (w.m_nEndPin == p.m_nId) w.m_strTo = newLabel;
            }
            p.m_strLabel = newLabel;
        } else if (p.DriverLabel == oldLabel) {
            p.DriverLabel = newLabel;
        }
    }
    // Split blocks name the far side of their pair; the relay program is built from them.
    for (std::size_t i = 0; i < d.m_blockList.Count(); ++i) {
        CItemBase* b = d.m_blockList.At(static_cast<std::ptrdiff_t>(i));
        if (b->m_nType != SplitBlockType) continue;
        const std::string& c = b->m_strComment;
        if (static_cast<const CSplitBlock*>(b)->m_bSecond == 0) {
            const std::size_t slash = c.find('/');
            if (c.substr(0, slash) == oldLabel) b->SetComment(newLabel + (slash == std::string::npos ? "" : c.substr(slash)));
        } else if (c == oldLabel) {
            b->SetComment(newLabel);
        }
    }
}

} // namespace dorvik::editor
