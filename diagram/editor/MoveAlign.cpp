/*
 * Moves blocks, comments and wire segments on the diagram while wires stay attached and
 * orthogonal. A step changes a block's position, then its pins, then the first two route points of
 * the wires at those pins; a selection drag finally has the touched wires routed again from the
 * settled pin positions. A selection drag resolves indices into the diagram's lists once, at the
 * press, and places everything by its offset from the press point, so those lists must stay
 * unchanged until it ends. Aligning moves pins and wires through the same reshaping, but without
 * the routing step. Renaming shares none of this and only rewrites labels held by pins, wires and
 * split blocks.
 */
#include "diagram/editor/MoveAlign.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/ViewGeometry.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace dorvik::editor {

namespace {


// The first pin of each id, by link-table index.
std::unordered_map<int, int> FirstPinIndexByIdMap(const CPinList& pins)
{
    std::unordered_map<int, int> first;
    first.reserve(pins.Count());
    // try_emplace leaves an existing entry alone, so of several pins with one id the lowest index
    // stays. lastPinById_ is filled by overwriting and keeps the highest.
    for (std::size_t k = 0; k < pins.Count(); ++k) first.try_emplace(pins.At(static_cast<std::ptrdiff_t>(k))->m_nId, static_cast<int>(k));
    return first;
}

// The wires at each pin id: those starting there and those ending there, in list order.
std::unordered_map<int, std::vector<int>> WiresByPinId(const CWireList& wires)
{
    std::unordered_map<int, std::vector<int>> at;
    at.reserve(wires.Count() * 2);
    for (std::size_t i = 0; i < wires.Count(); ++i) {
        const CWire& w = *wires.At(static_cast<std::ptrdiff_t>(i));
        at[w.m_nStartPin].push_back(static_cast<int>(i));
        // A wire with the same id at both ends is entered once; a second entry would have it
        // reshaped twice for one move of the pin.
        if (w.m_nEndPin != w.m_nStartPin) at[w.m_nEndPin].push_back(static_cast<int>(i));
    }
    return at;
}

// Labels of the blocks whose first block of that label is selected: a wire's end counts
// as selected when the first block with its label is.
std::unordered_set<std::string_view> SelectedLabels(const CItemList& blocks)
{
    // The sets hold views of the blocks' own label text, so they are good only while no block is
    // relabelled or removed.
    std::unordered_set<std::string_view> seen;
    std::unordered_set<std::string_view> selected;
    for (const CItemBase& b : blocks) {
        // A later block with a label already seen is passed over, selected or not: if the first of
        // two blocks with one label is unselected, the label stays out of the result.
        if (!seen.insert(b.m_strLabel).second) continue;
        if (b.m_bSelected) selected.insert(b.m_strLabel);
    }
    return selected;
}

// The x of a route point that runs down or up from a pin that moved from x `x0` to `x`:
// it stood at the pin, or where the canvas's right edge held it, and goes with the pin
// (the canvas holds it again when the wire is routed); any other x moves as far.
int FollowedX(int routeX, int x0, int x)
{
    // Example: a pin at x0 = PageWidth has its route point held at PageWidth - 1. When the pin
    // moves to PageWidth - 10, the point goes there too; adding the difference of -10 would leave
    // it at PageWidth - 11, one unit beside the pin.
    return routeX == std::clamp(x0, 0, PageWidth - 1) ? x : routeX + (x - x0);
}

// The pin `p` moved (from x `x0`, and `dy` down): the first two route points of wire `w`
// (which starts or ends at it) are reshaped so that the wire stays orthogonal.
void ReshapeWire(CWire& w, const CPin& p, int x0, int dy, const CPinList& pins,
                 const std::unordered_map<int, int>& firstPinById)
{
    if (w.m_route.size() < 2) return;
    const auto pinById = [&](int id) -> const CPin* {
        const auto it = firstPinById.find(id);
        return it == firstPinById.end() ? nullptr : pins.At(it->second);
    };
    LogicalPoint& r0 = w.m_route[0];
    LogicalPoint& r1 = w.m_route[1];
    if (w.m_nStartPin == p.m_nId) {
        const CPin* e = pinById(w.m_nEndPin);
        if (!e) return;
        if (x0 <= e->m_x) {
            if (p.m_x > e->m_x) {
                // The start crossed to the right of the end, so the middle segment turns
                // horizontal, halfway between the two heights. Example: start now at (250, 40),
                // end at (200, 100): h is 30 and the points become (250, 70) and (200, 70). h is
                // negative when the end is higher, which works the same way.
                const int h = (e->m_y - p.m_y) / 2;
                r0 = {p.m_x, p.m_y + h};
                r1 = {e->m_x, p.m_y + h};
            } else if (p.m_x > r0.x) {
                // The start is still left of the end but has passed the vertical segment, so it
                // pushes the segment along: both points take the pin's x and the run from the pin
                // to the segment shrinks to nothing.
                r0 = {p.m_x, p.m_y};
                r1.x = p.m_x;
            } else {
                // The segment keeps its x; only its upper or lower corner on the pin's side
                // follows the pin's height, and a sideways move just changes the length of the
                // horizontal run.
                r0.y += dy;
            }
        } else if (p.m_x <= e->m_x) {
            // The start came back to the left of the end, so the middle segment turns vertical,
            // halfway across. Example: start x 100, end x 200: h is 50 and both points get x 150,
            // one at each pin's height.
            const int h = (e->m_x - p.m_x) / 2;
            r0 = {p.m_x + h, p.m_y};
            r1 = {p.m_x + h, e->m_y};
        } else {
            // The middle segment stays horizontal at its own height. dy needs no change here,
            // because the vertical run from the pin simply gets longer or shorter.
            r0.x = FollowedX(r0.x, x0, p.m_x);
        }
    } else if (w.m_nEndPin == p.m_nId) {
        // Mirror image of the case above, with the end pin moving: r1 is now the corner on the
        // moved side and r0 the one on the start's side.
        const CPin* s = pinById(w.m_nStartPin);
        if (!s) return;
        if (s->m_x <= x0) {
            if (s->m_x > p.m_x) {
                const int h = (p.m_y - s->m_y) / 2;
                r0 = {s->m_x, s->m_y + h};
                r1 = {p.m_x, s->m_y + h};
            } else if (p.m_x > r1.x) {
                r1.y += dy;
            } else {
                // The end reached or passed the vertical segment from the right and takes it
                // along, so that the last run does not double back.
                r1 = {p.m_x, p.m_y};
                r0.x = p.m_x;
            }
        } else if (s->m_x <= p.m_x) {
            const int h = (p.m_x - s->m_x) / 2;
            r0 = {s->m_x + h, s->m_y};
            r1 = {s->m_x + h, p.m_y};
        } else {
            r1.x = FollowedX(r1.x, x0, p.m_x);
        }
    }
}

// Moves pin `pin` by (dx, dy) and reshapes the wires `wires` at it, but for those marked
// in `whole`.
void MovePin(Diagram& d, int pin, const std::vector<int>& wires, int dx, int dy, const std::vector<bool>& whole,
             const std::unordered_map<int, int>& firstPinById)
{
    CPin* moved = d.m_linkList.At(pin);
    if (!moved) return;
    CPin& p = *moved;
    const int x0 = p.m_x;
    // The pin moves before its wires are handled, since ReshapeWire reads the new position from
    // the pin and gets the old x separately.
    p.m_x += dx;
    p.m_y += dy;
    for (int i : wires) {
        // An empty `whole` means that no wire is left out; otherwise it has one entry for each
        // wire, by list index.
        if (!whole.empty() && whole[static_cast<std::size_t>(i)]) continue;
        if (CWire* w = d.m_wireList.At(i)) ReshapeWire(*w, p, x0, dy, d.m_linkList, firstPinById);
    }
}

} // namespace

// Takes the outermost edge on each side. A rectangle with its edges inverted (INT_MAX at left and
// top, INT_MIN at right and bottom) therefore gives back the other one unchanged, which
// MeasureExtent uses as its start value.
LogicalRect United(const LogicalRect& a, const LogicalRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

LogicalRect BlockArea(const CItemBase& block, const CPinList& pins)
{
    LogicalRect area = block.BoundsRect();
    // Pins count as one unit each: a pin at x 140 on a square whose right edge is 140 makes the
    // area end at 141.
    for (const CPin& p : pins.Pins())
        if (p.m_strLabel == block.m_strLabel) area = United(area, PointArea({p.m_x, p.m_y}));
    return area;
}

LogicalRect CommentArea(const CTextLabel& comment)
{
    const LogicalRect text = comment.HitRect();
    return United(text, PointArea({comment.m_x, comment.m_y}));
}

void MoveBlock(Diagram& d, int dx, int dy, int index, bool skipSelected)
{
    const CItemBase* block = d.m_blockList.At(index);
    if (!block) return;
    // Both maps are built once per call, so each pin of the block finds its wires without another
    // pass over the wire list.
    const auto firstPinById = FirstPinIndexByIdMap(d.m_linkList);
    const auto wiresAt = WiresByPinId(d.m_wireList);
    std::vector<bool> whole;
    if (skipSelected) {
        const auto selected = SelectedLabels(d.m_blockList);
        whole.resize(d.m_wireList.Count());
        for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
            const CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
            whole[i] = w.m_bSelected && selected.contains(w.m_strFrom) && selected.contains(w.m_strTo);
        }
    }
    // Stands in for the list of a pin without wires, so that the choice below yields a reference
    // and copies no list.
    static const std::vector<int> none;
    for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) {
        const CPin& p = *d.m_linkList.At(static_cast<std::ptrdiff_t>(k));
        if (p.m_strLabel != block->m_strLabel) continue;
        const auto it = wiresAt.find(p.m_nId);
        MovePin(d, static_cast<int>(k), it == wiresAt.end() ? none : it->second, dx, dy, whole, firstPinById);
    }
}

SelectionDrag::SelectionDrag(Diagram& d, const Selection& sel, LogicalPoint press)
    : d_(&d), sel_(&sel), press_(press), canvas_(d.Canvas()), firstPinById_(FirstPinIndexByIdMap(d.m_linkList))
{
    for (int index : sel.m_selBlocks)
        if (const CItemBase* b = d.m_blockList.At(index)) blocks_.push_back({index, {b->m_x - press.x, b->m_y - press.y}});
    for (int index : sel.m_selComments)
        if (const CTextLabel* c = d.m_commentList.At(index)) comments_.push_back({index, {c->m_x - press.x, c->m_y - press.y}});
    // Wires move only along with blocks: with comments alone the wire and pin tables stay empty
    // and only the extent is needed.
    if (blocks_.empty()) {
        MeasureExtent();
        return;
    }

    // Selected wires between two selected blocks move whole; the others at a dragged
    // block's pins are reshaped.
    const auto selected = SelectedLabels(d.m_blockList);
    std::vector<bool> whole(d.m_wireList.Count(), false);
    for (int index : sel.m_selWires) {
        const CWire* w = d.m_wireList.At(index);
        if (!w || !w->m_bSelected || !selected.contains(w->m_strFrom) || !selected.contains(w->m_strTo)) continue;
        whole[static_cast<std::size_t>(index)] = true;
        wholeWires_.push_back(index);
    }
    const auto wiresAt = WiresByPinId(d.m_wireList);
    std::unordered_map<std::string_view, std::vector<int>> pinsByLabel;
    // The labels of the dragged blocks are entered first, so the single pass over the link table
    // below collects just their pins.
    for (const Item& item : blocks_) pinsByLabel.try_emplace(d.m_blockList.At(item.index)->m_strLabel);
    for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) {
        const CPin& p = *d.m_linkList.At(static_cast<std::ptrdiff_t>(k));
        if (const auto it = pinsByLabel.find(p.m_strLabel); it != pinsByLabel.end()) it->second.push_back(static_cast<int>(k));
    }
    blockPins_.resize(blocks_.size());
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        for (int pin : pinsByLabel[d.m_blockList.At(blocks_[i].index)->m_strLabel]) {
            PinWires entry{pin, {}};
            if (const auto it = wiresAt.find(d.m_linkList.At(pin)->m_nId); it != wiresAt.end())
                for (int wire : it->second)
                    if (!whole[static_cast<std::size_t>(wire)]) entry.wires.push_back(wire);
            blockPins_[i].pins.push_back(std::move(entry));
        }
    }
    // Starts from the wires that move whole and marks each wire as it is added. An unselected wire
    // between two dragged blocks is found at a pin of each, yet is routed once per step. The whole
    // wires must come first, because MoveTo tells them apart by their position in the list.
    std::vector<bool> moved = whole;
    movedWires_ = wholeWires_;
    for (const BlockPins& b : blockPins_)
        for (const PinWires& p : b.pins)
            for (int wire : p.wires)
                if (!moved[static_cast<std::size_t>(wire)]) {
                    moved[static_cast<std::size_t>(wire)] = true;
                    movedWires_.push_back(wire);
                }
    for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) lastPinById_[d.m_linkList.At(static_cast<std::ptrdiff_t>(k))->m_nId] = static_cast<int>(k);
    MeasureExtent();
}

void SelectionDrag::MeasureExtent()
{
    // An inverted rectangle as the neutral start for United. If it is still unchanged at the end,
    // nothing was measured and extent_ keeps its zeros.
    constexpr LogicalRect none{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    LogicalRect area = none;
    for (const Item& item : comments_)
        if (const CTextLabel* c = d_->m_commentList.At(item.index)) area = United(area, CommentArea(*c));
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const CItemBase* b = d_->m_blockList.At(blocks_[i].index);
        if (!b) continue;
        area = United(area, b->BoundsRect());
        for (const PinWires& p : blockPins_[i].pins)
            if (const CPin* pin = d_->m_linkList.At(p.pin)) area = United(area, PointArea({pin->m_x, pin->m_y}));
    }
    // Only wires that move whole count towards the extent; the other wires are routed within
    // canvas_ at each step and need no room of their own.
    for (int index : wholeWires_)
        if (const CWire* w = d_->m_wireList.At(index))
            for (std::size_t k = 0; k < w->m_route.size() && k < 2; ++k) area = United(area, PointArea(w->m_route[k]));
    if (area == none) return;
    extent_ = {area.left - press_.x, area.top - press_.y, area.right - press_.x, area.bottom - press_.y};
}

bool SelectionDrag::MoveWithin(int pages, LogicalPoint at)
{
    if (Empty()) return false;
    const int right = PageWidth;
    const int bottom = pages * PageHeight;
    // The selection's edges if it followed the mouse exactly. Each is an offset from the press
    // added to the mouse point, so the test does not depend on earlier steps.
    const int L = extent_.left + at.x;
    const int T = extent_.top + at.y;
    const int R = extent_.right + at.x;
    const int B = extent_.bottom + at.y;
    const bool acrossFits = L >= 0 && R <= right;
    const bool downFits = T >= 0 && B <= bottom;
    LogicalPoint n = at;
    if (acrossFits && downFits) {
    } else if (acrossFits && T >= 0) {
        // Puts the lower edge exactly on the limit while x still follows the mouse. Example: with
        // extent_.bottom 30 and a limit of 1000, n.y becomes 970. The other three edges work
        // alike.
        n.y = bottom - extent_.bottom; // against the bottom edge, sliding along it
    } else if (acrossFits && B <= bottom) {
        n.y = -extent_.top; // against the top edge
    } else if (downFits && L >= 0) {
        n.x = right - extent_.right; // against the right edge
    } else if (downFits && R <= right) {
        n.x = -extent_.left; // against the left edge
    } else {
        return false; // past two edges at once, or larger than the pages: it stays
    }
    // A selection larger than the pages, held against the bottom or right edge, would
    // be pushed past the top or left edge: it is against two edges and stays.
    if (extent_.left + n.x < 0 || extent_.top + n.y < 0) return false;
    // Records that a step went through, which differs from Moved(): a selection dragged away and
    // back to its place has stepped but not moved.
    stepped_ = true;
    MoveTo(n);
    return true;
}

void SelectionDrag::MoveTo(LogicalPoint at)
{
    // The selection changed since the press: the offsets no longer belong to it.
    if (sel_->m_selBlocks.size() != blocks_.size()) return;
    static const std::vector<bool> none;
    LogicalPoint lastDelta{};
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        CItemBase* block = d_->m_blockList.At(blocks_[i].index);
        if (!block) continue;
        CItemBase& b = *block;
        const LogicalPoint to{blocks_[i].offset.x + at.x, blocks_[i].offset.y + at.y};
        // The target comes from the press offset and the delta from where the block stands now.
        // Repeating a step with the same point thus gives a delta of zero, and rounding or skipped
        // mouse moves cannot add up.
        lastDelta = {to.x - b.m_x, to.y - b.m_y};
        b.m_x = to.x;
        b.m_y = to.y;
        for (const PinWires& p : blockPins_[i].pins) MovePin(*d_, p.pin, p.wires, lastDelta.x, lastDelta.y, none, firstPinById_);
    }
    // The whole wires take the last block's delta. One is enough, since all blocks keep fixed
    // offsets from the same mouse point and so move equally far in a step.
    for (int index : wholeWires_) {
        CWire* w = d_->m_wireList.At(index);
        for (std::size_t k = 0; w && k < w->m_route.size() && k < 2; ++k) {
            w->m_route[k].x += lastDelta.x;
            w->m_route[k].y += lastDelta.y;
        }
    }
    const auto pinAt = [this](int id) -> const CPin* {
        const auto it = lastPinById_.find(id);
        return it == lastPinById_.end() ? nullptr : d_->m_linkList.At(it->second);
    };
    // The wires that move whole keep their shape while the drag goes on, also where it
    // takes them off the canvas for a while: the editor holds them on it at the end.
    constexpr LogicalRect anywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    // Routing waits until every block has moved: a wire between two dragged blocks would otherwise
    // be routed to a pin that still stands at its old place.
    for (std::size_t k = 0; k < movedWires_.size(); ++k) {
        CWire* w = d_->m_wireList.At(movedWires_[k]);
        const CPin* s = w ? pinAt(w->m_nStartPin) : nullptr;
        const CPin* e = w ? pinAt(w->m_nEndPin) : nullptr;
        if (s && e) w->Route({s->m_x, s->m_y}, {e->m_x, e->m_y}, k < wholeWires_.size() ? anywhere : canvas_);
    }
    for (const Item& item : comments_) {
        if (CTextLabel* c = d_->m_commentList.At(item.index)) {
            c->m_x = item.offset.x + at.x;
            c->m_y = item.offset.y + at.y;
        }
    }
}

bool SelectionDrag::Moved() const
{
    const auto movedFrom = [this](const Item& item, int x, int y) {
        // Offset plus press point gives back the position at the press, so no separate copy of it
        // is kept.
        return item.offset.x + press_.x != x || item.offset.y + press_.y != y;
    };
    for (const Item& item : blocks_)
        if (const CItemBase* b = d_->m_blockList.At(item.index); b && movedFrom(item, b->m_x, b->m_y)) return true;
    for (const Item& item : comments_)
        if (const CTextLabel* c = d_->m_commentList.At(item.index); c && movedFrom(item, c->m_x, c->m_y)) return true;
    return false;
}

SegmentDrag::SegmentDrag(Diagram& d, int wire, LogicalPoint press) : d_(&d), wire_(wire)
{
    const CWire* w = d.m_wireList.At(wire);
    if (!w || w->m_route.size() < 2) return;
    const int s = LastPinIndexById(d.m_linkList, w->m_nStartPin);
    const int e = LastPinIndexById(d.m_linkList, w->m_nEndPin);
    const CPin* S = d.m_linkList.At(s);
    const CPin* E = d.m_linkList.At(e);
    // Only the pins' places at the press are kept, and MoveTo takes its sideways bounds from them.
    // A pin that is not found counts as standing at (0, 0).
    pins_ = {S ? S->m_x : 0, S ? S->m_y : 0, E ? E->m_x : 0, E ? E->m_y : 0};
    offsets_ = {LogicalPoint{w->m_route[0].x - press.x, w->m_route[0].y - press.y},
                LogicalPoint{w->m_route[1].x - press.x, w->m_route[1].y - press.y}};
    pressed_ = {w->m_route[0], w->m_route[1]};
}

bool SegmentDrag::Moved() const
{
    const CWire* w = d_->m_wireList.At(wire_);
    return w != nullptr && w->m_route.size() >= 2 && (w->m_route[0] != pressed_[0] || w->m_route[1] != pressed_[1]);
}

SegmentDrag::Axis SegmentDrag::MoveTo(LogicalPoint at, int pages)
{
    CWire* w = d_->m_wireList.At(wire_);
    if (w == nullptr || w->m_route.size() < 2) return Axis::None;
    LogicalPoint& r0 = w->m_route[0];
    LogicalPoint& r1 = w->m_route[1];
    // The direction is read from the route as it stands. When both points coincide, the vertical
    // test comes first and wins.
    if (r0.x == r1.x) {
        const int x = offsets_[0].x + at.x;
        // Outside the bounds the segment stays where the last accepted step left it; it is not
        // pulled to the bound. Example: with pins at x 100 and 200 and the segment at 190, a mouse
        // move that would give 210 leaves it at 190. The bounds themselves are allowed.
        if (x >= std::min(pins_[0], pins_[2]) && x <= std::max(pins_[0], pins_[2])) {
            r0.x = x;
            // Both offsets come from the same press and had the same x there, so the two points
            // stay in line.
            r1.x = offsets_[1].x + at.x;
        }
        return Axis::Vertical;
    }
    if (r0.y == r1.y) {
        const int y = offsets_[0].y + at.y;
        // Both comparisons are strict, so y 3 is the smallest height accepted.
        if (y > 2 && y < pages * PageHeight - 2) {
            r0.y = y;
            r1.y = offsets_[1].y + at.y;
        }
        return Axis::Horizontal;
    }
    return Axis::None;
}

bool MoveSelection(Diagram& d, const Selection& sel, int dx, int dy)
{
    if (dx == 0 && dy == 0) return false;
    // With the press at (0, 0) the offsets are the positions themselves, and moving to (dx, dy)
    // adds the distance to each. The page bounds of MoveWithin do not apply on this path.
    SelectionDrag drag(d, sel, {0, 0});
    drag.MoveTo({dx, dy});
    return drag.Moved();
}

bool CanAlign(const Selection& sel)
{
    // Counts the selected indices without looking them up. Align does not ask this itself and also
    // runs on a single item.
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

    // Items are compared by their own m_x or m_y for all four edges, not by their far edges.
    // Example: aligning to the bottom with blocks at y 40 and 100 aims at y 100 for both, whatever
    // their heights.
    const auto coordB = [vertical](const CItemBase* b) { return vertical ? b->m_y : b->m_x; };
    const auto coordC = [vertical](const CTextLabel* c) { return vertical ? c->m_y : c->m_x; };
    int target = 0;
    // The smallest value has to start from a real item, as a start of 0 would win over every
    // positive coordinate. For the largest, 0 stays as a lower bound.
    if (smallest) target = blocks.empty() ? coordC(comments.front()) : coordB(blocks.front());
    for (const CItemBase* b : blocks) target = smallest ? std::min(target, coordB(b)) : std::max(target, coordB(b));
    for (const CTextLabel* c : comments) target = smallest ? std::min(target, coordC(c)) : std::max(target, coordC(c));

    // Bottom and right keep each item wholly on the pages: its whole area (a block's
    // square with its pins, a comment's measured text) ends at the edge at most.
    const int limit = vertical ? d.m_nPages * PageHeight : PageWidth;
    const auto targetFor = [&](const LogicalRect& area, int at) {
        // The distance from the item's coordinate to the far edge of its area. Example: size 30,
        // target 980 and limit 1000 give 970 for this item, while a smaller one may still go to
        // 980; items near the edge can therefore end at different coordinates.
        const int size = (vertical ? area.bottom : area.right) - at;
        return (!smallest && target + size > limit) ? limit - size : target;
    };
    bool moved = false;
    for (CTextLabel* c : comments) {
        int& at = vertical ? c->m_y : c->m_x;
        const int to = targetFor(CommentArea(*c), at);
        if (at != to) {
            at = to;
            moved = true;
        }
    }
    for (CItemBase* b : blocks) {
        int& at = vertical ? b->m_y : b->m_x;
        const int to = targetFor(BlockArea(*b, d.m_linkList), at);
        if (at == to) continue;
        // The distance must be taken before `at` is overwritten, since `at` refers to the block's
        // own coordinate. MoveBlock then brings only the pins and wires after it, and `false` has
        // it reshape selected wires too, because here blocks move one at a time.
        const int delta = to - at;
        at = to;
        MoveBlock(d, vertical ? 0 : delta, vertical ? delta : 0, d.m_blockList.FindLabel(b->m_strLabel), false);
        moved = true;
    }
    return moved;
}

// Finds the wires to change through the ids of the block's pins, not through the labels the wires
// hold. The label of the block itself is not set here.
void RenameBlockReferences(Diagram& d, const std::string& oldLabel, const std::string& newLabel)
{
    for (CPin& p : d.m_linkList) {
        if (p.m_strLabel == oldLabel) {
            for (CWire& w : d.m_wireList) {
                if (w.m_nStartPin == p.m_nId) w.m_strFrom = newLabel;
                else if (w.m_nEndPin == p.m_nId) w.m_strTo = newLabel;
            }
            p.m_strLabel = newLabel;
        } else if (p.DriverLabel == oldLabel) {
            p.DriverLabel = newLabel;
        }
    }
    // Split blocks name the far side of their pair; the relay program is built from them.
    for (CItemBase& b : d.m_blockList) {
        if (b.m_nType != SplitBlockType) continue;
        const std::string& c = b.m_strComment;
        // A first block's comment holds a label, optionally followed by a slash and more text; a
        // second block's comment is compared as a whole.
        if (BlockAs<CSplitBlock>(&b)->m_bSecond == 0) {
            const std::size_t slash = c.find('/');
            // Only the part before the slash is compared and replaced: renaming T1 to T5 turns
            // "T1/2" into "T5/2" and leaves "T12/2" alone. Without a slash, substr(0, npos) gives
            // the whole comment and nothing is appended.
            if (c.substr(0, slash) == oldLabel) b.SetComment(newLabel + (slash == std::string::npos ? "" : c.substr(slash)));
        } else if (c == oldLabel) {
            b.SetComment(newLabel);
        }
    }
}

} // namespace dorvik::editor
