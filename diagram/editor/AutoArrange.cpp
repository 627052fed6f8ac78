/*
 * Arranges a diagram's blocks on a fixed grid and draws its wires anew. Arranger starts with the
 * output side in the rightmost column and follows the input pins' drivers leftwards, column by
 * column. AutoArrange saves the diagram first, puts it back if the result doesn't fit, and
 * otherwise sets the page count and rebuilds the wires from the driver label and pin id stored in
 * the inputs. AdjustMultiInputWires is a separate pass that spreads the bends of wires into blocks
 * with several inputs.
 */
#include "diagram/editor/AutoArrange.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/PinLayout.h"

#include <algorithm>

namespace dorvik::editor {

namespace {

// The parts of a diagram an arrangement changes, to put back a refused one exactly.
struct ArrangeBackup {
    struct Place {
        int x, y, arranged;
    };
    std::vector<Place> blocks;
    CPinList pins;
    CWireList wires;
    int pages = 1;

    // Blocks are saved by position in the list, so no block may be added, removed or reordered
    // before Restore. Pins and wires are copied whole, fan-outs and routes included.
    explicit ArrangeBackup(const Diagram& d) : pins(d.m_linkList), wires(d.m_wireList), pages(d.m_nPages)
    {
        for (const CItemBase& b : d.m_blockList) {
            blocks.push_back({b.m_x, b.m_y, b.m_bArranged});
        }
    }
    void Restore(Diagram& d) const
    {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            CItemBase* b = d.m_blockList.At(static_cast<std::ptrdiff_t>(i));
            b->m_x = blocks[i].x;
            b->m_y = blocks[i].y;
            b->m_bArranged = blocks[i].arranged;
        }
        d.m_linkList = pins;
        d.m_wireList = wires;
        d.m_nPages = pages;
    }
};

class Arranger {
public:
    explicit Arranger(Diagram& d) : d_(d) {}

    // False when a column needs more rows than the grid has.
    bool ArrangeGrid()
    {
        // Fan-outs are counted afresh from the inputs: each input with a driver adds one to the
        // output pin matching both label and id. The outer loop runs over a copy because the inner
        // one changes the pins.
        for (CPin& p : d_.m_linkList) p.FanOut = 0;
        for (const CPin& in : std::vector<CPin>(d_.m_linkList.Pins())) {
            if (in.IsOutput() || in.DriverLabel.empty()) continue;
            for (CPin& p : d_.m_linkList) {
                if (p.m_strLabel == in.DriverLabel && p.IsOutput() && p.m_nId == in.m_nDriverPin) ++p.FanOut;
            }
        }
        std::vector<CItemBase*> first;
        for (CItemBase& b : d_.m_blockList) {
            // Marks from an earlier run must go before placing starts, or those blocks would be
            // taken as already placed.
            b.m_bArranged = 0;
            if (InFamily(b.m_nType, family::IoBlock)) first.push_back(&b);
        }
        for (CItemBase& b : d_.m_blockList) {
            // Blocks outside the I/O family join the first column when none of their outputs 0 to
            // 2 is used, since no other block would lead to them. Split blocks are left to be
            // reached through their wires or their partner.
            if (InFamily(b.m_nType, family::IoBlock) || b.m_nType == SplitBlockType) continue;
            if (!IsOutputUsed(d_, b.m_strLabel, 0) && !IsOutputUsed(d_, b.m_strLabel, 1) &&
                !IsOutputUsed(d_, b.m_strLabel, 2))
                first.push_back(&b);
        }
        rows_ = 0;
        return ArrangeFromOutputs(std::move(first), ArrangeColumns - 1, 0);
    }

private:
    static bool Holds(const std::vector<CItemBase*>& list, std::string_view label)
    {
        return std::any_of(list.begin(), list.end(), [&](const CItemBase* b) { return b->m_strLabel == label; });
    }

    // Queues a block for the next column and reserves a row for it by advancing the caller's row
    // j.
    void Next(std::vector<CItemBase*>& next, CItemBase* b, int& j)
    {
        next.push_back(b);
        ++j;
        rows_ = std::max(rows_, j);
    }

    bool ArrangeFromOutputs(std::vector<CItemBase*> list, int column, int startRow)
    {
        // One round places one column and collects the drivers of its blocks as the next. A block
        // moves the row on by the number of drivers it queues, so one with three at row 0 puts its
        // neighbour at row 3.
        while (!list.empty()) {
            if (list.size() > static_cast<std::size_t>(ArrangeRows)) return false;
            int j = startRow;
            std::vector<CItemBase*> next;
            for (CItemBase* b : list) {
                // The size check above is not enough: rows reserved for drivers, or a start row
                // above 0, can carry a short list past the grid.
                if (j >= ArrangeRows) return false;
                const LogicalPoint at = ArrangeGridPoint(j, column);
                b->m_x = at.x;
                b->m_y = at.y;
                b->m_bArranged = 1;
                LayoutBlockPins(*b, BlockMode(*b), d_.m_linkList);
                const int start = j;
                int below = 0;
                int above = 0;
                // A split label without a readable number counts as odd and so doesn't fetch its
                // partner.
                const bool secondSplit = IsSplitLabel(b->m_strLabel) && PinNumberValue(b->m_strLabel).value_or(1) % 2 == 0;
                for (const CPin& p : d_.m_linkList) {
                    if (p.m_strLabel == b->m_strLabel && p.m_bConnected && !Holds(next, p.DriverLabel)) {
                        if (CItemBase* v = FindBlock(d_.m_blockList, p.DriverLabel)) {
                            if (!v->m_bArranged) {
                                // The usual case: a driver not yet placed goes into the next
                                // column.
                                Next(next, v, j);
                            } else if (v->m_x >= b->m_x) {
                                // The driver already stands in this column or further right, so
                                // its wire would run backwards. One such driver below and one
                                // above may stay; a further one is queued again and placed anew
                                // further left. The count then drops back to 1, so the next one is
                                // moved too.
                                if (b->m_y < v->m_y) ++below;
                                if (b->m_y > v->m_y) ++above;
                                if (below > 1) {
                                    Next(next, v, j);
                                    --below;
                                } else if (above > 1) {
                                    Next(next, v, j);
                                    --above;
                                }
                            }
                        }
                    }
                    if (secondSplit) {
                        // The even split block brings its partner into the next column even if no
                        // wire leads there. This runs for each pin, and Holds keeps the partner
                        // from being queued twice.
                        const auto partner = PartnerLabel(b->m_strLabel);
                        CItemBase* v = partner ? FindBlock(d_.m_blockList, *partner) : nullptr;
                        if (v && !Holds(next, *partner) && !v->m_bArranged) Next(next, v, j);
                    }
                }
                // A block that queued nothing still takes up its own row.
                if (j == start) {
                    ++j;
                    rows_ = std::max(rows_, j);
                }
            }
            // Past the left edge the arrangement goes on at the right again, below the rows used
            // so far.
            if (--column < 0) {
                column = ArrangeColumns - 1;
                startRow = rows_;
            }
            list = std::move(next);
        }
        return true;
    }

    Diagram& d_;
    // The highest row count reached by any column so far, which is also the first free row below
    // them.
    int rows_ = 0;
};

} // namespace

LogicalPoint ArrangeGridPoint(int row, int column)
{
    // Row 2, column 3 gives x = 65 + 384 = 449 and y = 40 + 248 = 288.
    return {65 + 128 * column, 40 + 124 * row};
}

bool AutoArrange(Diagram& d, platform::MessageSink& messages)
{
    // Taken before arranging, because ArrangeGrid has already moved blocks and changed pins by the
    // time it reports that a column doesn't fit.
    const ArrangeBackup backup(d);
    const bool fits = Arranger(d).ArrangeGrid();
    int largestY = 0;
    for (const CItemBase& b : d.m_blockList) largestY = std::max(largestY, b.m_y);
    // The 64 added to the lowest block's y leaves room below that point, so a block close to a
    // page's foot already counts the next page.
    const int pages = (largestY + 64) / PageHeight + 1;
    if (!fits || pages > MaxPages) {
        backup.Restore(d);
        platform::Message m;
        m.textId = StrArrangeTooLarge;
        m.icon = platform::MessageIcon::Warning;
        messages.show(m);
        return false;
    }
    // The comments stay where they are: the pages cover them too.
    int commentPages = 1;
    for (const CTextLabel& c : d.m_commentList) commentPages = std::max(commentPages, PageOfY(c.m_y));
    // Comments can raise the page count only up to MaxPages; unlike blocks, they never cause a
    // refusal.
    d.m_nPages = std::max(pages, std::min(commentPages, MaxPages));
    d.m_wireList.Clear();
    for (CPin& p : d.m_linkList) p.FanOut = 0;
    // Pins are read by index and copied, so nothing here refers into the list while ConnectPins
    // works on the diagram.
    for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) {
        const CPin input = *d.m_linkList.At(static_cast<std::ptrdiff_t>(k));
        if (input.DriverLabel.empty()) continue;
        for (std::size_t i = 0; i < d.m_linkList.Count(); ++i) {
            const CPin out = *d.m_linkList.At(static_cast<std::ptrdiff_t>(i));
            if (out.m_strLabel == input.DriverLabel && out.IsOutput() && out.m_nId == input.m_nDriverPin)
                ConnectPins(d, out, input, true);
        }
    }
    return true;
}

void AdjustMultiInputWires(Diagram& d)
{
    const LogicalRect canvas = d.Canvas();
    for (const CItemBase& block : d.m_blockList) {
        // Blocks with up to two pins keep their routes, except the shift block, which is handled
        // whatever its count.
        if (block.m_nPins <= 2 && block.m_nType != static_cast<int>(ItemType::Shift)) continue;
        const int div = block.m_nPins + ((block.m_nType == ItemType::Pwm || block.m_nType == ItemType::Shift) ? 1 : 0);
        for (const CPin& in : d.m_linkList.Pins()) {
            if (in.m_strLabel != block.m_strLabel || in.IsOutput()) continue;
            const auto k = PinNumberValue(in.PinNumber);
            if (!k) continue;
            for (CWire& wire : d.m_wireList) {
                if (wire.m_nEndPin != in.m_nId) continue;
                // A wire whose start pin is not found keeps its route.
                const int s = FirstPinIndexById(d.m_linkList, wire.m_nStartPin);
                if (s < 0) continue;
                const int xs = d.m_linkList.At(s)->m_x;
                const int ys = d.m_linkList.At(s)->m_y;
                const int xe = in.m_x;
                const int ye = in.m_y;
                wire.m_route.clear();
                if (wire.m_strFrom == wire.m_strTo) {
                    // A block wired to itself gets a loop that passes 60 below the input.
                    wire.m_route = {{xs, ye + 60}, {xe, ye + 60}};
                } else if (xs < xe) {
                    // Each input bends at its own x, so the upright parts don't lie on top of each
                    // other. From xs = 100 to xe = 180 with div = 4 the step is 20: input 1 bends
                    // at 120, input 3 at 160.
                    const int m = xs + ((xe - xs) / div) * *k;
                    wire.m_route = {{m, ys}, {m, ye}};
                } else {
                    // The source isn't left of the input, so the wire crosses on a level halfway
                    // between the two pins.
                    const int n = ys + (ye - ys) / 2;
                    wire.m_route = {{xs, n}, {xe, n}};
                }
                // A loop below an input on the last page is brought onto the canvas.
                wire.Route({xs, ys}, {xe, ye}, canvas);
            }
        }
    }
}

} // namespace dorvik::editor
