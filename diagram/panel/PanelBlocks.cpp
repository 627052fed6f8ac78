// The panel's lookups of a diagram's numbered blocks.
#include "diagram/panel/PanelBlocks.h"

#include "diagram/model/BlockClasses.h"

#include <cstddef>

namespace dorvik {

namespace {

// One search serves both overloads below: Item carries the constness, so a const diagram can only
// yield a pointer to a const block.
template <typename Item>
NumberedBlock<Item> Find(auto& list, char kind, int n)
{
    for (Item& block : list) {
        Item* b = &block;
        switch (kind) {
        case 'T':
            if (const auto* t = BlockAs<CTimer>(b)) {
                if (t->m_nTimerNo1 == n) return {b, false};
                // The second number counts only in mode 6; in other modes it is ignored. The first
                // number is tested before it, so a timer with both numbers equal is reported with
                // `second` false.
                if (t->m_nMode == 6 && t->m_nTimerNo2 == n) return {b, true};
            }
            break;
        case 'C':
            if (const auto* c = BlockAs<CCounter>(b); c && c->m_nCounterNo == n) return {b, false};
            break;
        case 'G':
            if (const auto* g = BlockAs<CComparator>(b); g && g->m_nComparatorNo == n) return {b, false};
            break;
        case 'R':
            if (const auto* r = BlockAs<CRTC>(b); r && r->m_nRtcNo == n) return {b, false};
            break;
        // An unknown kind ends the search at the first block, with the same empty result an empty
        // list or a missing number gives.
        default: return {};
        }
    }
    return {};
}

} // namespace

NumberedBlock<CItemBase> FindNumberedBlock(Diagram& diagram, char kind, int n)
{
    return Find<CItemBase>(diagram.m_blockList, kind, n);
}

NumberedBlock<const CItemBase> FindNumberedBlock(const Diagram& diagram, char kind, int n)
{
    return Find<const CItemBase>(diagram.m_blockList, kind, n);
}

} // namespace dorvik
