/*
 * Keeps a diagram's lists consistent with its pages and derives from them what undo, the name pool
 * and a model change need. Positions and route points are turned into pages with PageOfY, and
 * Canvas, built on that, bounds the routing in Settle. TakeSnapshot and Restore copy the lists,
 * page count and glyphs in both directions, but leave the name pool and the high-speed counter
 * count alone, so MarkNamesInUse has to follow a restore. After a file is read, CoverRoutes runs
 * before Settle.
 */
#include "diagram/model/Diagram.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/NamePool.h"

#include <algorithm>
#include <array>
#include <limits>

namespace dorvik {

namespace {

// Clones of the blocks that keep the page each block was read with or settled on, and
// its identity. A clone starts without a page and with an identity of its own (as a
// pasted block does), but the page is stored in the file: a restored diagram must write
// what the diagram wrote when it was recorded; and a block that an undo brings back is
// the block that was recorded, to the run-time table too.
CItemList CloneAsRecorded(const CItemList& blocks)
{
    CItemList copy = blocks.CloneAll();
    // Original and clone are paired by index, which relies on CloneAll keeping the order and
    // number of the blocks.
    for (std::size_t i = 0; i < blocks.Count(); ++i) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        copy.At(at)->m_nPage = blocks.At(at)->m_nPage;
        copy.At(at)->m_nIdentity = blocks.At(at)->m_nIdentity;
    }
    return copy;
}

} // namespace

DiagramSnapshot Diagram::TakeSnapshot() const
{
    return {m_commentList, m_wireList, CloneAsRecorded(m_blockList), m_linkList, m_nPages, m_glyphs};
}

void Diagram::Restore(const DiagramSnapshot& snapshot)
{
    // The snapshot's blocks are cloned again, not handed over, so later edits of the diagram
    // cannot reach into the recorded step.
    m_blockList = CloneAsRecorded(snapshot.blocks);
    m_commentList = snapshot.comments;
    m_wireList = snapshot.wires;
    m_linkList = snapshot.links;
    m_nPages = snapshot.pages;
    m_glyphs = snapshot.glyphs;
}

void Diagram::Settle()
{
    // Canvas works from the positions, not from the stored m_nPage values, so routing may come
    // before the pages below are refreshed.
    RouteWires(m_wireList, m_linkList, Canvas());
    for (CItemBase& b : m_blockList) {
        b.m_nPage = PageOfY(b.m_y);
    }
    for (CTextLabel& c : m_commentList) {
        c.m_nPage = PageOfY(c.m_y);
    }
}

void Diagram::MarkNamesInUse(CNamePool& pool)
{
    // The count starts from zero on each call while the pool's marks accumulate. A caller that
    // wants marks for the present blocks alone resets the pool first.
    m_nHsCounters = 0;
    for (CItemBase& block : m_blockList) {
        // A block whose type has a name kind is marked by its label and is done with. The types
        // tested further down take numbered resources instead.
        if (const auto kind = NameKindOfItemType(block.m_nType)) {
            pool.MarkUsed(*kind, block.m_strLabel);
            continue;
        }
        if (block.m_nType == ItemType::Timer) {
            const auto& t = *BlockAs<CTimer>(&block);
            // A timer in mode 6 occupies two timer numbers. Marking just the first would leave the
            // second looking free to another block.
            if (t.m_nMode == 6) {
                const std::array<int, 2> numbers = {t.m_nTimerNo1, t.m_nTimerNo2};
                pool.MarkNumberUsed(NumberKind::T, numbers);
            } else {
                const std::array<int, 1> numbers = {t.m_nTimerNo1};
                pool.MarkNumberUsed(NumberKind::T, numbers);
            }
        } else if (block.m_nType == ItemType::Counter) {
            const auto& c = *BlockAs<CCounter>(&block);
            if (c.IsHighSpeed()) ++m_nHsCounters;
            const std::array<int, 1> numbers = {c.m_nCounterNo};
            pool.MarkNumberUsed(NumberKind::C, numbers);
        } else if (block.m_nType == ItemType::Rtc) {
            const std::array<int, 1> numbers = {BlockAs<CRTC>(&block)->m_nRtcNo};
            pool.MarkNumberUsed(NumberKind::R, numbers);
        } else if (block.m_nType == ItemType::Comparator) {
            const std::array<int, 1> numbers = {BlockAs<CComparator>(&block)->m_nComparatorNo};
            pool.MarkNumberUsed(NumberKind::G, numbers);
        }
    }
}

namespace {

// The lowest unit a block or a comment takes: a block's square reaches 60 units (a
// split block's 24) below its corner, a comment its measured text.
int LowestY(const CItemBase& b)
{
    // The rectangle's bottom is the first unit below the block, hence the 1 taken off. Without it
    // a block ending exactly at a page's edge would count for the next page.
    return b.BoundsRect().bottom - 1;
}

int LowestY(const CTextLabel& c)
{
    // A comment whose rectangle is empty or ends above its own position still counts at m_y.
    return std::max(c.m_y, c.HitRect().bottom - 1);
}

} // namespace

LogicalRect Diagram::Canvas() const
{
    // Starts from the set page count and can only grow. The corner positions decide here, whereas
    // HighestUsedPage takes the whole extent of each item.
    int pages = m_nPages;
    for (const CItemBase& b : m_blockList) pages = std::max(pages, PageOfY(b.m_y));
    for (const CTextLabel& c : m_commentList) pages = std::max(pages, PageOfY(c.m_y));
    return CanvasOf(pages);
}

void Diagram::CoverRoutes()
{
    // Taken once, before the loop raises m_nPages, so each point is compared with the same canvas.
    // The bottom itself is already outside. A point on page 10 raises the count to 8, the limit.
    const int bottom = Canvas().bottom;
    for (const CWire& w : m_wireList)
        for (const LogicalPoint& pt : w.m_route)
            if (pt.y >= bottom) m_nPages = std::max(m_nPages, std::min(PageOfY(pt.y), MaxPages));
}

int Diagram::HighestUsedPage() const
{
    int highest = 1;
    for (const CItemBase& b : m_blockList) highest = std::max(highest, PageOfY(LowestY(b)));
    for (const CTextLabel& c : m_commentList) highest = std::max(highest, PageOfY(LowestY(c)));
    for (const CWire& w : m_wireList)
        for (const LogicalPoint& pt : w.m_route) highest = std::max(highest, PageOfY(pt.y));
    return highest;
}

std::vector<BlockDemand> Diagram::BlockDemands() const
{
    std::vector<BlockDemand> out;
    out.reserve(m_blockList.Count());
    for (const CItemBase& b : m_blockList) {
        BlockDemand demand;
        demand.itemType = b.m_nType;
        // An empty label is sorted out first: size() - 1 would wrap around and substr would throw.
        demand.labelNumber = b.m_strLabel.empty() ? 0 : ParseLabelNumber(std::string_view(b.m_strLabel).substr(b.m_strLabel.size() - 1));
        if (b.m_nType == static_cast<int>(ItemType::Counter)) demand.counterMode = BlockAs<CCounter>(&b)->m_nMode;
        if (b.m_nType == static_cast<int>(ItemType::Timer)) demand.timerMode = BlockAs<CTimer>(&b)->m_nMode;
        out.push_back(demand);
    }
    return out;
}

int LabelNumberAfter(std::string_view label, std::size_t prefixLength)
{
    constexpr int largest = std::numeric_limits<int>::max();
    int n = 0;
    for (std::size_t i = prefixLength; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i) {
        const int digit = label[i] - '0';
        // The test comes before the multiplication, so nothing overflows. With n at 214748364 a
        // next digit 7 still gives 2147483647, while an 8 saturates to that same value. Once
        // there, further digits leave it unchanged. The prefix itself is not compared, and a label
        // shorter than prefixLength gives 0.
        n = n > (largest - digit) / 10 ? largest : n * 10 + digit;
    }
    return n;
}

std::vector<std::size_t> ConstantBlocksInOrder(const CItemList& blocks, std::string_view prefix)
{
    const auto numberOf = [&](const std::string& label) { return LabelNumberAfter(label, prefix.size()); };
    // Pairs of number and list index. For the prefix "High" the labels High10, High2, Low1, High2
    // give (10,0), (2,1), (2,3), and the result is 1, 3, 0. Sorting by text would put High10
    // before High2.
    std::vector<std::pair<int, std::size_t>> found;
    for (std::size_t i = 0; i < blocks.Count(); ++i) {
        const std::string& label = blocks.At(static_cast<std::ptrdiff_t>(i))->m_strLabel;
        if (label.starts_with(prefix)) found.emplace_back(numberOf(label), i);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> order;
    order.reserve(found.size());
    for (const auto& f : found) order.push_back(f.second);
    return order;
}

} // namespace dorvik
