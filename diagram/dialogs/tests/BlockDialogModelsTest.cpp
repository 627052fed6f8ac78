/*
 * Checks the plain functions and the link model behind the block dialogs, without opening a
 * window. The cases run from the lists offered for labels and counter modes, through the
 * formatting of presets, times and references, to the range checks that decide whether OK is
 * accepted. A check returns 0 when the values pass and otherwise the id of the message to show, so
 * the expectations compare with message constants.
 */
#include "diagram/dialogs/BlockDialogModels.h"
#include "diagram/dialogs/tests/DialogFixture.h"

#include <gtest/gtest.h>

using namespace dorvik;
using dorvik::testing::DiagramFixture;

TEST(LabelChoiceTest, OffersFreeNamesAndTheBlocksOwn)
{
    DiagramFixture f;
    CNamePool& pool = *f.diagram.m_pNamePool;
    pool.MarkUsed(NameKind::I, "I01");
    pool.MarkUsed(NameKind::I, "I02");
    pool.MarkUsed(NameKind::I, "I05");

    // I02 is offered (its own) but I01 and I05 are not; I02 is selected. An 8-input
    // model names its last two inputs I09 and I0A.
    LabelChoice c = BuildLabelChoice(pool, NameKind::I, "I02");
    EXPECT_EQ(c.names, (std::vector<std::string>{"I02", "I03", "I04", "I06", "I09", "I0A"}));
    EXPECT_EQ(c.selection, 0);
    EXPECT_EQ(c.Chosen("I02"), "I02");

    // A label the list does not hold selects the first offered name.
    c = BuildLabelChoice(pool, NameKind::I, "I0F");
    // I02 is still marked used and is no longer the block's own label, so the list now starts at
    // I03.
    EXPECT_EQ(c.names.front(), "I03");
    EXPECT_EQ(c.selection, 0);
    EXPECT_EQ(c.Chosen("I0F"), "I03");

    // Only as many names as the model has: 2 analog inputs, the 1 kHz inputs for HS-I.
    EXPECT_EQ(BuildLabelChoice(pool, NameKind::Ai, "").names, (std::vector<std::string>{"Ai01", "Ai02"}));
    // A selection is a position in the offered list, counted from 0: HS-I02 is the second name.
    EXPECT_EQ(BuildLabelChoice(pool, NameKind::HsI, "HS-I02").selection, 1);

    // Every name taken by others: an empty list keeps the block's label.
    pool.MarkUsed(NameKind::P, "P01");
    pool.MarkUsed(NameKind::P, "P02");
    c = BuildLabelChoice(pool, NameKind::P, "P09");
    EXPECT_TRUE(c.names.empty());
    EXPECT_EQ(c.Chosen("P09"), "P09");
}

// A change of time base moves the decimal point and leaves the four digits alone, so the value
// itself changes: 12.34 in base 0 becomes 1234 in base 2, and 5.0 becomes 50.0 in base 1. Bases 2
// and 3 both have no decimals, so going between them changes nothing.
TEST(TimeBaseTest, ConversionKeepsTheDigits)
{
    struct Case {
        double value;
        int from, to;
        const char* text;
    };
    const Case cases[] = {
        {5.0, 0, 0, "05.00"},   {5.0, 0, 1, "050.0"},   {50.0, 1, 2, "0500"},  {12.34, 0, 2, "1234"},
        {12.34, 0, 0, "12.34"}, {1234.0, 3, 2, "1234"}, {1234.0, 2, 3, "1234"}, {1234.0, 2, 0, "12.34"},
        {0.5, 1, 1, "000.5"},   {0.0, 0, 0, "00.00"},   {99.99, 0, 1, "999.9"},
    };
    for (const Case& c : cases) {
        const double converted = ConvertPreset(c.value, c.from, c.to);
        EXPECT_EQ(FormatPreset(converted, c.to), c.text) << c.value << " " << c.from << "->" << c.to;
    }
    EXPECT_EQ(TimeBaseMask(0), "##.##");
    EXPECT_EQ(TimeBaseMask(1), "###.#");
    EXPECT_EQ(TimeBaseMask(3), "####");
}

TEST(CounterModesTest, HighSpeedModesByModelAndCountersInUse)
{
    const std::vector<std::string> six = {"1", "2", "3", "4", "5", "6"};
    const std::vector<std::string> eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
    EXPECT_EQ(CounterModeItems(0, 0, 0), eight);
    EXPECT_EQ(CounterModeItems(8, 0, 0), six);   // a model without high-speed counting
    // The block's own high-speed mode, the last argument, does not help on a model that lacks the
    // function.
    EXPECT_EQ(CounterModeItems(24, 0, 6), six);
    EXPECT_EQ(CounterModeItems(4, 1, 0), eight);
    EXPECT_EQ(CounterModeItems(4, 2, 0), six);   // two in use: a third may not
    EXPECT_EQ(CounterModeItems(4, 2, 6), eight); // one of the two keeps all eight
    EXPECT_EQ(CounterModeItems(4, 2, 7), eight);
}

TEST(FieldTextTest, PresetsGateTimesAndReferences)
{
    EXPECT_EQ(FormatCounterPreset(12, 0), "000012");
    EXPECT_EQ(FormatCounterPreset(999999, 0), "999999");
    // Outside the high-speed modes the text is cut to its first six digits, not its last; mode 6
    // shows all seven.
    EXPECT_EQ(FormatCounterPreset(1234567, 0), "123456");
    EXPECT_EQ(FormatCounterPreset(1234567, 6), "1234567");
    EXPECT_EQ(FormatGateTime(0.5), "00.50");
    EXPECT_EQ(FormatGateTime(5), "05.00");
    EXPECT_EQ(FormatGateTime(12.25), "12.25");
    EXPECT_EQ(FormatReference(1.5), "01.50");
    EXPECT_EQ(FormatReference(0), "00.00");
    EXPECT_EQ(FormatReference(12.25), "12.25");
}

// Years are counted within the century and year 0 is a leap year. Month 0 with day 0 passes.
TEST(ValidationTest, ClockDates)
{
    struct Case {
        int year, month, day;
        bool ok;
    };
    const Case cases[] = {
        {1, 2, 29, false}, {4, 2, 29, true},  {1, 2, 28, true},  {3, 4, 31, false}, {3, 4, 30, true},
        {3, 13, 1, false}, {3, 12, 31, true}, {3, 0, 0, true},   {3, 6, 31, false}, {3, 9, 31, false},
        {3, 11, 31, false}, {3, 1, 31, true}, {0, 2, 29, true},  {3, 1, 32, false},
    };
    for (const Case& c : cases) {
        // The date under test stands first as one end of the pair and then as the other, with a
        // valid date opposite, so both ends must be checked.
        EXPECT_EQ(CheckRtcDates(c.year, c.month, c.day, 3, 1, 1), c.ok ? 0 : MsgRtcDate)
            << c.year << "." << c.month << "." << c.day;
        EXPECT_EQ(CheckRtcDates(3, 1, 1, c.year, c.month, c.day), c.ok ? 0 : MsgRtcDate);
    }
}

TEST(ValidationTest, ClockTimes)
{
    EXPECT_EQ(CheckRtcTimes(0, 0, 23, 59), 0);
    EXPECT_EQ(CheckRtcTimes(0, 0, 24, 0), MsgRtcTime);
    EXPECT_EQ(CheckRtcTimes(24, 0, 0, 0), MsgRtcTime);
    EXPECT_EQ(CheckRtcTimes(0, 60, 0, 0), MsgRtcTime);
    EXPECT_EQ(CheckRtcTimes(0, 0, 0, 60), MsgRtcTime);
}

TEST(ValidationTest, PwmSettings)
{
    std::array<int, 8> widths{};
    std::array<int, 8> periods{};
    periods.fill(1);
    EXPECT_EQ(CheckPwm(widths, periods), 0); // a new block
    struct Case {
        int width, period;
        bool ok;
    };
    const Case cases[] = {{100, 100, true}, {101, 100, false}, {0, 0, false},          {0, 32767, true},
                          {0, 32768, false}, {32767, 32767, true}, {32768, 32767, false}};
    // Only slot 5 varies. The others stay at width 0 and period 1, which pass, so the result
    // depends on this pair: the period must be 1 to 32767 and the width no larger than it.
    for (const Case& c : cases) {
        widths[5] = c.width;
        periods[5] = c.period;
        EXPECT_EQ(CheckPwm(widths, periods), c.ok ? 0 : MsgPwmRange) << c.width << "/" << c.period;
    }
}

TEST(ValidationTest, HighSpeedInputFrequency)
{
    EXPECT_EQ(CheckHsFrequency(0), MsgHsFrequencyRange);
    EXPECT_EQ(CheckHsFrequency(1001), MsgHsFrequencyRange);
    EXPECT_EQ(CheckHsFrequency(1), 0);
    EXPECT_EQ(CheckHsFrequency(1000), 0);
}

TEST(ValidationTest, LinkRanges)
{
    CModelInfo m;
    m.m_nMarkers = 15;
    m.m_nInputs = 8;
    LinkDialogModel link;
    link.OnKindChanged(m, 4);
    EXPECT_EQ(link.m_nLargest, 15);
    link.m_nFirstOperand = 8;
    link.m_nCount = 8;
    EXPECT_EQ(link.Check(), 0); // 8 + 8 = 15 + 1
    link.m_nFirstOperand = 9;
    EXPECT_EQ(link.Check(), MsgLinkRange);

    // A first operand of 1 fits again, so the refusal at bit 58 below can only come from the bits.
    // Group 7 starts at bit 7 * 8 + 1 = 57.
    link.m_nFirstOperand = 1;
    link.OnGroupModeChanged(1);
    link.OnGroupChanged(7);
    EXPECT_EQ(link.m_nFirstBit, 57);
    EXPECT_EQ(link.Check(), 0); // 57 + 8 = 65
    // The change handlers return true when they had to pull the value back to its limit, which
    // tells the caller to correct the field.
    EXPECT_TRUE(link.OnCountChanged(9));
    EXPECT_EQ(link.m_nCount, 8);
    link.m_nFirstBit = 58;
    EXPECT_EQ(link.Check(), MsgLinkRange);

    // Group mode 0 takes the default group whatever the group list shows.
    link.m_nDefaultGroup = 2;
    // The group list still stands at 7, but the default group 2 gives 2 * 8 + 1 = 17.
    link.OnGroupModeChanged(0);
    EXPECT_EQ(link.m_nFirstBit, 17);

    // The first operand is held to the kind's count.
    link.OnKindChanged(m, 0);
    EXPECT_TRUE(link.OnFirstOperandChanged(12));
    EXPECT_EQ(link.m_nFirstOperand, 8);
    EXPECT_FALSE(link.OnFirstOperandChanged(3));
}
