/*
 * Checks the geometry, cloning and page assignment of single blocks, then how the owning list
 * finds, removes and clones them. Most tests place a block with the helper below and probe just
 * inside and just outside its edges, so a change of size or of an edge comparison shows up here.
 * Types 24 and 36 stand for two different body shapes.
 */
#include "diagram/model/BlockFactory.h"
#include "diagram/model/CItemList.h"
#include "diagram/model/Diagram.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

std::unique_ptr<CItemBase> blockAt(int type, int x, int y, std::string label = "B01")
{
    auto block = MakeBlock(type);
    block->m_x = x;
    block->m_y = y;
    block->SetLabel(label);
    return block;
}

TEST(ItemBase, DefaultsOfANewBlock)
{
    // Taken straight from the factory, since the helper would overwrite the position and label
    // checked here.
    auto block = CreateBlock(24);
    EXPECT_EQ(block->m_x, 0);
    EXPECT_EQ(block->m_y, 20);
    EXPECT_FLOAT_EQ(block->m_fScale, 1.0f);
    EXPECT_EQ(block->m_bSelected, 0);
    EXPECT_TRUE(block->m_strLabel.empty());
}

TEST(ItemBase, HitTestOfNormalAndSplitBlocks)
{
    struct Case {
        int type, dx, dy;
        bool hit;
    };
    // For type 24 the hit area is inset by 6 on the left and right, so x offsets 6 to 53 hit,
    // while y uses the full 0 to 59. Type 36 hits up to offset 47 across and 23 down, with no
    // inset.
    const Case cases[] = {
        {24, 5, 10, false}, {24, 6, 10, true},  {24, 53, 10, true}, {24, 54, 10, false},
        {24, 6, 0, true},   {24, 6, -1, false}, {24, 6, 59, true},  {24, 6, 60, false},
        {36, 47, 23, true}, {36, 10, 30, false}, {36, 0, 0, true},  {36, 48, 0, false},
    };
    for (const Case& c : cases) {
        auto block = blockAt(c.type, 200, 300);
        EXPECT_EQ(block->HitTest(200 + c.dx, 300 + c.dy), c.hit)
            << c.type << " at +" << c.dx << ",+" << c.dy;
    }
}

TEST(ItemBase, IntersectsRectInAnyDirection)
{
    auto block = blockAt(24, 100, 100);
    EXPECT_TRUE(block->IntersectsRect({50, 50, 101, 101}));
    EXPECT_TRUE(block->IntersectsRect({101, 101, 50, 50})); // rubber band drawn upwards
    EXPECT_TRUE(block->IntersectsRect({159, 159, 300, 300}));
    EXPECT_FALSE(block->IntersectsRect({160, 100, 300, 300}));
    // Touching is not overlapping: this rectangle ends at 100, where the block begins, while the
    // one ending at 101 shares a unit with it.
    EXPECT_FALSE(block->IntersectsRect({0, 0, 100, 100}));
    auto split = blockAt(36, 100, 100, "11");
    EXPECT_FALSE(split->IntersectsRect({100, 124, 110, 130}));
}

TEST(ItemBase, CloneKeepsContentAndResetsState)
{
    auto block = blockAt(20, 120, 240, "B07");
    block->SetComment("heater");
    block->SetParamText("05.00");
    block->m_fScale = 1.5f;
    block->m_nPins = 3;
    block->m_bSelected = 1;
    block->m_nPage = 4;

    auto copy = block->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nType, 20);
    EXPECT_EQ(copy->m_strLabel, "B07");
    EXPECT_EQ(copy->m_strComment, "heater");
    EXPECT_EQ(copy->m_strParam, "05.00");
    EXPECT_EQ(copy->m_nPins, 3);
    EXPECT_EQ(copy->m_x, 120);
    EXPECT_EQ(copy->m_y, 240);
    EXPECT_FLOAT_EQ(copy->m_fScale, 1.5f);
    EXPECT_EQ(copy->m_bSelected, 0);
    EXPECT_EQ(copy->m_nPage, 0);

    auto split = blockAt(36, 0, 0, "12");
    split->SetParamText("x");
    // A clone of type 36 drops the parameter text that a type 20 clone keeps.
    EXPECT_TRUE(split->Clone()->m_strParam.empty());
    EXPECT_EQ(split->Clone()->m_nType, 36);
}

TEST(ItemBase, ASettledDiagramPutsEachBlockAndCommentOnThePageOfItsPosition)
{
    struct Case {
        int y, page;
    };
    // Only the top position decides the page: at 621 a block 60 high reaches past 680 but still
    // belongs to page 1. 1400 is 2 * 680 + 40, hence page 3.
    const Case cases[] = {{20, 1}, {621, 1}, {679, 1}, {680, 2}, {1400, 3}};
    Diagram d;
    for (const Case& c : cases) {
        d.m_blockList.Append(blockAt(24, 10, c.y));
        CTextLabel note;
        note.m_y = c.y;
        d.m_commentList.Append(note);
    }
    d.Settle();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_nPage, cases[i].page) << cases[i].y;
        EXPECT_EQ(d.m_commentList.At(static_cast<std::ptrdiff_t>(i))->m_nPage, cases[i].page) << cases[i].y;
    }
    // A block moved to another page is on it once the diagram is settled again.
    d.m_blockList.At(0)->m_y = 700;
    // The page is a stored value, so moving the block leaves it stale until Settle runs.
    EXPECT_EQ(d.m_blockList.At(0)->m_nPage, 1);
    d.Settle();
    EXPECT_EQ(d.m_blockList.At(0)->m_nPage, 2);
}

TEST(ItemBase, TextCentredOverTheBody)
{
    auto block = blockAt(24, 100, 100);
    // Each character counts 8 units: three take 24, and 100 + (60 - 24) / 2 = 118.
    EXPECT_EQ(block->CentredTextX(3), 118);
    EXPECT_EQ(block->CentredTextX(9), 94); // (60 - 72) / 2 truncates to -6
    EXPECT_EQ(block->CentredTextX(0), 130);
}

TEST(ItemList, OwnsCheckedAndHitsTheTopBlock)
{
    CItemList list;
    list.Append(blockAt(24, 100, 100, "B01"));
    list.Append(blockAt(28, 120, 100, "B02"));
    list.Append(nullptr);
    ASSERT_EQ(list.Count(), 2u);
    // Both blocks cover this point, and the one later in the list wins; at x = 110 only the first
    // is hit.
    EXPECT_EQ(list.HitTest(130, 110), 1);
    EXPECT_EQ(list.HitTest(110, 110), 0);
    EXPECT_EQ(list.HitTest(0, 0), -1);
    EXPECT_EQ(list.FindLabel("B02"), 1);
    EXPECT_EQ(list.FindLabel("B09"), -1);

    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.Remove(2), nullptr);
    EXPECT_EQ(list.Remove(-1), nullptr);

    // Cloned before the removal, to show that the copy keeps both blocks when the source list
    // loses one.
    CItemList copy = list.CloneAll();
    auto removed = list.Remove(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->m_strLabel, "B01");
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0)->m_strLabel, "B02");
    ASSERT_EQ(copy.Count(), 2u);
    EXPECT_EQ(copy.At(0)->m_strLabel, "B01");
    // Both are B02, since the removal moved it to index 0 in the source; the pointers differ
    // because the copy holds its own block.
    EXPECT_NE(copy.At(1), list.At(0));
}

} // namespace
