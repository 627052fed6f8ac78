/*
 * Checks the pool that hands out operand labels such as I01 and block numbers such as timer 3
 * within the limits of a model. Each kind has a table of names, marks for those in use and a free
 * count. Taking and marking lower the count and releasing raises it, even for entries the model
 * does not have, so the count is kept apart from the marks. Changing the model builds a new pool
 * from the old one.
 */
#include "diagram/model/NamePool.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

// Leaves analog inputs at 0 on purpose, so the tests have a kind with nothing to give.
CModelInfo model(int inputs, int timers = 15, int comparators = 15)
{
    CModelInfo m;
    m.m_nInputs = inputs;
    m.m_nAnalogInputs = 0;
    m.m_nOutputs = 4;
    m.m_nMarkers = 15;
    m.m_nTimers = timers;
    m.m_nComparators = comparators;
    return m;
}

} // namespace

TEST(LabelNumbers, FormatAndParse)
{
    // Numbers from 10 to 15 are written as one letter after the leading zero.
    EXPECT_EQ(FormatLabelNumber(9), "09");
    EXPECT_EQ(FormatLabelNumber(10), "0A");
    EXPECT_EQ(FormatLabelNumber(15), "0F");
    EXPECT_EQ(FormatLabelNumber(0), "00");
    EXPECT_EQ(ParseLabelNumber("A"), 10);
    EXPECT_EQ(ParseLabelNumber("F"), 15);
    EXPECT_EQ(ParseLabelNumber("9"), 9);
    // Only capital letters count as digits. A label that cannot be read gives 0, which is no valid
    // number.
    EXPECT_EQ(ParseLabelNumber("a"), 0);
    EXPECT_EQ(ParseLabelNumber(""), 0);
    EXPECT_GT(ParseLabelNumber("99999999999999"), 15); // stops growing, never overflows
}

TEST(NamePool, EightInputModelSkipsI07AndI08)
{
    CNamePool pool(model(8));
    // With eight inputs the last two are I09 and I0A, so from entry 6 on the position no longer
    // follows from the label: I0A is entry 7.
    EXPECT_EQ(pool.table(NameKind::I).m_names,
              (std::vector<std::string>{"I01", "I02", "I03", "I04", "I05", "I06", "I09", "I0A"}));
    for (int i = 0; i < 6; ++i) pool.TakeFirstFree(NameKind::I);
    EXPECT_EQ(pool.TakeFirstFree(NameKind::I), "I09");
    pool.MarkUsed(NameKind::I, "I0A");
    EXPECT_TRUE(pool.IsInUse(NameKind::I, 7));
    // Six taken in the loop, then I09 and I0A: 8 - 6 - 2 = 0.
    EXPECT_EQ(pool.FreeCount(NameKind::I), 0);
    EXPECT_EQ(pool.TakeFirstFree(NameKind::I), std::nullopt);
    EXPECT_EQ(CNamePool(model(12)).table(NameKind::I).m_names.back(), "I0C");
}

TEST(NamePool, TakeReleaseAndUnknownLabelsKeepTheFreeCount)
{
    CNamePool pool(model(12));
    pool.MarkUsed(NameKind::I, "I01");
    pool.MarkUsed(NameKind::I, "I02");
    pool.MarkUsed(NameKind::I, "I04");
    EXPECT_EQ(pool.TakeFirstFree(NameKind::I), "I03");
    // Twelve inputs less three marked and one taken leaves 8.
    EXPECT_EQ(pool.FreeCount(NameKind::I), 8);
    pool.Release(NameKind::I, "I02");
    // The released label is the lowest free one again, so it is given out before I05.
    EXPECT_EQ(pool.TakeFirstFree(NameKind::I), "I02");
    // A label outside the model counts as a block all the same.
    pool.MarkUsed(NameKind::I, "I0F");
    EXPECT_EQ(pool.FreeCount(NameKind::I), 7);
    pool.Release(NameKind::I, "I0F");
    EXPECT_EQ(pool.FreeCount(NameKind::I), 8);
    EXPECT_EQ(pool.FindEntry(NameKind::I, "I0C"), 11u);
    EXPECT_EQ(pool.FindEntry(NameKind::I, "i0c"), std::nullopt);
    // A kind the model lacks has nothing to give.
    EXPECT_EQ(pool.FreeCount(NameKind::Ai), 0);
    EXPECT_EQ(pool.TakeFirstFree(NameKind::Ai), std::nullopt);
}

TEST(NamePool, NumbersTakeTheLowestFreeAndNeverPartly)
{
    CNamePool pool(model(8, 3));
    const int held[] = {2};
    pool.MarkNumberUsed(NumberKind::T, held);
    // Number 2 is held, so the two lowest free numbers are 1 and 3. They need not be neighbours.
    EXPECT_EQ(pool.TakeNumbers(NumberKind::T, 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(pool.FreeCount(NumberKind::T), 0);
    EXPECT_TRUE(pool.TakeNumbers(NumberKind::T, 1).empty());
    const int twoTimes[] = {1, 3};
    pool.ReleaseNumber(NumberKind::T, twoTimes);
    // Releasing a pair gives back one count per number, so 0 becomes 2.
    EXPECT_EQ(pool.FreeCount(NumberKind::T), 2);
    EXPECT_TRUE(pool.TakeNumbers(NumberKind::T, 3).empty()); // only two are free: nothing taken
    EXPECT_EQ(pool.FreeCount(NumberKind::T), 2);
    // Out-of-range numbers from outside data change no flag.
    const int wild[] = {0, 99, -5};
    pool.MarkNumberUsed(NumberKind::T, wild);
    // The three wild numbers still count as blocks: 2 - 3 = -1. Callers must expect a free count
    // below zero.
    EXPECT_EQ(pool.FreeCount(NumberKind::T), -1);
    EXPECT_FALSE(pool.IsNumberInUse(NumberKind::T, 99));
    pool.Reset();
    EXPECT_EQ(pool.FreeCount(NumberKind::T), 3);
    EXPECT_FALSE(pool.IsNumberInUse(NumberKind::T, 2));
}

TEST(NamePool, ModelChangeCarriesMarksOver)
{
    const CModelInfo twelve = model(12);
    CNamePool pool(twelve);
    pool.MarkUsed(NameKind::I, "I01");
    pool.MarkUsed(NameKind::I, "I03");
    const int timer[] = {4};
    pool.MarkNumberUsed(NumberKind::T, timer);

    const CNamePool same = CNamePool::CarryOver(pool, twelve, model(12));
    EXPECT_TRUE(same.IsInUse(NameKind::I, 0));
    EXPECT_TRUE(same.IsInUse(NameKind::I, 2));
    // 12 names less the two marked. The count is carried over together with the marks.
    EXPECT_EQ(same.FreeCount(NameKind::I), 10);
    EXPECT_TRUE(same.IsNumberInUse(NumberKind::T, 4));

    const CNamePool ten = CNamePool::CarryOver(pool, twelve, model(10));
    EXPECT_EQ(ten.table(NameKind::I).m_inUse.size(), 10u);
    EXPECT_TRUE(ten.IsInUse(NameKind::I, 2));
    // The old free count less the old size plus the new size: 10 - 12 + 10 = 8, which is also ten
    // names less the two in use.
    EXPECT_EQ(ten.FreeCount(NameKind::I), 10 - 12 + 10);

    const CNamePool noComparators = CNamePool::CarryOver(pool, twelve, model(12, 15, 0));
    // All 15 comparators were free before, so taking 15 away leaves 0.
    EXPECT_EQ(noComparators.FreeCount(NumberKind::G), 0);
}

TEST(NamePool, CountsAboveFifteenAreCut)
{
    CModelInfo m = model(40);
    CNamePool pool(m);
    // 15 is the highest number with a one-digit label, so a count of 40 ends at I0F and the free
    // count is cut with it.
    EXPECT_EQ(pool.table(NameKind::I).m_names.size(), 15u);
    EXPECT_EQ(pool.FreeCount(NameKind::I), 15);
    EXPECT_EQ(pool.table(NameKind::I).m_names.back(), "I0F");
}

TEST(NamePool, NameIndexOfAnAbsentNameIsMinusOne)
{
    CModelInfo model;
    model.m_nInputs = 8;
    model.m_nPwm = 2;
    const CNamePool pool(model);
    EXPECT_EQ(GetNameIndex(pool, NameKind::I, "I01"), 0);
    // The index is the position in the name table, not the number in the label. I07 is absent from
    // an 8-input model, so it gives -1 while I0A gives 7.
    EXPECT_EQ(GetNameIndex(pool, NameKind::I, "I0A"), 7); // the eighth input of an 8-input model
    EXPECT_EQ(GetNameIndex(pool, NameKind::I, "I07"), -1);
    EXPECT_EQ(GetNameIndex(pool, NameKind::P, "P02"), 1);
    EXPECT_EQ(GetNameIndex(pool, NameKind::P, "P03"), -1);
    EXPECT_EQ(GetNameIndex(pool, NameKind::Q, ""), -1);
}
