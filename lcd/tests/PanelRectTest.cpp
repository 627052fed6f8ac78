#include "lcd/PanelRect.h"

#include <gtest/gtest.h>

using lcd::PanelRect;

// A rectangle given by its corner and size and one given by its edges are the same
// rectangle: the left and top edges inside, the right and bottom ones outside.
TEST(PanelRect, SizedAndEdgedRectanglesHoldTheSamePixels)
{
    const PanelRect r = PanelRect::Sized(10, 20, 3, 2);
    EXPECT_EQ(r, (PanelRect{10, 20, 13, 22}));
    EXPECT_EQ(r.width(), 3);
    EXPECT_EQ(r.height(), 2);
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.contains(12, 21));
    EXPECT_FALSE(r.contains(13, 21));
    EXPECT_FALSE(r.contains(12, 22));
    EXPECT_FALSE(r.contains(9, 20));
    EXPECT_FALSE(r.empty());
    EXPECT_TRUE(PanelRect::Sized(10, 20, 0, 2).empty());

    const PanelRect moved = r.moved(-1, 5);
    EXPECT_EQ(moved, PanelRect::Sized(9, 25, 3, 2));
    EXPECT_TRUE(moved.contains(9, 25));
    EXPECT_FALSE(moved.contains(12, 25));
}
