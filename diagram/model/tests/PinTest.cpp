/*
 * Checks the square in which a pin is hit, and how a pin list searches, copies, removes and bounds
 * its indexes.
 */
#include "diagram/model/CPin.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

CPin pin(int id, int x, int y, std::string owner = "B01")
{
    CPin p;
    p.m_nId = id;
    p.m_x = x;
    p.m_y = y;
    p.m_strLabel = std::move(owner);
    return p;
}

TEST(Pin, HitSquareExcludesRightAndBottom)
{
    const CPin p = pin(1, 100, 200);
    struct Case {
        int x, y;
        bool hit;
    };
    // The square runs from 4 below the pin's position to 3 above it on each axis: 96 to 103 in x,
    // 196 to 203 in y.
    const Case cases[] = {{96, 196, true},  {103, 203, true}, {100, 200, true},
                          {104, 200, false}, {100, 204, false}, {95, 200, false},
                          {100, 195, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST(PinList, FindPinAtTakesTheFirstAndSkipsSplitBlocks)
{
    CPinList list;
    list.Append(pin(7, 100, 100, "13"));  // split block pin, never found by pointing
    list.Append(pin(3, 102, 100, "B02"));
    list.Append(pin(5, 101, 101, "I01"));
    // All three squares cover (100, 100). List order decides, not distance, and the result is the
    // pin's id 3, not its index 1.
    EXPECT_EQ(list.FindPinAt(100, 100), 3);
    EXPECT_EQ(list.FindPinAt(0, 0), -1);

    CPinList onlySplit;
    onlySplit.Append(pin(9, 50, 50, "10"));
    EXPECT_EQ(onlySplit.FindPinAt(50, 50), -1);
}

TEST(PinList, MaxIdCopiesAndCheckedIndexes)
{
    CPinList list;
    EXPECT_EQ(list.GetMaxId(), 0);
    list.Append(pin(4, 0, 0));
    list.Append(pin(9, 0, 0));
    list.Append(pin(2, 0, 0));
    EXPECT_EQ(list.GetMaxId(), 9);

    CPinList copy = list;
    copy.At(0)->DriverLabel = "B05";
    EXPECT_TRUE(list.At(0)->DriverLabel.empty());

    EXPECT_EQ(list.At(3), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_FALSE(list.Remove(3));
    EXPECT_FALSE(list.Remove(-1));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.Count(), 2u);
    // The maximum is taken from the pins still present, so removing id 9 brings it back to 4.
    EXPECT_EQ(list.GetMaxId(), 4);

    list.Append(pin(4, 30, 40));
    ASSERT_NE(list.FindLastById(4), nullptr);
    // Two pins now share id 4; x = 30 shows that the one appended later is returned.
    EXPECT_EQ(list.FindLastById(4)->m_x, 30);
    EXPECT_EQ(list.FindLastById(99), nullptr);
}

} // namespace
