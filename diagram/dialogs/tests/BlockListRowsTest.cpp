/*
 * Checks which blocks the block list shows, in what order, and the exact text of each row's
 * details. The tests place blocks through the fixture, pass list indexes to BuildRowOrder, and
 * turn blocks into rows with BuildRow or BuildRows against a small string table. An order is a
 * vector of indexes into m_blockList, so the tests compare it through labels, which stay readable
 * when the list changes. The details are compared character for character, spaces and line ends
 * included.
 */
#include "diagram/dialogs/BlockListRows.h"
#include "diagram/dialogs/tests/DialogFixture.h"

#include <gtest/gtest.h>

using namespace dorvik;
using dorvik::testing::DiagramFixture;

namespace {

// Gives the indexes 0 to Count() - 1 in placing order, which stands for "the whole diagram" where
// BuildRowOrder expects a selection.
std::vector<int> all(const Diagram& d)
{
    std::vector<int> v(d.m_blockList.Count());
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
    return v;
}

std::vector<std::string> labels(const Diagram& d, const std::vector<int>& order)
{
    return OrderLabels(d.m_blockList, order);
}

// Holds the captions and names the expected strings below are written with, so a changed wording
// here must be changed there too.
platform::StringTable texts()
{
    platform::StringTable s;
    s.loadText("61447\tDelay off\n61448\tPulse\n61457\tx\n61467\tValue:\n61468\tBase:\n61469\tTime 1\n"
               "61470\tTime 2\n61471\ts\n61479\tmin\n61480\tMode:\n61482\tComment:\n61483\tSU\n61484\tMO\n"
               "61485\tTU\n61490\tV\n61535\tS3\n61536\tS2\n61537\tS1\n61538\tPeriod\n61539\tWidth\n"
               "61552\tFrequency\n61557\tTimer\n61558\tCounter\n61559\tAnalog\n61560\tClock\n61561\tInput\n"
               "61999\tWeekly\n62001\tYearly\n62136\tGate:\n62137\tUpper:\n62138\tLower:\n62205\tYears:\n"
               "61570\tDays:\n61517\tPWM\n61453\tUp\n");
    return s;
}

} // namespace

TEST(BlockListOrderTest, KindsByNumberThenConstantsThenFunctionBlocks)
{
    DiagramFixture f;
    for (const auto& [type, label] : std::vector<std::pair<int, std::string>>{
             {20, "B12"}, {14, "High03"}, {8, "M0A"}, {5, "Q02"}, {2, "I03"}, {15, "Low01"}, {14, "High01"},
             {21, "B02"}, {3, "Ai01"}, {36, "101"}, {2, "I01"}, {14, "High02"}, {4, "HS-I01"}, {13, "L01"},
             {11, "P01"}, {12, "S01"}, {9, "N01"}, {10, "H02"}, {7, "Y01"}, {6, "X01"}, {18, "B05"}, {2, "I0C"}})
        f.Place(type, label);
    // The blocks were placed in mixed order, so the result can't come out right by just keeping
    // the list's order.
    const std::vector<int> order = BuildRowOrder(f.diagram.m_blockList, all(f.diagram), f.model);
    // I0C lies beyond the model's eight inputs, the split block fits no pattern.
    EXPECT_EQ(labels(f.diagram, order),
              (std::vector<std::string>{"I01", "I03", "Ai01", "HS-I01", "Q02", "X01", "Y01", "L01", "H02", "M0A",
                                        "N01", "P01", "S01", "High01", "High02", "High03", "Low01", "B02", "B05",
                                        "B12"}));

    // The selection lists the same blocks in the same relative order.
    const std::vector<int> selection = {0, 1, 6, 9, 10};
    // The indexes stand for B12, High03, High01, the split block 101 and I01. The split block
    // drops out and the other four come in list order, not in the order selected.
    EXPECT_EQ(labels(f.diagram, BuildRowOrder(f.diagram.m_blockList, selection, f.model)),
              (std::vector<std::string>{"I01", "High01", "High03", "B12"}));
    EXPECT_TRUE(BuildRowOrder(f.diagram.m_blockList, {9}, f.model).empty()); // split blocks only

    // The rising-edge block has no row, so row k is always list item k.
    const auto rows = BuildRows(f.diagram.m_blockList, order, texts());
    // Of the 22 blocks placed, 20 are in the order and 19 get a row: B05, of type 18, is ordered
    // but has none. The assertion compares against the order's size, so it holds for other block
    // sets with one such block.
    ASSERT_EQ(rows.size(), order.size() - 1);
    for (const BlockListRow& r : rows) EXPECT_NE(r.m_nType, 18);
}

// Labels numbered 100 and above (the placing gives them after 99) sort by their whole
// number, not by their last two digits, and function blocks beyond B99 are listed.
TEST(BlockListOrderTest, NumbersFromHundredOnSortByTheWholeNumber)
{
    DiagramFixture f;
    for (const auto& [type, label] : std::vector<std::pair<int, std::string>>{
             {14, "High100"}, {24, "B100"}, {15, "Low101"}, {14, "High02"}, {24, "B02"}, {15, "Low03"},
             {14, "High10"}, {25, "B99"}, {14, "High101"}})
        f.Place(type, label);
    // By the last two digits High100 would count as 00 and come before High02. B02, B99 and B100
    // also show that function blocks of types 24 and 25 are sorted together by number, not grouped
    // by type.
    EXPECT_EQ(labels(f.diagram, BuildRowOrder(f.diagram.m_blockList, all(f.diagram), f.model)),
              (std::vector<std::string>{"High02", "High10", "High100", "High101", "Low03", "Low101", "B02", "B99",
                                        "B100"}));
}

TEST(BlockListOrderTest, OrderIsFoundAgainByLabelAfterBlocksWentAway)
{
    DiagramFixture f;
    f.Place(2, "I01");
    f.Place(36, "101");
    f.Place(36, "102");
    f.Place(21, "B01");
    f.Place(20, "B02");
    const std::vector<int> order = BuildRowOrder(f.diagram.m_blockList, all(f.diagram), f.model);
    // Indexes 1 and 2 are the split blocks, which the order leaves out.
    EXPECT_EQ(order, (std::vector<int>{0, 3, 4}));
    // Labels are kept because the indexes shift when blocks are removed: B01 moves from 3 to 1
    // below, while its label still finds it.
    const std::vector<std::string> kept = OrderLabels(f.diagram.m_blockList, order);
    // The higher index goes first. Removing 1 first would move B01 down to index 2, and the second
    // call would then remove B01 instead of 102.
    f.diagram.m_blockList.Remove(2);
    f.diagram.m_blockList.Remove(1);
    EXPECT_EQ(ResolveOrder(f.diagram.m_blockList, kept), (std::vector<int>{0, 1, 2}));
}

TEST(BlockListRowTest, TimerCounterClockAndComparatorRows)
{
    const platform::StringTable s = texts();
    DiagramFixture f;
    // Modes count from 0 in the block and from 1 in the text, so mode 2 reads "Mode: 3".
    auto& t = f.Place<CTimer>(20, "B01", 2);
    t.m_fPreset1 = 12.5f;
    t.m_strComment = "fan";
    // The row is built from the block's state at this moment, so it is built again after each
    // change to the block below.
    BlockListRow r = *BuildRow(t, 0, s);
    EXPECT_EQ(r.m_strItemText, "B01 Pulse");
    EXPECT_EQ(r.m_nImage, 1);
    EXPECT_EQ(RowDetails(r, s), "Timer\nMode: 3\nBase: 0.01s\nValue: 12.50\nComment:\n fan");

    // Mode 6 has two times, so the details split into two indented groups with a base and a value
    // each. Base 3 reads 1min and shows 250 without decimals, while base 0 keeps two. The
    // comment's indent grows from one space to two as well.
    t.m_nMode = 6;
    t.m_nTimeBase2 = 3;
    t.m_fPreset2 = 250.0f;
    r = *BuildRow(t, 0, s);
    EXPECT_EQ(r.m_nImage, 0);
    EXPECT_EQ(RowDetails(r, s),
              "Timer\nMode: 7\nTime 1\n  Base: 0.01s\n  Value: 12.50\nTime 2\n  Base: 1min\n  Value: 250\nComment:\n  fan");

    // Mode 7 shows a gate time and two limits, mode 0 a single preset. The same counter therefore
    // changes its details and its image, from 3 to 2, when its mode changes.
    auto& c = f.Place<CCounter>(21, "B02", 7);
    c.m_fFixedTime = 0.5f;
    c.m_nUpper = 900;
    c.m_nLower = 20;
    r = *BuildRow(c, 1, s);
    EXPECT_EQ(r.m_nImage, 3);
    EXPECT_EQ(r.m_strItemText, "B02 Frequency");
    EXPECT_EQ(RowDetails(r, s), "Counter\nMode: 8\nGate: 0.50\nUpper: 900\nLower: 20\nComment:\n");
    c.m_nMode = 0;
    c.m_nPreset = 42;
    r = *BuildRow(c, 1, s);
    EXPECT_EQ(r.m_nImage, 2);
    EXPECT_EQ(RowDetails(r, s), "Counter\nMode: 1\nValue: 42\nComment:\n");

    auto& k = f.Place<CRTC>(22, "B03");
    // Weekdays count from Sunday as 0, so 1 to 2 gives MO-TU. Hours and minutes are written
    // without leading zeros: 8 and 5 give "8:5".
    k.m_nDayFrom = 1;
    k.m_nDayTo = 2;
    k.m_nOnHour = 8;
    k.m_nOnMinute = 5;
    r = *BuildRow(k, 2, s);
    EXPECT_EQ(RowDetails(r, s), "Clock\nMode: 1\nDays: MO-TU\nValue: 8:5\nValue: 0:0\nComment:\n");
    // Mode 2 shows dates as month.day, so 12 and 31 give 12.31. The years and the first date are
    // not set here and come from the block's defaults.
    k.m_nMode = 2;
    k.m_nOffMonth = 12;
    k.m_nOffDay = 31;
    r = *BuildRow(k, 2, s);
    EXPECT_EQ(RowDetails(r, s), "Clock\nMode: 3\nYears: 03-03\nValue: 1.1\nValue: 12.31\nComment:\n");

    auto& g = f.Place<CComparator>(23, "B04", 3);
    g.m_fReference = 12.34f;
    r = *BuildRow(g, 3, s);
    EXPECT_EQ(r.m_nImage, 5);
    // The reference 12.34 is shown with one decimal. With no comment this text still ends in two
    // spaces, where the counter and the clock end right after the line break.
    EXPECT_EQ(RowDetails(r, s), "Analog\nMode: 4\nValue: 12.3V\nComment:\n  ");
}

TEST(BlockListRowTest, NumberFormats)
{
    struct Case {
        double value;
        int base;
        const char* text;
    };
    // Base 0 gives two decimals, base 1 gives one, and bases 2 and 3 give none. The case 250.9 to
    // "250" shows that the fraction is cut off, not rounded.
    const Case presets[] = {{5.25, 0, "5.25"}, {12.5, 0, "12.50"}, {9.99, 0, "9.99"}, {7.5, 1, "7.5"},
                            {10.0, 1, "10.0"}, {0.5, 1, "0.5"},    {250.0, 2, "250"}, {250.9, 3, "250"},
                            {123.4, 1, "123.4"}};
    for (const Case& c : presets) EXPECT_EQ(FormatTimerPreset(c.value, c.base), c.text) << c.value;
    // The column is left-aligned and filled with spaces to five characters; 32767 fills it
    // exactly.
    EXPECT_EQ(FormatPwmColumn(5), "5    ");
    EXPECT_EQ(FormatPwmColumn(10), "10   ");
    EXPECT_EQ(FormatPwmColumn(99), "99   ");
    EXPECT_EQ(FormatPwmColumn(1000), "1000 ");
    EXPECT_EQ(FormatPwmColumn(32767), "32767");
}

TEST(BlockListRowTest, PwmTableStaysAligned)
{
    const platform::StringTable s = texts();
    DiagramFixture f;
    auto& p = f.Place<CPWM>(11, "P01");
    // The values run from one to four digits, so a column without padding would shift from line to
    // line.
    p.m_nPeriod = {1, 10, 99, 100, 1000, 9999, 5, 7};
    p.m_nWidth = {0, 5, 50, 99, 999, 9999, 5, 0};
    const std::string details = RowDetails(*BuildRow(p, 0, s), s);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop collects the parts that end in a line break, and the last part is added after it,
    // so the empty comment line is counted too.
    for (std::size_t nl; (nl = details.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(details.substr(start, nl - start));
    lines.push_back(details.substr(start));
    // Title, heading, eight value lines, comment caption and comment make 12. An assertion is used
    // because the checks below index into the vector.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "PWM");
    // "Period" is 6 long: two spaces before "Width", and three spaces between the 5-wide
    // period column and the width column.
    EXPECT_EQ(lines[1], "S3 S2 S1  Period  Width");
    EXPECT_EQ(lines[2], " 0   0   0   1       0    ");
    // Value line k stands at lines[k + 2], so this is pair 5, whose S3 S2 S1 columns give it in
    // binary as 1 0 1.
    EXPECT_EQ(lines[7], " 1   0   1   9999    9999 ");
    for (int k = 2; k < 10; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)].size(), lines[2].size());
    EXPECT_EQ(lines[11], "  ");
}

TEST(BlockListRowTest, OperandLabels)
{
    EXPECT_EQ(MakeOperandLabel(1, 2), "I01");
    EXPECT_EQ(MakeOperandLabel(15, 2), "I0F");
    EXPECT_EQ(MakeOperandLabel(10, 4), "HS-I0A");
    // Inputs are numbered with one hexadecimal digit after the 0, so 15 gives F, and 16 has no
    // such digit and leaves it out.
    EXPECT_EQ(MakeOperandLabel(16, 2), "I0");
    EXPECT_EQ(MakeOperandLabel(3, 14), "High03");
    EXPECT_EQ(MakeOperandLabel(2, 15), "Low02");
}

TEST(BlockListRowTest, LinkShiftAndHighSpeedInputRows)
{
    platform::StringTable s = texts();
    // These texts are added to those from texts(): the rows below still find "Mode:" and
    // "Comment:", which were loaded there.
    s.loadText("61550\tOwn group\n61551\tChosen group\n62139\tLink\n62140\tFrom:\n62141\tBit:\n62142\tCount:\n"
               "62169\tShift\n62170\tSteps:\n62171\tOutputs:\n62144\tHS input\n61542\tQ\n");
    DiagramFixture f;
    auto& link = f.Place<CLink>(13, "L01");
    link.m_nMode = 1;
    link.m_nItemKind = 2;
    link.m_nFirstItem = 3;
    link.m_nLength = 2;
    link.m_nFirstWord = 9;
    BlockListRow r = *BuildRow(link, 0, s);
    EXPECT_EQ(r.m_nImage, 21);
    // Item kind 2 and first item 3 are joined to Q3. Link, shift and high-speed input rows have no
    // space after the colon, unlike the timer and counter rows.
    EXPECT_EQ(RowDetails(r, s), "Link\nMode:Chosen group\nCount:2\nFrom:Q3\nBit:9\nComment:\n  ");
    link.m_nItemKind = 5; // N markers have no kind name of their own
    EXPECT_EQ(BuildRow(link, 0, s)->m_strLinkOperand, "3");

    auto& shift = f.Place<CShift>(12, "S01");
    shift.m_nOutputKind = 1;
    shift.m_nOutputs = 5;
    // The step count comes from m_nOutputs, and the letter after "Outputs:" from m_nOutputKind.
    EXPECT_EQ(RowDetails(*BuildRow(shift, 1, s), s), "Shift\nOutputs:Y\nSteps:5\nComment:\n  ");

    auto& hs = f.Place<CHSInput>(4, "HS-I01");
    hs.m_nFrequency = 250;
    r = *BuildRow(hs, 2, s);
    EXPECT_EQ(r.m_strItemText, "HS-I01");
    EXPECT_EQ(RowDetails(r, s), "HS input\nValue:250\nComment:\n  ");
}
