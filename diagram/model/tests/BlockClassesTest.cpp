/*
 * Checks block objects without a diagram file or a view: what the factory makes for a type code,
 * how a block is found again under its own class, what a clone keeps, and which parameter text a
 * block shows. Most tests run a table or a range of type codes through one loop, and a trace or a
 * streamed code names the failing entry. The clone and text tables hold small functions that set
 * up a block, so the loop handles blocks by their base class and only the table knows the real
 * one. The last test covers the order of numbered constant blocks in a list.
 */
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Diagram.h"
#include "diagram/model/ItemType.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

using namespace dorvik;

namespace {

// Casting to a reference throws std::bad_cast when the block is of another class, so a wrong type
// code in a table ends the test instead of reading foreign memory.
template <class T>
T& as(CItemBase& b)
{
    return dynamic_cast<T&>(b);
}

// Every type makes the class of its own, with the type and pin count of the table.
TEST(BlockClasses, EveryTypeMakesItsOwnClassWithWorkingDefaults)
{
    for (int type = 2; type <= 36; ++type) {
        auto block = MakeBlock(type);
        // Codes 32 to 35 are expected to make no block; the continue keeps them away from the
        // checks below, which dereference it.
        if (type >= 32 && type <= 35) {
            EXPECT_EQ(block, nullptr) << type;
            continue;
        }
        // ASSERT leaves the test at a null block, where EXPECT would carry on into the
        // dereferences that follow.
        ASSERT_NE(block, nullptr) << type;
        EXPECT_EQ(block->m_nType, type);
        EXPECT_EQ(block->m_nPins, FindItemType(type)->pins) << type;
        auto copy = block->Clone();
        // typeid of a dereferenced block gives its real class, so a Clone that returned a plain
        // base object would fail here.
        EXPECT_EQ(typeid(*copy), typeid(*block)) << type;
    }
    // The block made inside each of these lines lives until the end of the full expression, long
    // enough for the reference from as to be read.
    EXPECT_EQ(as<CRTC>(*MakeBlock(22)).m_strOnYear, "03");
    EXPECT_EQ(as<CPWM>(*MakeBlock(11)).m_nPeriod[7], 1);
    EXPECT_EQ(as<CHMI>(*MakeBlock(10)).m_nCellGlyph[47], 279);
    EXPECT_EQ(as<CHMI>(*MakeBlock(10)).m_chCells[0], 0x20);
    EXPECT_EQ(as<CLink>(*MakeBlock(13)).m_nLength, 8);
    EXPECT_EQ(BlockRunState{}.m_bFirstScan, 1); // a counter's run starts with its first scan
    EXPECT_EQ(as<CComparator>(*MakeBlock(23)).m_nParam, 1);
    EXPECT_EQ(as<CHSInput>(*MakeBlock(4)).m_nFrequency, 1);
}

// The visitor hands every block on as the class the factory made it, whose Type is its code;
// BlockAs finds a block only under its own class, and a code that names no class reaches the
// visitor as the base class.
TEST(BlockClasses, TheVisitorAndBlockAsFindTheClassOfEveryTypeCode)
{
    for (int type = 2; type <= 36; ++type) {
        auto block = MakeBlock(type);
        // Skips the codes without a block, 32 to 35.
        if (!block) continue;
        const CItemBase& constBlock = *block;
        VisitBlock(constBlock, [&]<class T>(const T& own) {
            EXPECT_EQ(typeid(own), typeid(*block)) << type;
            // T is the class the visitor chose at compile time. The branch not taken is not
            // instantiated, so T::Type need not exist in CItemBase.
            if constexpr (!std::is_same_v<T, CItemBase>) EXPECT_EQ(type, T::Type);
            else ADD_FAILURE() << type << " reached the visitor as the base class";
        });
        // Comparing two truth values tests both directions for each code: at ItemType::Timer the
        // block must be found as CTimer, and at all other codes it must not be.
        EXPECT_EQ(BlockAs<CTimer>(block.get()) != nullptr, type == ItemType::Timer) << type;
        EXPECT_EQ(BlockAs<CInput>(&constBlock) != nullptr, type == ItemType::Input) << type;
        EXPECT_EQ(BlockAs<CSplitBlock>(block.get()) != nullptr, type == ItemType::Split) << type;
    }
    // The cast gives the null pointer a block type to work with; the expected answer is null
    // again, without a dereference.
    EXPECT_EQ(BlockAs<CTimer>(static_cast<CItemBase*>(nullptr)), nullptr);

    CSet set; // made by no type code
    CItemBase& unnamed = set;
    EXPECT_TRUE(VisitBlock(unnamed, []<class T>(T&) { return std::is_same_v<T, CItemBase>; }));
    // False is the expected sign that no field list exists for the block, so the empty function
    // passed in has nothing to work on.
    EXPECT_FALSE(WithFieldList(unnamed, [](auto&) {}));
}

// Per class: a block with every own word set, its clone, and what the clone must hold.
TEST(BlockClasses, CloneRulesPerClass)
{
    // One row per type code: set fills the words of the class, check reads them from the clone.
    // The words every block has are set and checked in the loop below, so a row deals with its own
    // class only.
    const struct {
        int type;
        std::function<void(CItemBase&)> set;
        std::function<void(CItemBase&)> check;
    } cases[] = {
        {3, [](CItemBase& b) { as<CAinput>(b).m_fValue = 2.5f; },
         [](CItemBase& c) { EXPECT_FLOAT_EQ(as<CAinput>(c).m_fValue, 2.5f); }},
        {4, [](CItemBase& b) { as<CHSInput>(b).m_nFrequency = 700; },
         [](CItemBase& c) { EXPECT_EQ(as<CHSInput>(c).m_nFrequency, 700); }},
        {10,
         [](CItemBase& b) {
             auto& h = as<CHMI>(b);
             h.m_bHidden = 1;
             h.m_chCells[5] = 'A';
             h.m_nCellGlyph[5] = 312;
         },
         [](CItemBase& c) {
             auto& h = as<CHMI>(c);
             EXPECT_EQ(h.m_bHidden, 1);
             EXPECT_EQ(h.m_chCells[5], 'A');
             EXPECT_EQ(h.m_nCellGlyph[5], 312);
         }},
        {11,
         [](CItemBase& b) {
             auto& p = as<CPWM>(b);
             p.m_nWidth[2] = 5;
             p.m_nPeriod[2] = 9;
             p.m_nSetting = 4;
         },
         [](CItemBase& c) {
             auto& p = as<CPWM>(c);
             EXPECT_EQ(p.m_nWidth[2], 5);
             EXPECT_EQ(p.m_nPeriod[2], 9);
             // Set to 4 above, yet expected as 0: the selected setting is not carried into a
             // clone, while the width and period arrays are.
             EXPECT_EQ(p.m_nSetting, 0);
         }},
        {12, [](CItemBase& b) { as<CShift>(b).m_nOutputKind = 1; as<CShift>(b).m_nOutputs = 3; },
         [](CItemBase& c) {
             EXPECT_EQ(as<CShift>(c).m_nOutputKind, 1);
             EXPECT_EQ(as<CShift>(c).m_nOutputs, 3);
         }},
        {13,
         [](CItemBase& b) {
             // The six values all differ, so a clone that mixed up two of the words would be
             // noticed.
             auto& l = as<CLink>(b);
             l.m_nMode = 1;
             l.m_nItemKind = 5;
             l.m_nFirstItem = 4;
             l.m_nStationSlot = 6;
             l.m_nLength = 2;
             l.m_nFirstWord = 49;
         },
         [](CItemBase& c) {
             auto& l = as<CLink>(c);
             EXPECT_EQ(l.m_nMode, 1);
             EXPECT_EQ(l.m_nItemKind, 5);
             EXPECT_EQ(l.m_nFirstItem, 4);
             EXPECT_EQ(l.m_nStationSlot, 6);
             EXPECT_EQ(l.m_nLength, 2);
             EXPECT_EQ(l.m_nFirstWord, 49);
         }},
        {36, [](CItemBase& b) { as<CSplitBlock>(b).m_bSecond = 1; },
         [](CItemBase& c) {
             EXPECT_EQ(as<CSplitBlock>(c).m_bSecond, 1);
             // The loop puts "text" into m_strParam before cloning, so an empty string here shows
             // that the clone of this class drops it.
             EXPECT_TRUE(c.m_strParam.empty());
         }},
        {20,
         [](CItemBase& b) {
             auto& t = as<CTimer>(b);
             t.m_nMode = 6;
             t.m_fPreset2 = 3.0f;
             t.m_nTimerNo2 = 9;
         },
         [](CItemBase& c) {
             auto& t = as<CTimer>(c);
             EXPECT_EQ(t.m_nMode, 6);
             EXPECT_FLOAT_EQ(t.m_fPreset2, 3.0f);
             EXPECT_EQ(t.m_nTimerNo2, 9);
         }},
        {21,
         [](CItemBase& b) {
             // As with the link, no two of the six values are equal, so swapped limits or a
             // swapped preset would show.
             auto& k = as<CCounter>(b);
             k.m_nPreset = 10;
             k.m_nMode = 7;
             k.m_fFixedTime = 1.5f;
             k.m_nLower = 2;
             k.m_nUpper = 8;
             k.m_nCounterNo = 3;
         },
         [](CItemBase& c) {
             auto& k = as<CCounter>(c);
             EXPECT_EQ(k.m_nPreset, 10);
             EXPECT_EQ(k.m_nMode, 7);
             EXPECT_FLOAT_EQ(k.m_fFixedTime, 1.5f);
             EXPECT_EQ(k.m_nLower, 2);
             EXPECT_EQ(k.m_nUpper, 8);
             EXPECT_EQ(k.m_nCounterNo, 3);
         }},
        {22,
         [](CItemBase& b) {
             auto& r = as<CRTC>(b);
             r.m_nMode = 2;
             r.m_strOnYear = "09";
             r.m_nOffMonth = 11;
             r.m_nRtcNo = 4;
         },
         [](CItemBase& c) {
             auto& r = as<CRTC>(c);
             EXPECT_EQ(r.m_nMode, 2);
             EXPECT_EQ(r.m_strOnYear, "09");
             EXPECT_EQ(r.m_nOffMonth, 11);
             EXPECT_EQ(r.m_nRtcNo, 4);
         }},
        {23,
         [](CItemBase& b) {
             auto& g = as<CComparator>(b);
             g.m_nMode = 3;
             g.m_fReference = 4.5f;
             g.m_nParam = 123;
             g.m_nComparatorNo = 2;
         },
         [](CItemBase& c) {
             auto& g = as<CComparator>(c);
             EXPECT_EQ(g.m_nMode, 3);
             EXPECT_FLOAT_EQ(g.m_fReference, 4.5f);
             EXPECT_EQ(g.m_nParam, 123);
             EXPECT_EQ(g.m_nComparatorNo, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto block = MakeBlock(c.type);
        block->m_strLabel = "B07";
        block->m_strComment = "note";
        block->m_strParam = "text";
        // Selection belongs to the block on the canvas: the source is selected here and the copy
        // must come out unselected.
        block->m_bSelected = 1;
        // Runs after the common words are filled and before Clone, so a row could still override
        // one of them.
        c.set(*block);
        auto copy = block->Clone();
        EXPECT_EQ(copy->m_strLabel, "B07");
        EXPECT_EQ(copy->m_strComment, "note");
        EXPECT_EQ(copy->m_bSelected, 0);
        c.check(*copy);
    }
}

// Compares whole texts character by character, so spaces, line ends and number widths count.
// Stored modes start at 0 and are shown from 1.
TEST(BlockClasses, ParameterTextsPerClassAndMode)
{
    const struct {
        const char* name;
        int type;
        std::function<void(CItemBase&, BlockRunState&)> set; // the block and its run-time words
        const char* text;
        int simulating = 0; // the table holds a simulation's values
    } cases[] = {
        {"timer mode 1", 20,
         [](CItemBase& b, BlockRunState& /*run*/) {
             // The mode and time base are left as the factory made them; the preset 12.34 is then
             // shown with two decimals.
             auto& t = as<CTimer>(b);
             t.m_nTimerNo1 = 3;
             t.m_fPreset1 = 12.34f;
         },
         "mode: 1\nTimer: 3\nCur Value1: 0.00\nPre Value1: 12.34\n"},
        {"timer in tenths and minutes", 20,
         [](CItemBase& b, BlockRunState& /*run*/) {
             // Stored mode 2 reads "mode: 3". Time base 1 gives one decimal, padded to four
             // places, so 5.0 appears as " 5.0" after the separating space.
             auto& t = as<CTimer>(b);
             t.m_nMode = 2;
             t.m_nTimeBase1 = 1;
             t.m_fPreset1 = 5.0f;
         },
         "mode: 3\nTimer: 0\nCur Value1:  0.0\nPre Value1:  5.0\n"},
        {"timer mode 7 times twice", 20,
         [](CItemBase& b, BlockRunState& /*run*/) {
             // Stored mode 6 adds a second group of lines for the second timer. Time bases 2 and 3
             // show whole numbers padded to four places, and the second "Timer:" has no space
             // before its number.
             auto& t = as<CTimer>(b);
             t.m_nMode = 6;
             t.m_nTimeBase1 = 2;
             t.m_nTimeBase2 = 3;
             t.m_nTimerNo1 = 1;
             t.m_nTimerNo2 = 2;
             t.m_fPreset1 = 30.0f;
             t.m_fPreset2 = 2.0f;
         },
         "mode: 7\nTimer: 1\nCur Value1:    0\nPre Value1:   30\nTimer:2\nCur Value2:    0\nPre Value2:    2\n"},
        {"counter", 21,
         [](CItemBase& b, BlockRunState& /*run*/) {
             as<CCounter>(b).m_nPreset = 12;
             as<CCounter>(b).m_nCounterNo = 4;
         },
         "mode: 1\nCounter: 4\nCur Value: 0\nPre Value: 12\n"},
        {"counter mode 8 while editing", 21,
         [](CItemBase& b, BlockRunState& run) {
             // The run state holds an elapsed time of 0.25, but with simulating at 0 the text must
             // end after the limits and leave it out.
             auto& k = as<CCounter>(b);
             k.m_nMode = 7;
             k.m_fFixedTime = 0.5f;
             k.m_nUpper = 90;
             k.m_nLower = 10;
             run.m_fCurFixedTime = 0.25f;
         },
         "mode: 8\nCounter: 0\nFixed Time: 0.50\nUpper: 90\nLower: 10\n"},
        {"counter mode 8 while simulating", 21,
         [](CItemBase& b, BlockRunState& run) {
             // The 1 at the end of this row turns simulating on, which adds the elapsed time and
             // the count of 6 as two more lines.
             auto& k = as<CCounter>(b);
             k.m_nMode = 7;
             run.m_fCurFixedTime = 0.25f; // no gate time: the elapsed time shows 0
             run.m_nCount = 6;
         },
         "mode: 8\nCounter: 0\nFixed Time: 0.00\nUpper: 0\nLower: 0\nCur Fixed Time: 0.00\nCur Value: 6\n", 1},
        {"new clock switch", 22, [](CItemBase&, BlockRunState&) {}, "mode: 1\nRTC: 0\nSU -> SU\nOn : 0:0\nOff: 0:0\n"},
        {"clock switch by weekdays", 22,
         [](CItemBase& b, BlockRunState& /*run*/) {
             // Day 1 is MO, and the space after the arrow stays even when the name is empty. Hours
             // and minutes are not padded, so 5 and 7 give "5:7".
             auto& r = as<CRTC>(b);
             r.m_nDayFrom = 1;
             r.m_nDayTo = 9; // no such day: an empty name
             r.m_nOnHour = 5;
             r.m_nOnMinute = 7;
         },
         "mode: 1\nRTC: 0\nMO -> \nOn : 5:7\nOff: 0:0\n"},
        {"clock switch by dates", 22, [](CItemBase& b, BlockRunState& /*run*/) { as<CRTC>(b).m_nMode = 2; },
         "mode: 3\nRTC: 0\nOn : 03.1.1\nOff: 03.1.1\n"},
        {"comparator of two values", 23, [](CItemBase& b, BlockRunState& /*run*/) { as<CComparator>(b).m_fReference = 1.5f; },
         "mode: 1\nAnalog: 0\nCur Value1: 0.00\nCur Value2: 0.00\nRef Value: 1.50\n"},
        {"comparator against the reference", 23, [](CItemBase& b, BlockRunState& /*run*/) { as<CComparator>(b).m_nMode = 3; },
         "mode: 4\nAnalog: 0\nCur Value1: 0.00\nRef Value: 0.00\n"},
        {"PWM while off keeps its text", 11, [](CItemBase&, BlockRunState&) {}, "kept"},
        {"PWM while on", 11,
         [](CItemBase& b, BlockRunState& run) {
             // A value of 1 switches the block on. Setting 2 is shown as "Mode:3" and picks index
             // 2 of both arrays, hence 100 and 40; this text has no line end at its close.
             auto& p = as<CPWM>(b);
             run.m_nValue = 1;
             p.m_nSetting = 2;
             p.m_nPeriod[2] = 100;
             p.m_nWidth[2] = 40;
         },
         "Mode:3\nT:100 t:40"},
        {"high-speed input", 4, [](CItemBase&, BlockRunState&) {}, "Value:1\n"},
        {"input has none", 2, [](CItemBase&, BlockRunState&) {}, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = MakeBlock(c.type);
        // A known text tells a class that builds its own text from one that answers with the
        // stored one: a row expecting "kept" wants the latter.
        block->m_strParam = "kept";
        // A fresh run state per row, so a count or elapsed time set for one row cannot reach the
        // next.
        BlockRunState run;
        c.set(*block, run);
        // std::as_const makes the call go through a const block, so the text has to be available
        // without changing it.
        EXPECT_EQ(std::as_const(*block).ParamText(run, RunModes{c.simulating, 0}), c.text);
        EXPECT_EQ(block->m_strParam, "kept"); // asking builds the text, stores nothing
    }
    CAinput analog;
    analog.m_fValue = 2.5f;
    EXPECT_EQ(analog.ValueLine(), "value:2.50");
}

} // namespace

// Positions in the list, not labels, are the result. The blocks are added out of order and mixed
// with another type, so neither insertion order nor a missing filter can give the expected answer.
TEST(BlockClasses, ConstantBlocksAreOrderedByNumberWithoutALimit)
{
    CItemList blocks;
    const auto add = [&](int type, const std::string& label) {
        auto b = MakeBlock(type);
        b->m_strLabel = label;
        blocks.Append(std::move(b));
    };
    add(14, "High03");
    add(15, "Low02");
    add(14, "High01");
    add(24, "B01");
    add(14, "High02");
    add(15, "Low01");
    // The High blocks sit at positions 0, 2 and 4 with numbers 3, 1 and 2, so by number the order
    // is 2, 4, 0.
    EXPECT_EQ(ConstantBlocksInOrder(blocks, "High"), (std::vector<std::size_t>{2, 4, 0}));
    EXPECT_EQ(ConstantBlocksInOrder(blocks, "Low"), (std::vector<std::size_t>{5, 1}));
    // Adds High99 down to High0 and then High99 down to High50, without leading zeros and with
    // repeated numbers. With the three from before that makes 153, and duplicates must all be
    // kept.
    for (int i = 0; i < 150; ++i) add(14, "High" + std::to_string(99 - i % 100));
    const auto order = ConstantBlocksInOrder(blocks, "High");
    // ASSERT guards the call of back() below, which needs a list that is not empty.
    ASSERT_EQ(order.size(), 153u);
    EXPECT_EQ(blocks.At(static_cast<std::ptrdiff_t>(order.back()))->m_strLabel, "High99");
    // From 100 on the whole number counts: High100 follows High99.
    add(14, "High100");
    // Added after High100 so that the last block appended is not the one expected at the end.
    add(14, "High05");
    const auto wide = ConstantBlocksInOrder(blocks, "High");
    EXPECT_EQ(blocks.At(static_cast<std::ptrdiff_t>(wide.back()))->m_strLabel, "High100");
    // The number starts at index 4, after "High". 4294967296 is 2 to the power of 32, which would
    // wrap to 0 in 32 bits; the result must stop at the largest int instead.
    EXPECT_EQ(LabelNumberAfter("High4294967296", 4), std::numeric_limits<int>::max());
}
