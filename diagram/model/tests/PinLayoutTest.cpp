/*
 * Checks where a block's pins go and how they are numbered. The table test has MakeBlockPins
 * append a block's pins to a list that already holds another block's pin, then compares them with
 * a row of expected values. The other tests cover type and mode pairs without a layout, and
 * LayoutBlockPins, which moves existing pins after their block and returns how many it could not
 * place.
 */
#include "diagram/model/BlockFactory.h"
#include "diagram/model/PinLayout.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

// Positions are absolute, with the block's corner added in. Outputs count from "0" and inputs from
// "1", so type 20 has an output "1" and an input "1" that only the direction tells apart.
struct Placed {
    int direction;
    std::string number;
    int x, y;
};

struct LayoutCase {
    int type, mode, x, y;
    std::vector<Placed> pins; // in creation order
};

class PinLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PinLayoutTable, PlacedPinsInOrderAndPosition)
{
    const LayoutCase& c = GetParam();
    auto block = MakeBlock(c.type);
    ASSERT_NE(block, nullptr);
    block->m_x = c.x;
    block->m_y = c.y;
    block->SetLabel("B03");
    block->m_nPins = *PinCountOf(c.type, c.mode);

    CPinList pins;
    CPin other;
    // New ids continue after the one already in the list: with 9 present the block's pins get 10,
    // 11 and so on, and its pin k sits at index k + 1.
    other.m_nId = 9;
    other.m_strLabel = "B01";
    pins.Append(other);
    ASSERT_TRUE(MakeBlockPins(*block, c.mode, pins));
    ASSERT_EQ(pins.Count(), c.pins.size() + 1);
    EXPECT_EQ(static_cast<std::size_t>(block->m_nPins), c.pins.size());
    for (std::size_t k = 0; k < c.pins.size(); ++k) {
        const CPin& p = *pins.At(static_cast<std::ptrdiff_t>(k + 1));
        SCOPED_TRACE("pin " + std::to_string(k));
        EXPECT_EQ(p.m_nId, 10 + static_cast<int>(k));
        EXPECT_EQ(p.PinDirection, c.pins[k].direction);
        EXPECT_EQ(p.PinNumber, c.pins[k].number);
        EXPECT_EQ(p.m_x, c.pins[k].x);
        EXPECT_EQ(p.m_y, c.pins[k].y);
        EXPECT_EQ(p.m_strLabel, "B03");
        EXPECT_EQ(p.m_bConnected, 0);
        EXPECT_EQ(p.FanOut, 0);
    }
}

constexpr int O = PinOutput;
constexpr int I = PinInput;

// Except in mode 7 of type 21 and the split halves, the n pins of a side sit at 60 * k / (n + 1)
// below the block's y: four inputs give 12, 24, 36 and 48.
INSTANTIATE_TEST_SUITE_P(
    Types, PinLayoutTable,
    ::testing::Values(
        LayoutCase{31, 0, 100, 200, {{O, "0", 160, 230}, {I, "1", 100, 230}}},
        LayoutCase{2, 0, 0, 0, {{O, "0", 60, 30}}},
        LayoutCase{8, 0, 0, 0, {{O, "0", 60, 30}, {I, "1", 0, 30}}},
        LayoutCase{10, 0, 0, 0, {{I, "1", 0, 30}}},
        LayoutCase{13, 0, 0, 0, {{I, "1", 0, 30}}},
        LayoutCase{11, 0, 0, 0, {{I, "1", 0, 12}, {I, "2", 0, 24}, {I, "3", 0, 36}, {I, "4", 0, 48}}},
        LayoutCase{12, 0, 0, 0, {{I, "1", 0, 20}, {I, "2", 0, 40}}},
        LayoutCase{17, 0, 0, 0, {{O, "0", 60, 30}, {I, "1", 0, 20}, {I, "2", 0, 40}}},
        LayoutCase{24, 0, 0, 0, {{O, "0", 60, 30}, {I, "1", 0, 15}, {I, "2", 0, 30}, {I, "3", 0, 45}}},
        LayoutCase{20, 0, 0, 0, {{O, "0", 60, 20}, {O, "1", 60, 40}, {I, "1", 0, 20}, {I, "2", 0, 40}}},
        LayoutCase{20, 2, 0, 0,
                   {{O, "0", 60, 20}, {O, "1", 60, 40}, {I, "1", 0, 15}, {I, "2", 0, 30}, {I, "3", 0, 45}}},
        LayoutCase{20, 6, 0, 0,
                   {{O, "0", 60, 15}, {O, "1", 60, 30}, {O, "2", 60, 45},
                    {I, "1", 0, 15}, {I, "2", 0, 30}, {I, "3", 0, 45}}},
        LayoutCase{21, 0, 0, 100,
                   {{O, "0", 60, 120}, {O, "1", 60, 140},
                    {I, "1", 0, 112}, {I, "2", 0, 124}, {I, "3", 0, 136}, {I, "4", 0, 148}}},
        LayoutCase{21, 7, 0, 100,
                   {{O, "0", 60, 120}, {O, "1", 60, 140}, {I, "1", 0, 103}, {I, "2", 0, 115},
                    {I, "3", 0, 127}, {I, "4", 0, 140}, {I, "5", 0, 152}}},
        LayoutCase{23, 0, 0, 0,
                   {{O, "0", 60, 30}, {I, "1", 0, 12}, {I, "2", 0, 24}, {I, "3", 0, 36}, {I, "4", 0, 48}}},
        LayoutCase{23, 3, 0, 0, {{O, "0", 60, 30}, {I, "1", 0, 15}, {I, "2", 0, 30}, {I, "3", 0, 45}}},
        LayoutCase{36, SplitFirst, 10, 10, {{I, "1", 10, 22}}},
        LayoutCase{36, SplitSecond, 10, 10, {{O, "", 58, 22}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) {
        // gtest wants unique names without signs, so two rows cannot share both type and mode, and
        // no row can have a negative mode.
        return "Type" + std::to_string(p.param.type) + "Mode" + std::to_string(p.param.mode);
    });

TEST(PinLayout, UnknownTypesAndModesGiveNothing)
{
    // The table has rows for mode 6 of type 20 and mode 7 of type 21, so 7 and 8 are the first
    // modes past them.
    for (auto [type, mode] : {std::pair{1, 0}, {35, 0}, {20, 7}, {20, -1}, {21, 8}, {23, 5}, {36, 2}}) {
        EXPECT_FALSE(PinCountOf(type, mode)) << type << "/" << mode;
        EXPECT_FALSE(PinsOfType(type, mode)) << type << "/" << mode;
    }
    EXPECT_EQ(PinCountOf(24, 99), 4); // a plain block has no modes
    auto timer = MakeBlock(20);
    CPinList pins;
    EXPECT_FALSE(MakeBlockPins(*timer, 9, pins));
    EXPECT_EQ(pins.Count(), 0u);
}

TEST(PinLayout, LayoutFollowsTheBlockAndLeavesForeignNumbers)
{
    auto block = MakeBlock(24);
    block->SetLabel("B01");
    CPinList pins;
    ASSERT_TRUE(MakeBlockPins(*block, 0, pins));
    pins.At(1)->m_bConnected = 1;
    pins.At(1)->DriverLabel = "I01";
    CPin foreign;
    foreign.m_strLabel = "B01";
    foreign.PinNumber = "7"; // damaged: an AND has no input 7
    foreign.m_nId = 50;
    foreign.m_x = -5;
    pins.Append(foreign);
    // "1x" must be refused whole: taken as 1, it would land on input 1 and the count returned
    // below would be 1, not 2.
    CPin garbled = foreign;
    garbled.PinNumber = "1x";
    pins.Append(garbled);

    block->m_x = 300;
    block->m_y = 400;
    EXPECT_EQ(LayoutBlockPins(*block, 0, pins), 2);
    // These are the offsets of the type 24 row: 300 + 60 and 400 + 30 for the output, 400 + 15 for
    // the first input.
    EXPECT_EQ(pins.At(0)->m_x, 360);
    EXPECT_EQ(pins.At(0)->m_y, 430);
    EXPECT_EQ(pins.At(1)->m_x, 300);
    EXPECT_EQ(pins.At(1)->m_y, 415);
    EXPECT_EQ(pins.At(1)->DriverLabel, "I01");
    EXPECT_EQ(pins.At(4)->m_x, -5);

    block->m_nPins = 0; // a damaged pin count places no input
    // The three inputs and the two stray pins make 5; the output is placed whatever the count
    // says.
    EXPECT_EQ(LayoutBlockPins(*block, 0, pins), 5);
}

} // namespace
