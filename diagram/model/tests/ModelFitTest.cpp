#include "diagram/model/ModelFit.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"

#include <gtest/gtest.h>

using namespace dorvik;

// A function block fits when the model offers its number (both numbers of a timer that
// times twice); a block of any other class fits whatever its words.
TEST(ModelFit, FunctionBlocksFitByTheirNumbers)
{
    CModelInfo model;
    model.m_nTimers = 15;
    model.m_nCounters = 8;
    model.m_nRtc = 4;
    model.m_nComparators = 2;
    const struct {
        const char* what;
        int type;
        int first;      // the block's number
        int mode;       // a timer's mode
        int second;     // a timer's second number
        bool fits;
    } cases[] = {
        {"timer 15", 20, 15, 0, 0, true},
        {"timer 16", 20, 16, 0, 0, false},
        {"timer 0", 20, 0, 0, 0, false},
        {"second timer unused", 20, 1, 0, 16, true},
        {"second timer outside", 20, 1, 6, 16, false},
        {"second timer inside", 20, 1, 6, 2, true},
        {"counter 8", 21, 8, 0, 0, true},
        {"counter 9", 21, 9, 0, 0, false},
        {"clock switch 4", 22, 4, 0, 0, true},
        {"clock switch 5", 22, 5, 0, 0, false},
        {"comparator 2", 23, 2, 0, 0, true},
        {"comparator 3", 23, 3, 0, 0, false},
        {"gate", 24, 0, 0, 0, true},
        {"split block", SplitBlockType, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto block = MakeBlock(c.type);
        ASSERT_NE(block, nullptr);
        if (auto* t = BlockAs<CTimer>(block.get())) {
            t->m_nTimerNo1 = c.first;
            t->m_nMode = c.mode;
            t->m_nTimerNo2 = c.second;
        }
        if (auto* k = BlockAs<CCounter>(block.get())) k->m_nCounterNo = c.first;
        if (auto* r = BlockAs<CRTC>(block.get())) r->m_nRtcNo = c.first;
        if (auto* g = BlockAs<CComparator>(block.get())) g->m_nComparatorNo = c.first;
        EXPECT_EQ(BlockFitsModel(*block, model), c.fits);
    }
}
