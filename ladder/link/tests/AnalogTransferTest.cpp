#include "ladder/link/AnalogTransfer.h"
#include "LinkTestPrograms.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::linktest;

TEST(AnalogTransfer, ScalingOnTheLineAndBack)
{
    auto t = FullProgram();
    EXPECT_EQ(EncodeAnalogScaling(*t, 2), "2" "123-45");
    EXPECT_EQ(EncodeAnalogScaling(*t, 1), "1" "010+00");
    EXPECT_EQ(AnalogReadParameters(4), "4");
    EXPECT_TRUE(AnalogScalingIsDefault(*t, 1));
    EXPECT_FALSE(AnalogScalingIsDefault(*t, 2));

    auto copy = NewProgram();
    for (int c = 1; c <= AnalogChannelCount; ++c)
        ASSERT_TRUE(DecodeAnalogScaling(*copy, c, EncodeAnalogScaling(*t, c).substr(1))) << c;
    for (int c = 1; c <= AnalogChannelCount; ++c) EXPECT_EQ(copy->block(BlockKind::A, c), t->block(BlockKind::A, c)) << c;
}

TEST(AnalogTransfer, AWrongFieldStoresNothing)
{
    for (const char* bad : {"123*45", "1:3-45", "123-4", "A23+45", "123+4X5"}) {
        auto t = FullProgram();
        const BlockRecord before = t->block(BlockKind::A, 2);
        EXPECT_FALSE(DecodeAnalogScaling(*t, 2, bad)) << bad;
        EXPECT_EQ(t->block(BlockKind::A, 2), before) << bad;
    }
}
