/*
 * Checks the texts, colours and value references of the information balloon for each kind of
 * block, and the geometry of the balloon. A test puts a coil on a line, fills the block's record
 * byte by byte and asks for the balloon; it then compares the returned texts and what the call
 * left in the editor's ElementInfo. Live values come from the run state or the simulation
 * settings, so tests change those between calls on one fixture. Each call publishes anew, so
 * references must be read before the next one.
 */
#include "PaintFixture.h"

#include "ladder/sim/SimSettings.h"
#include "ladder/view/ElementInfo.h"

#include <gtest/gtest.h>

using namespace selvan;
using selvan::test::PaintFixture;
using Ref = EditorState::ElementInfoMemory::ValueRef;

namespace {

// Puts the program tables, run state and PC time of the paint fixture behind one call. Column 6 is
// the coil column; no balloon comes back as an empty optional.
struct InfoFixture : PaintFixture {
    // The balloon of the coil on line (and page row) `line`.
    std::optional<BalloonTexts> info(int line)
    {
        return DrawElementInfo(BalloonSources{*t, run, env.pcNow}, editor, 6, line);
    }
    // Returns a reference, so a test can replace the whole record or a single byte of it.
    BlockRecord& record(BlockKind kind, int n) { return t->block(kind, n); }
    const auto& refs() const { return editor.ElementInfo.InfoValueRefs; }
};

} // namespace

TEST(ElementInfo, OnlyABlockCoilIsShownAndPublished)
{
    InfoFixture f;
    f.coil(0, CoilPlain, "T3");
    f.coil(1, CoilPlain, "Q1");
    f.coil(2, CoilPlain, "L9");                  // beyond the eight data links
    f.comment(3, "a comment");

    ASSERT_TRUE(f.info(0));
    // The choice is published in the editor state besides being returned as texts.
    EXPECT_EQ(f.editor.ElementInfo.InfoKind, InfoKind::Timer);
    EXPECT_EQ(f.editor.ElementInfo.InfoNumber, 3);

    // The first call finds Timer still published from T3, so None there shows that a cell without
    // a block coil clears the earlier choice.
    const auto none = [&](int column, int row) {
        EXPECT_FALSE(DrawElementInfo(BalloonSources{*f.t, f.run, f.env.pcNow}, f.editor, column, row));
        EXPECT_EQ(f.editor.ElementInfo.InfoKind, InfoKind::None) << column << "," << row;
    };
    none(4, 0);                                  // a contact column
    none(6, 1);                                  // a plain output
    none(6, 2);
    none(6, 3);                                  // the comment row

    // With the balloon switched off nothing is chosen and the last choice stays.
    ASSERT_TRUE(f.info(0));
    // With this option off the call returns no texts and leaves InfoKind alone, unlike the cells
    // above, which set it to None.
    f.t->Mode.ViewOption402 = false;
    EXPECT_FALSE(f.info(1));
    EXPECT_EQ(f.editor.ElementInfo.InfoKind, InfoKind::Timer);
}

TEST(ElementInfo, TimerTextsFollowTheTimeBase)
{
    struct Case { std::uint8_t base; const char* preset; const char* live; };
    const Case cases[] = {{1, "12.34 ", "00.07 "}, {2, "123.4 ", "000.7 "}, {3, "1234  ", "0007  "}, {4, "1234  ", "0007  "}};
    for (const Case& c : cases) {
        InfoFixture f;
        f.coil(0, CoilPlain, "T2");
        // The second byte holds the mode in its high digit and the time base in its low one: 0x31
        // is mode 3, base 1. The preset is packed decimal, so 0x12 0x34 reads 1234, and the base
        // sets the point: 12.34, 123.4 or 1234. The last two bytes name the input shown in the
        // left column.
        f.record(BlockKind::T, 2) = {0x82, static_cast<std::uint8_t>(0x30 | c.base), 0x12, 0x34, 'I', '1'};
        // The count takes the same point as the preset: 7 is shown as 00.07, 000.7 or 0007.
        f.run.Blocks.TimerCurrent[2] = 7;
        const auto b = f.info(0);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->title, "T2");
        EXPECT_EQ(b->left, (std::array<std::string, 4>{"  ", " " + std::to_string(c.base), "  ", "I1"}));
        // The rows are mode, live value, preset and an empty one, each padded to six characters so
        // that a shorter text covers a longer one drawn before.
        EXPECT_EQ(b->value, (std::array<std::string, 4>{"3     ", c.live, c.preset, "      "}));
        EXPECT_EQ(b->valueColour[1], ViewColour::Magenta);
        EXPECT_EQ(f.refs()[0], Ref{}) << "a constant preset refers to nothing";
    }
}

TEST(ElementInfo, AReferencedPresetShowsItsSourceOrItsValueWhileRunning)
{
    InfoFixture f;
    f.coil(0, CoilPlain, "T1");
    // A letter in the high digit of the preset byte makes it a reference: 0xA2 is analog input 2,
    // 0xB a timer and 0xC a counter. The reference is published even while only its name is shown.
    f.record(BlockKind::T, 1) = {0x81, 0x21, 0xA2, 0x00, 'I', '1'};
    auto b = f.info(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->value[2], "A2    ");
    EXPECT_EQ(f.refs()[0], (Ref{InfoValue::AnalogInput, 2}));

    // Once the simulation runs the name gives way to the value: 567 at base 1 becomes 05.67.
    f.simulateRunning();
    f.t->setting(Setting::SimA2) = 567;
    b = f.info(0);
    EXPECT_EQ(b->value[2], "05.67 ");

    // A counter value beyond four digits is capped.
    f.record(BlockKind::T, 1)[2] = 0xC4;
    // 123456 is cut down to 9999 before the point is set, which gives 99.99.
    f.run.Blocks.CounterCurrent[4] = 123456;
    b = f.info(0);
    EXPECT_EQ(b->value[2], "99.99 ");
    EXPECT_EQ(f.refs()[0], (Ref{InfoValue::CounterValue, 4}));
}

TEST(ElementInfo, APairedTimerShowsBothTimers)
{
    InfoFixture f;
    f.coil(0, CoilPulse, "T3");
    // Mode 7 on a pulse coil brings the following timer, T4, into the same balloon. The two bases
    // differ on purpose: T4's count of 25 at base 2 must read 002.5, not 00.25.
    f.record(BlockKind::T, 3) = {0x83, 0x71, 0x00, 0x50, 'T', '4'};
    f.record(BlockKind::T, 4) = {0x84, 0x72, 0xB9, 0x00, 'T', '4'};
    f.run.Blocks.TimerCurrent[4] = 25;
    const auto b = f.info(0);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->paired);
    EXPECT_TRUE(f.editor.ElementInfo.InfoPaired);
    EXPECT_EQ(b->title, "T3");
    EXPECT_EQ(b->secondTitle, "T4");
    EXPECT_EQ(b->left6, " 2");
    EXPECT_EQ(b->left8, "T4");
    EXPECT_EQ(b->secondValue, (std::array<std::string, 4>{"7     ", "002.5 ", "T9    ", "      "}));
    // Entry 1 belongs to the second timer's preset, 0xB9, which is timer 9.
    EXPECT_EQ(f.refs()[1], (Ref{InfoValue::TimerValue, 9}));

    // T15 has no partner: a single balloon.
    f.coil(0, CoilPulse, "TF");
    // The coil name writes the number as one hexadecimal digit, so TF is timer 15.
    const auto single = f.info(0);
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->paired);
    EXPECT_FALSE(f.editor.ElementInfo.InfoPaired);
}

TEST(ElementInfo, CounterModes)
{
    InfoFixture f;
    f.coil(0, CoilPlain, "C5");
    // The six-digit preset is not stored in one piece: 12 and 34 are bytes 2 and 3, while 56 is
    // byte 8, behind the two input names.
    f.record(BlockKind::C, 5) = {0x85, 0x30, 0x12, 0x34, 'I', '2', 'M', '3', 0x56, 0x00};
    f.run.Blocks.CounterCurrent[5] = 4321;
    auto b = f.info(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->left, (std::array<std::string, 4>{"  ", "I2", "  ", "M3"}));
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"3     ", "004321", "123456", "      "}));
    EXPECT_TRUE(b->extra.empty());

    // Mode 8: frequency limits and the gate time, "ON " or "OFF" beside the mode.
    f.record(BlockKind::C, 5) = {0x85, 0x82, 0x12, 0x34, 0x56, 0x78, 0x01, 0x09, 0x02, 0x50};
    b = f.info(0);
    EXPECT_EQ(b->left, (std::array<std::string, 4>{"  ", "I2", "  ", "  "}));
    // The limits are split too: the first is bytes 2, 3 and 6 (12 34 01), the second bytes 4, 5
    // and 7 (56 78 09). Bytes 8 and 9 hold the gate time, 02.50.
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"8     ", "02.50 ", "123401", "567809"}));
    EXPECT_EQ(b->extra, "OFF");
    EXPECT_EQ(b->valueColour[1], ViewColour::Black) << "the gate time is no live value";
    f.state(StateRow::C, 5) = 1;
    EXPECT_EQ(f.info(0)->extra, "ON ");

    // References of mode 8: pair A the first limit, B the gate, C the second limit.
    f.record(BlockKind::C, 5) = {0x85, 0x81, 0xC2, 0x00, 0xB3, 0x00, 0x00, 0x00, 0xA1, 0x00};
    b = f.info(0);
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"8     ", "A1    ", "C2    ", "T3    "}));
    // References are stored as first limit, gate, second limit, while the rows above show the gate
    // first.
    EXPECT_EQ(f.refs()[0], (Ref{InfoValue::CounterValue, 2}));
    EXPECT_EQ(f.refs()[1], (Ref{InfoValue::AnalogInput, 1}));
    EXPECT_EQ(f.refs()[2], (Ref{InfoValue::TimerValue, 3}));
    f.simulateRunning();
    f.run.Blocks.CounterCurrent[2] = 7654321;
    f.run.Blocks.TimerCurrent[3] = 42;
    f.t->setting(Setting::SimA1) = 321;
    b = f.info(0);
    // The gate keeps the four-digit form with a point, 321 as 03.21; the limits have six digits,
    // so 7654321 is capped at 999999 and 42 is filled with zeros.
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"8     ", "03.21 ", "999999", "000042"}));
}

TEST(ElementInfo, ClockSwitchDaysTimesAndClock)
{
    InfoFixture f;
    f.coil(0, CoilPlain, "R2");
    f.t->DeviceLanguage = 4;
    // Days 1 and 5 are the ends of the range, followed by the on and off times as packed hours and
    // minutes.
    f.record(BlockKind::R, 2) = {0x82, 0x10, 1, 5, 0x08, 0x30, 0x17, 0x05};
    auto b = f.info(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->left[1], " 1");
    EXPECT_EQ(b->value[0], "MO-FR");
    EXPECT_EQ(b->value[1], "14:25") << "the PC's time while no relay is linked";
    EXPECT_EQ(b->value[2], "08:30 ");
    EXPECT_EQ(b->value[3], "17:05 ");

    // Sunday is 7 and anything else; a linked relay's clock is shown as it is.
    f.t->DeviceLanguage = 0;
    f.record(BlockKind::R, 2)[2] = 7;
    f.record(BlockKind::R, 2)[3] = 9;
    f.t->Mode.Linked = true;
    // The 9 and the 7 are the hour and minute shown as 09:07; the closing 2, 3, 24 are day, month
    // and year, which the yearly mode shows as 240302.
    f.run.Clock = SimClock{0.0f, 1, 9, 0, 7, 2, 3, 24};
    b = f.info(0);
    EXPECT_EQ(b->value[0], "SU-SU");
    EXPECT_EQ(b->value[1], "09:07");

    // Yearly: years, then dates, and the clock's date.
    f.record(BlockKind::R, 2) = {0x82, 0x30, 0x24, 0x25, 0x12, 0x24, 0x01, 0x06};
    b = f.info(0);
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"24-25 ", "240302", "12.24 ", "01.06 "}));
    EXPECT_EQ(f.run.Clock, (SimClock{0.0f, 1, 9, 0, 7, 2, 3, 24})) << "showing never sets the clock";
}

TEST(ElementInfo, ComparatorInputsAndReference)
{
    InfoFixture f;
    f.coil(0, CoilPlain, "G1");
    // Numbers and kinds of the two inputs lie apart: '3' goes with 'T' and '5' with 'C', giving T3
    // and C5. The reference 0x04 0x56 reads 04.56V.
    f.record(BlockKind::G, 1) = {0x81, 0x20, 0x04, 0x56, '3', '5', 'T', 'C'};
    auto b = f.info(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->left, (std::array<std::string, 4>{"  ", "T3", "C5", "  "}));
    EXPECT_EQ(f.refs()[0], (Ref{InfoValue::TimerValue, 3}));
    EXPECT_EQ(f.refs()[1], (Ref{InfoValue::CounterValue, 5}));
    EXPECT_EQ(b->value[3], "04.56V");
    EXPECT_EQ(b->valueColour[2], ViewColour::Magenta);

    f.run.Blocks.TimerCurrent[3] = 1234;
    // Values beyond four digits are capped here as well: 99999 shows as 99.99V.
    f.run.Blocks.CounterCurrent[5] = 99999;
    b = f.info(0);
    EXPECT_EQ(b->value[1], "12.34V");
    EXPECT_EQ(b->value[2], "99.99V");

    // Analog inputs are no pairs; an analog reference leaves pair C without a kind.
    f.record(BlockKind::G, 1) = {0x81, 0x10, 0xA3, 0x00, '1', '2', 'A', 'A'};
    f.t->setting(Setting::SimA1) = 512;
    f.t->setting(Setting::SimA2) = 7;
    b = f.info(0);
    EXPECT_EQ(b->left, (std::array<std::string, 4>{"  ", "A1", "A2", "  "}));
    // The inputs show their settings without a running simulation, 512 as 05.12V, while the
    // reference A3 stays a name.
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"1     ", "05.12V", "00.07V", "A3   V"}));
    EXPECT_EQ(f.refs()[0], Ref{});
    EXPECT_EQ(f.refs()[2].kind, InfoValue::None);
    f.record(BlockKind::G, 1)[2] = 0xB7;
    // Called only for the references it publishes; the texts are not needed.
    f.info(0);
    EXPECT_EQ(f.refs()[2], (Ref{InfoValue::TimerValue, 7}));
}

TEST(ElementInfo, DataLinkRanges)
{
    InfoFixture f;
    f.coil(0, CoilPlain, "L2");
    // The high digit of 0x82 is the number of points, 8, and the low digit the mode, 2. Both
    // ranges count from their first point: I1 gives 01-08 and W9 gives 09-16.
    f.record(BlockKind::L, 2) = {0x82, 0x82, 'I', '1', 0x09};
    auto b = f.info(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->left[1], " 8");
    EXPECT_EQ(b->value[0], "2     ");
    EXPECT_EQ(b->value[1], "I01-08");
    EXPECT_EQ(b->value[2], " \u2191  \u2191 ");
    EXPECT_EQ(b->value[3], "W09-16");

    // Four points in mode 1: M5 runs to M8, W17 to W20, and the arrows turn round.
    f.record(BlockKind::L, 2) = {0x82, 0x41, 'M', '5', 0x00};
    f.t->StationId = {'1', '0'};
    b = f.info(0);
    EXPECT_EQ(b->value[1], "M05-08");
    EXPECT_EQ(b->value[2], " \u2193  \u2193 ");
    EXPECT_EQ(b->value[3], "W17-20");
}

TEST(ElementInfo, PwmAndTextDisplay)
{
    InfoFixture f;
    f.coil(0, CoilPlain, "P1");
    // Byte 1 picks the pattern whose values are shown; the setting PwmPattern is a separate number
    // that appears as the extra text.
    f.t->PwmParams[1] = 2;
    // Pattern 2: period 01500 ms at bytes 8..10, width 00750 ms at bytes 11..13.
    f.t->PwmParams[8] = 0x00;
    f.t->PwmParams[9] = 0x15;
    f.t->PwmParams[10] = 0x00;
    f.t->PwmParams[11] = 0x00;
    f.t->PwmParams[12] = 0x07;
    f.t->PwmParams[13] = 0x50;
    f.t->PwmParams[52] = 'M';
    f.t->PwmParams[53] = '2';
    f.t->setting(Setting::PwmPattern) = 3;
    auto b = f.info(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->left, (std::array<std::string, 4>{"  ", "I1", "M2", "I1"}));
    // The width stands above the period, the reverse of their order in the record.
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"2     ", "      ", "00750 ", "01500 "}));
    EXPECT_EQ(b->extra, " 3 ");
    EXPECT_EQ(f.editor.ElementInfo.InfoKind, InfoKind::Pwm);

    // A pattern number outside 1..8 shows no values instead of reading outside the record.
    f.t->PwmParams[1] = 0;
    b = f.info(0);
    EXPECT_EQ(b->value[2], "      ");
    EXPECT_EQ(b->value[3], "      ");

    f.coil(0, CoilPlain, "H7");
    b = f.info(0);
    EXPECT_EQ(b->value, (std::array<std::string, 4>{"2     ", "      ", "      ", "      "}));
    EXPECT_EQ(f.editor.ElementInfo.InfoKind, InfoKind::Text);
}

TEST(ElementInfo, BalloonShiftNearThePageEnd)
{
    struct Case { int row; bool paired; int shift; };
    // A row is 60 pixels high and the paired balloon 103 taller. With eight rows a single balloon
    // still fits at row 6, so row 7 moves up by 60. A paired one needs 103 at row 6, 43 at row 5
    // and nothing at row 4, where 17 are left over.
    const Case cases[] = {{7, false, -60}, {6, false, 0}, {7, true, -163}, {6, true, -103},
                          {5, true, -43},  {4, true, 0},  {0, false, 0}};
    for (const Case& c : cases) EXPECT_EQ(BalloonShift(c.row, c.paired, 8), c.shift) << c.row << c.paired;
}

TEST(ElementInfo, TickMarksByKindAndMode)
{
    EXPECT_EQ(BalloonTickOffsets(InfoKind::Timer, 1, false), (std::vector<int>{78}));
    EXPECT_EQ(BalloonTickOffsets(InfoKind::Timer, 2, false), (std::vector<int>{78, 112}));
    // The second timer repeats the first one's marks 102 lower: 78 and 112 become 180 and 214.
    EXPECT_EQ(BalloonTickOffsets(InfoKind::Timer, 7, true), (std::vector<int>{78, 112, 180, 214}));
    EXPECT_EQ(BalloonTickOffsets(InfoKind::Counter, 8, false), (std::vector<int>{78}));
    EXPECT_EQ(BalloonTickOffsets(InfoKind::Comparator, 1, false), (std::vector<int>{78, 95}));
    EXPECT_EQ(BalloonTickOffsets(InfoKind::Pwm, 1, false), (std::vector<int>{78, 95, 112}));
    EXPECT_TRUE(BalloonTickOffsets(InfoKind::Text, 1, false).empty());
}
