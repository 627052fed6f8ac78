/*
 * Fills one diagram with numbered blocks and looks them up by kind letter and number, comparing
 * the returned block by address. The references taken while filling the diagram are the expected
 * values, so a block must stay where it is as later ones are added. Number 2 is shared between
 * classes, so a lookup that ignored the letter would return the wrong block.
 */
#include "diagram/panel/PanelBlocks.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace dorvik {
namespace {

// Each kind letter finds only blocks of its own class, by their own number; a paired
// timer answers to its second number too, an unpaired one does not.
TEST(PanelBlocks, AKindAndNumberFindOnlyTheirOwnClass)
{
    Diagram d;
    auto& timer = test::AddBlock<CTimer>(d, "B01");
    timer.m_nTimerNo1 = 2;
    timer.m_nTimerNo2 = 3;
    auto& paired = test::AddBlock<CTimer>(d, "B02");
    // Mode 6 makes this timer paired; B01 keeps its default mode, so its second number 3 must find
    // nothing.
    paired.m_nMode = 6;
    paired.m_nTimerNo1 = 4;
    paired.m_nTimerNo2 = 5;
    auto& counter = test::AddBlock<CCounter>(d, "B03");
    counter.m_nCounterNo = 2;
    auto& comparator = test::AddBlock<CComparator>(d, "B04");
    comparator.m_nComparatorNo = 2;
    auto& clock = test::AddBlock<CRTC>(d, "B05");
    clock.m_nRtcNo = 2;
    test::AddBlock<CHMI>(d, "H02");

    struct Case {
        char kind;
        int n;
        const CItemBase* block;
        bool second;
    };
    // The last field is true just for T5, which reaches B02 through its second number; T4 reaches
    // the same block through its first.
    const std::vector<Case> cases = {
        {'T', 2, &timer, false},  {'T', 3, nullptr, false},    {'T', 4, &paired, false}, {'T', 5, &paired, true},
        {'C', 2, &counter, false}, {'C', 3, nullptr, false},   {'G', 2, &comparator, false},
        {'R', 2, &clock, false},  {'R', 4, nullptr, false},    {'H', 2, nullptr, false}, {'X', 2, nullptr, false},
    };
    for (const Case& c : cases) {
        const auto found = FindNumberedBlock(std::as_const(d), c.kind, c.n);
        EXPECT_EQ(found.block, c.block) << c.kind << c.n;
        EXPECT_EQ(found.second, c.second) << c.kind << c.n;
        // The same lookup runs on a non-const diagram, so both forms must agree on the block.
        EXPECT_EQ(FindNumberedBlock(d, c.kind, c.n).block, c.block) << c.kind << c.n;
    }
}

} // namespace
} // namespace dorvik
