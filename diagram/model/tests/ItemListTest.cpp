#include "diagram/model/BlockFactory.h"
#include "diagram/model/CItemList.h"
#include "diagram/model/CPin.h"
#include "diagram/model/CTextLabel.h"
#include "diagram/model/CWire.h"
#include "diagram/model/ItemList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace dorvik;

// The block list owns its blocks and is moved, never copied; the lists held by value copy.
static_assert(!std::is_copy_constructible_v<CItemList> && !std::is_copy_assignable_v<CItemList>);
static_assert(std::is_nothrow_move_constructible_v<CItemList> && std::is_nothrow_move_assignable_v<CItemList>);
static_assert(std::is_copy_constructible_v<CPinList> && std::is_copy_constructible_v<CWireList> &&
              std::is_copy_constructible_v<CTextLabelList>);
// Range-for and the range algorithms see every list as a random-access range of
// references to its elements: the block list yields the blocks, not their pointers.
static_assert(std::ranges::random_access_range<CItemList> && std::ranges::random_access_range<const CItemList>);
static_assert(std::ranges::random_access_range<CPinList> && std::ranges::random_access_range<const CWireList>);
static_assert(std::is_same_v<std::ranges::range_reference_t<CItemList>, CItemBase&>);
static_assert(std::is_same_v<std::ranges::range_reference_t<const CItemList>, const CItemBase&>);
static_assert(std::is_same_v<std::ranges::range_reference_t<const CTextLabelList>, const CTextLabel&>);

namespace {

CPin pin(int id)
{
    CPin p;
    p.m_nId = id;
    return p;
}

std::unique_ptr<CItemBase> block(int type, const std::string& label)
{
    auto b = CreateBlock(type);
    b->SetLabel(label);
    return b;
}

template <class List>
std::vector<int> ids(const List& list)
{
    std::vector<int> out;
    for (const auto& p : list) out.push_back(p.m_nId);
    return out;
}

std::vector<std::string> labels(const CItemList& list)
{
    std::vector<std::string> out;
    for (const CItemBase& b : list) out.push_back(b.m_strLabel);
    return out;
}

TEST(ItemList, ValueListsWalkInOrderAndIgnoreIndicesOutside)
{
    CPinList pins;
    EXPECT_TRUE(pins.empty());
    EXPECT_EQ(pins.begin(), pins.end());
    for (int id : {4, 9, 2}) pins.Append(pin(id));
    EXPECT_EQ(ids(pins), (std::vector<int>{4, 9, 2}));
    EXPECT_EQ(pins.size(), 3u);
    EXPECT_EQ(std::ranges::distance(pins), 3);
    // A walk writes through to the elements; the const walk sees the change.
    for (CPin& p : pins) p.m_nId *= 10;
    const CPinList& view = pins;
    EXPECT_EQ(ids(view), (std::vector<int>{40, 90, 20}));

    struct Case {
        std::ptrdiff_t index;
        int id; // 0: outside the list
    };
    const Case cases[] = {{-1, 0}, {0, 40}, {2, 20}, {3, 0}, {PTRDIFF_MAX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CPin* at = view.At(c.index);
        EXPECT_EQ(at ? at->m_nId : 0, c.id);
        EXPECT_EQ(pins.At(c.index), at);
    }
    // Remove outside the list changes nothing; inside, the rest closes up in order.
    CPinList copy = pins;
    for (std::ptrdiff_t outside : {std::ptrdiff_t{-1}, std::ptrdiff_t{3}}) EXPECT_FALSE(copy.Remove(outside));
    EXPECT_TRUE(copy.Remove(1));
    EXPECT_EQ(ids(copy), (std::vector<int>{40, 20}));
    EXPECT_EQ(ids(pins), (std::vector<int>{40, 90, 20})) << "a copy is a list of its own";
    copy.Clear();
    EXPECT_TRUE(copy.empty());

    // Wires and comments are the same list.
    CWireList wires;
    CTextLabelList comments;
    for (const char* name : {"B01", "B02"}) {
        CWire w;
        w.m_strFrom = name;
        wires.Append(w);
        CTextLabel c;
        c.m_strText = name;
        comments.Append(c);
    }
    std::string walked;
    for (const CWire& w : wires) walked += w.m_strFrom + " ";
    for (const CTextLabel& c : std::as_const(comments)) walked += c.m_strText + " ";
    EXPECT_EQ(walked, "B01 B02 B01 B02 ");
    EXPECT_FALSE(wires.Remove(2));
    EXPECT_EQ(comments.At(2), nullptr);
}

TEST(ItemList, BlockListWalksItsBlocksAndHandsARemovedOneBack)
{
    CItemList blocks;
    blocks.Append(nullptr); // ignored
    EXPECT_EQ(blocks.Count(), 0u);
    blocks.Append(block(2, "I01"));
    blocks.Append(block(3, "Q01"));
    blocks.Append(block(2, "I02"));
    EXPECT_EQ(labels(blocks), (std::vector<std::string>{"I01", "Q01", "I02"}));

    // The walk yields the very blocks At gives, in list order.
    std::ptrdiff_t i = 0;
    for (CItemBase& b : blocks) {
        EXPECT_EQ(&b, blocks.At(i++));
        b.m_x = static_cast<int>(i) * 100;
    }
    EXPECT_EQ(blocks.At(2)->m_x, 300);
    const auto from = std::as_const(blocks).begin();
    EXPECT_EQ(from[1].m_strLabel, "Q01");
    EXPECT_EQ((from + 2)->m_strLabel, "I02");
    EXPECT_EQ(std::as_const(blocks).end() - from, 3);

    for (std::ptrdiff_t outside : {std::ptrdiff_t{-1}, std::ptrdiff_t{3}}) {
        EXPECT_EQ(blocks.At(outside), nullptr);
        EXPECT_EQ(blocks.Remove(outside).get(), nullptr);
    }
    EXPECT_EQ(blocks.Count(), 3u);
    const CItemBase* q01 = blocks.At(1);
    const std::unique_ptr<CItemBase> removed = blocks.Remove(1);
    EXPECT_EQ(removed.get(), q01) << "the block itself is handed back";
    EXPECT_EQ(labels(blocks), (std::vector<std::string>{"I01", "I02"}));

    // Moving a list moves its blocks; the clones are blocks of their own.
    CItemList moved = std::move(blocks);
    const CItemList clones = moved.CloneAll();
    EXPECT_EQ(labels(clones), (std::vector<std::string>{"I01", "I02"}));
    EXPECT_NE(clones.At(0), moved.At(0));
}

} // namespace
