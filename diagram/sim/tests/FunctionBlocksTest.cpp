/*
 * Runs small diagrams in the simulation and compares a block's output, and often its run state,
 * with values worked out by hand. A test adds blocks by type number and label, writes their
 * settings, links the pins and calls Start. From then on it sets inputs, lets time pass and calls
 * Scan before it reads Value or RunOf. No test waits for real time: timer ticks, gate ticks and
 * the clock reading are all given by hand, so the order of those calls relative to Scan is part of
 * what each expected row describes.
 */
#include "diagram/sim/tests/SimFixture.h"

#include <vector>

namespace dorvik::test {
namespace {

// A timer B01 with its inputs from I01 and I02 (where the mode has a second input).
class TimerModes : public ::testing::Test, public SimFixture {
protected:
    // Start comes last, after the settings and links are in place. I02 is added in every mode,
    // even where nothing links to it, because Run sets it on each step.
    CTimer& Make(int mode, float preset1, float preset2 = 0.0f)
    {
        Add(2, "I01");
        Add(2, "I02");
        auto& t = Add<CTimer>(20, "B01", mode);
        // With time base 1 a preset reads as seconds: 1.0 is reached on the third 0.4 s tick, at
        // 1.2 s.
        t.m_nTimeBase1 = t.m_nTimeBase2 = 1;
        t.m_fPreset1 = preset1;
        t.m_fPreset2 = preset2;
        Link("I01", "B01", 1);
        if (mode == 1 || mode == 2 || mode == 3 || mode == 5) Link("I02", "B01", 2);
        Start();
        return t;
    }
    // One scan per entry, each after a 0.4 s tick; the inputs as given.
    std::vector<int> Run(const std::vector<int>& in1, const std::vector<int>& in2 = {})
    {
        std::vector<int> out;
        for (std::size_t k = 0; k < in1.size(); ++k) {
            SetInput("I01", in1[k]);
            SetInput("I02", k < in2.size() ? in2[k] : 0);
            // The tick falls between setting the inputs and the scan, so the timer still acts on
            // the state of the scan before. An input that falls in step k therefore gets that
            // step's 0.4 s counted. Step 0 has no tick, so entry k of the result stands for k
            // ticks.
            if (k > 0) sim.OnTimerBlocksTick();
            Scan();
            out.push_back(Value("B01"));
        }
        return out;
    }
};

TEST_F(TimerModes, OnDelayComesOnAfterTheThirdTickAndOffWithTheInput)
{
    auto& t = Make(0, 1.0f);
    EXPECT_EQ(Run({1, 1, 1, 1, 1, 0}), (std::vector<int>{0, 0, 0, 1, 1, 0}));
    EXPECT_EQ(RunOf(t).m_nTicks1, 0);
}

TEST_F(TimerModes, AccumulatingKeepsTimeWhileOffAndOnlyInputTwoClears)
{
    auto& t = Make(1, 1.0f);
    // The tick before the input falls still counts: 1.2 s are kept and finish at once.
    EXPECT_EQ(Run({1, 1, 0, 0, 1, 1}), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Run({1}, {1}), (std::vector<int>{0}));
    EXPECT_EQ(RunOf(t).m_nTicks1, 0);
}

TEST_F(TimerModes, OffDelayHoldsAfterTheInputFalls)
{
    Make(2, 0.8f);
    // The input is seen to fall in the scan of entry 2. Entry 3 is 0.4 s later and still on; entry
    // 4 is at 0.8 s, which reaches the preset, and the output goes off.
    EXPECT_EQ(Run({1, 1, 0, 0, 0, 0}), (std::vector<int>{1, 1, 1, 1, 0, 0}));
}

TEST_F(TimerModes, PulseAfterReleaseRunsOnlyAfterTheInputFalls)
{
    Make(3, 0.8f);
    EXPECT_EQ(Run({1, 1, 0, 0, 0, 0}), (std::vector<int>{0, 0, 1, 1, 0, 0}));
}

TEST_F(TimerModes, FlasherInvertsEachTimeThePresetHasPassed)
{
    Make(4, 0.8f);
    EXPECT_EQ(Run({1, 1, 1, 1, 1, 1, 0}), (std::vector<int>{1, 1, 0, 0, 1, 1, 0}));
}

TEST_F(TimerModes, FlasherStartedByOneKeepsGoingUntilTwoStopsIt)
{
    Make(5, 0.8f);
    // Input 1 is on for the first scan only, yet the phases go on. The on phase that begins at
    // entry 4 would last through entry 5, so the final 0 can come only from input 2.
    EXPECT_EQ(Run({1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}), (std::vector<int>{1, 1, 0, 0, 1, 0}));
}

TEST_F(TimerModes, TwoTimeFlasherTreatsShortPresetsAsHalfASecond)
{
    Make(6, 0.2f, 0.2f);
    // Half a second takes two 0.4 s ticks, hence phases of two entries where 0.2 s would give one.
    // The first on phase shows three entries. The last entry is 0 because the input falls, one
    // step before that phase would end.
    EXPECT_EQ(Run({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}), (std::vector<int>{1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
}

TEST_F(TimerModes, TwoTimeFlasherWithZeroPresetsStartsFromOff)
{
    Make(6, 0.0f, 0.0f);
    EXPECT_EQ(Run({1, 1, 1}), (std::vector<int>{0, 0, 0}));
}

TEST(TimerTicks, ValueCountsTenthsOrWholeMinutes)
{
    EXPECT_FLOAT_EQ(TimerTicksToValue(12, 0), 1.2f);
    EXPECT_FLOAT_EQ(TimerTicksToValue(12, 2), 1.2f);
    // Ticks are tenths of a second in both units. In minutes the remainder is dropped: 599 ticks
    // are 59.9 s and give 0, 1300 ticks are 130 s and give 2.
    EXPECT_FLOAT_EQ(TimerTicksToValue(599, 3), 0.0f);
    EXPECT_FLOAT_EQ(TimerTicksToValue(1300, 3), 2.0f);
}

// A counter B01: count pulses from I01, direction or enable from I02, reset from I03.
class CounterModes : public ::testing::Test, public SimFixture {
protected:
    // Unlike the timer's Make, this one leaves Start to the test, since some tests still change
    // settings or rewire the count input first.
    CCounter& Make(int mode, int preset)
    {
        Add(2, "I01");
        Add(2, "I02");
        Add(2, "I03");
        auto& c = Add<CCounter>(21, "B01", mode);
        c.m_nPreset = preset;
        Link("I01", "B01", 1);
        Link("I02", "B01", 2);
        Link("I03", "B01", 3);
        return c;
    }
    std::vector<int> Pulses(const std::vector<int>& in1, int in2)
    {
        std::vector<int> out;
        for (int v : in1) {
            SetInput("I01", v);
            SetInput("I02", in2);
            Scan();
            out.push_back(Value("B01"));
        }
        return out;
    }
};

TEST_F(CounterModes, UpCountStopsAtThePresetInModeZeroButNotInModeOne)
{
    auto& c = Make(0, 3);
    // The rises at entries 2, 4 and 6 count to 3, and the output follows one scan later, at entry
    // 7. The rise at entry 8 leaves the count at 3.
    Start();
    // A count input already on at the start is no pulse (primed edge).
    EXPECT_EQ(Pulses({1, 0, 1, 0, 1, 0, 1, 0, 1}, 0), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(RunOf(c).m_nCount, 3);
    // The mode is changed on the running block without a new Start, so the next rise goes on from
    // the 3 already counted.
    c.m_nMode = 1;
    Pulses({0, 1}, 0);
    EXPECT_EQ(RunOf(c).m_nCount, 4);
}

TEST_F(CounterModes, FreshDownCountStartsAtThePresetAndShowsZeroOneScanLater)
{
    auto& c = Make(0, 3);
    Start();
    // Input 2 on means counting down. The rises at entries 1, 3 and 5 take the count from 3 to 0,
    // and entry 6 is the first to show it.
    EXPECT_EQ(Pulses({0, 1, 0, 1, 0, 1, 0}, 1), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(RunOf(c).m_nCount, 0);
}

TEST_F(CounterModes, ResetGivesPresetWhenCountingDownElseZero)
{
    auto& c = Make(3, 5);
    Start();
    Pulses({1, 0, 1}, 0);
    // The reset input stays on for both scans that follow; only the direction changes, which moves
    // the count from the preset 5 to 0.
    SetInput("I03", 1);
    Pulses({0}, 1);
    EXPECT_EQ(RunOf(c).m_nCount, 5);
    Pulses({0}, 0);
    EXPECT_EQ(RunOf(c).m_nCount, 0);
}

TEST_F(CounterModes, HighSpeedCountAddsAtLeastOnePerScan)
{
    auto& c = Make(6, 3);
    auto& hs = Add<CHSInput>(4, "HS-I01");
    // At frequency 0 the pulses per scan would come to none, so the three scans below reach the
    // preset of 3 only through the minimum of one each.
    hs.m_nFrequency = 0;
    // The count input is the high-speed input instead of I01.
    CPin* in = FindPin("B01", PinInput, "1");
    // Make has already linked I01 to this pin, so both parts of the link are replaced, the
    // driver's label and the id of its output pin.
    in->DriverLabel = "HS-I01";
    in->m_nDriverPin = FindPin("HS-I01", PinOutput, "0")->m_nId;
    Start();
    EXPECT_EQ(Pulses({0, 0, 0}, 1), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(RunOf(c).m_nCount, 3);
    hs.m_nFrequency = 100;
    Pulses({0}, 0);
    // Turning the enable off clears the count, so the next scan has to reach 3 from 0 by itself.
    EXPECT_EQ(RunOf(c).m_nCount, 0);
    Pulses({0}, 1);
    EXPECT_EQ(RunOf(c).m_nCount, 3); // 40 pulses reach the preset at once
}

TEST_F(CounterModes, FrequencyWindowSwitchesWithHysteresisAndRunsTheGate)
{
    auto& c = Make(7, 0);
    c.m_fFixedTime = 1.0f;
    c.m_nLower = 100;
    c.m_nUpper = 200;
    auto& hs = Add<CHSInput>(4, "HS-I01");
    CPin* in = FindPin("B01", PinInput, "1");
    in->DriverLabel = "HS-I01";
    in->m_nDriverPin = FindPin("HS-I01", PinOutput, "0")->m_nId;
    Start();
    // Two gate ticks complete the 1 s gate, which is why 150 Hz gives a count of exactly 150. The
    // scan after them compares that count with the limits and sets the output.
    const auto gate = [&](int frequency) {
        hs.m_nFrequency = frequency;
        sim.OnGateTick();
        sim.OnGateTick();
        Pulses({0}, 1);
        return Value("B01");
    };
    Pulses({0}, 1);
    EXPECT_TRUE(timers.Runs(TimerGate));
    EXPECT_EQ(gate(150), 0); // between the limits: stays off
    EXPECT_EQ(RunOf(c).m_nCount, 150);
    EXPECT_EQ(gate(250), 1);
    EXPECT_EQ(gate(150), 1); // between the limits: stays on
    EXPECT_EQ(gate(50), 0);
    Pulses({0}, 0);
    EXPECT_FALSE(timers.Runs(TimerGate));
    EXPECT_EQ(RunOf(c).m_nCount, 0);
}

struct RetainRow {
    int retain;
    int mode;
    int kept;
};
class CounterRetention : public ::testing::TestWithParam<RetainRow> {};

TEST_P(CounterRetention, StopKeepsCountsOnlyOfRetainingModes)
{
    const RetainRow row = GetParam();
    SimFixture f;
    f.diagram.m_settings.m_bRetainCounters = row.retain;
    f.Add(2, "I01");
    auto& c = f.Add<CCounter>(21, "B01", row.mode);
    // The preset is far above the single pulse counted here, so stopping at it cannot affect the
    // result.
    c.m_nPreset = 50;
    f.Link("I01", "B01", 1);
    f.Start();
    for (int v : {1, 0, 1, 0}) {
        f.SetInput("I01", v);
        f.Scan();
    }
    // Four scans give one count, not two, because the input is already on in the first scan.
    // Without a count of 1 the rows that expect 0 or 1 after the stop would prove nothing.
    ASSERT_EQ(f.RunOf(c).m_nCount, 1);
    f.sim.OnSimulation();
    EXPECT_EQ(f.RunOf(c).m_nCount, row.kept);
    EXPECT_EQ(f.RunOf(c).m_bFirstScan, 1);
    // A new run starts the retained count where it stopped.
    f.Start();
    f.Scan();
    EXPECT_EQ(f.RunOf(c).m_nCount, row.kept);
}

// With the setting on, modes 2, 3 and 5 keep their count and modes 0, 1 and 4 lose it. With the
// setting off, even modes 2 and 5 end at 0.
INSTANTIATE_TEST_SUITE_P(Modes, CounterRetention,
                         ::testing::Values(RetainRow{1, 0, 0}, RetainRow{1, 1, 0}, RetainRow{1, 2, 1}, RetainRow{1, 3, 1},
                                           RetainRow{1, 4, 0}, RetainRow{1, 5, 1}, RetainRow{0, 2, 0}, RetainRow{0, 5, 0}));

// Clock switch B01 enabled by a High block.
struct ClockRow {
    // Weekdays run from 0 for Sunday to 6 for Saturday. The date is the same for each row, so only
    // the weekday and the time decide.
    int weekday, hour, minute;
    int expected;
};
class ClockSwitchMidnight : public ::testing::TestWithParam<ClockRow> {};

TEST_P(ClockSwitchMidnight, DailyWindowAcrossMidnightOnWeekdays)
{
    const ClockRow row = GetParam();
    SimFixture f;
    f.Add(14, "High01");
    auto& r = f.Add<CRTC>(22, "B01", 0);
    r.m_nDayFrom = 1;
    r.m_nDayTo = 5;
    r.m_nOnHour = 22;
    r.m_nOffHour = 6;
    f.Link("High01", "B01", 1);
    f.clock.now = {26, 12, 14, row.weekday, row.hour, row.minute};
    f.Start();
    f.Scan();
    EXPECT_EQ(f.Value("B01"), row.expected) << row.weekday << " " << row.hour << ":" << row.minute;
}

// A window belongs to the day it opens. Monday 05:00 is off because it would be the end of
// Sunday's window, while Saturday 05:59 is on as the end of Friday's. The on time is included and
// the off time is not: 22:00 gives 1, 06:00 gives 0.
INSTANTIATE_TEST_SUITE_P(Times, ClockSwitchMidnight,
                         ::testing::Values(ClockRow{1, 21, 59, 0}, ClockRow{1, 22, 0, 1}, ClockRow{1, 5, 0, 0},
                                           ClockRow{2, 5, 59, 1}, ClockRow{2, 6, 0, 0}, ClockRow{5, 23, 0, 1},
                                           ClockRow{6, 5, 59, 1}, ClockRow{6, 6, 0, 0}, ClockRow{6, 22, 30, 0},
                                           ClockRow{0, 23, 0, 0}));

TEST(ClockSwitch, WeeklyAndDateWindowsAndTheRelayClockWhileConnected)
{
    // B01 weekly and B02 dates read the relay's clock while connected; B05, a daily
    // window, always reads the PC's.
    SimFixture f;
    f.Add(14, "High01");
    f.Add(2, "I01");
    auto& weekly = f.Add<CRTC>(22, "B01", 1);
    weekly.m_nDayFrom = 5; // Friday 18:00 to Monday 06:00
    weekly.m_nOnHour = 18;
    weekly.m_nDayTo = 1;
    weekly.m_nOffHour = 6;
    auto& dates = f.Add<CRTC>(22, "B02", 2);
    dates.m_strOnYear = "26";
    dates.m_nOnMonth = 12;
    dates.m_nOnDay = 24;
    dates.m_strOffYear = "27";
    dates.m_nOffMonth = 1;
    dates.m_nOffDay = 2;
    auto& same = f.Add<CRTC>(22, "B03", 2);
    auto& off = f.Add<CRTC>(22, "B04", 0); // enable linked but off
    off.m_nOnHour = 0;
    off.m_nOffHour = 23;
    auto& daily = f.Add<CRTC>(22, "B05", 0); // every day from 23:00 to 06:00
    // From 0 to 0 does not mean Sunday alone: the first reading below is a Saturday, 23:59, and
    // expects B05 to be on.
    daily.m_nDayFrom = 0;
    daily.m_nDayTo = 0;
    daily.m_nOnHour = 23;
    daily.m_nOffHour = 6;
    f.Link("High01", "B01", 1);
    f.Link("High01", "B02", 1);
    f.Link("High01", "B03", 1);
    f.Link("I01", "B04", 1);
    f.Link("High01", "B05", 1);
    (void)same;
    f.clock.now = {26, 12, 31, 6, 23, 59};
    f.Start();
    f.Scan();
    EXPECT_EQ(f.Value("B01"), 1);
    EXPECT_EQ(f.Value("B02"), 1);
    EXPECT_EQ(f.Value("B03"), 0);
    EXPECT_EQ(f.Value("B04"), 0);
    EXPECT_EQ(f.Value("B05"), 1);
    // Midnight into the new year: still inside both windows.
    f.clock.now = {27, 1, 1, 0, 0, 0};
    f.Scan();
    EXPECT_EQ(f.Value("B01"), 1);
    EXPECT_EQ(f.Value("B02"), 1);
    EXPECT_EQ(f.Value("B05"), 1);
    // Connected, the relay's clock counts: Wednesday noon, a date outside the window.
    const ClockReading relay{27, 3, 3, 3, 12, 0};
    // The simulation gets a pointer, so the reading must outlive the scans that use it. At noon
    // this clock would put B05 outside its window, so its 1 can come only from the PC's midnight.
    f.sim.m_pRelayClock = &relay;
    f.modes.connected = true;
    f.Scan();
    EXPECT_EQ(f.Value("B01"), 0);
    EXPECT_EQ(f.Value("B02"), 0);
    EXPECT_EQ(f.Value("B05"), 1) << "the daily window follows the PC's clock, connected or not";
    // ... and only the PC's: past 06:00 on the PC it ends, whatever the relay's says.
    f.clock.now = {27, 1, 1, 0, 6, 0};
    const ClockReading relayNight{27, 3, 3, 3, 23, 30};
    f.sim.m_pRelayClock = &relayNight;
    f.Scan();
    EXPECT_EQ(f.Value("B05"), 0);
}

TEST(Comparator, ModesCompareVoltsWithTolerance)
{
    SimFixture f;
    f.Add(14, "High01");
    auto& ax = f.Add<CAinput>(3, "Ai01");
    auto& ay = f.Add<CAinput>(3, "Ai02");
    ax.m_fValue = 2.5f;
    ay.m_fValue = 2.0f;
    std::vector<CComparator*> blocks;
    for (int mode = 0; mode <= 4; ++mode) {
        const std::string label = "B0" + std::to_string(mode + 1);
        auto& c = f.Add<CComparator>(23, label, mode);
        c.m_fReference = mode <= 2 ? 0.5f : 2.5f;
        f.Link("High01", label, 1);
        f.Link("Ai01", label, 2);
        // Modes 3 and 4 compare Ax with the reference alone and get no second analog input.
        if (mode <= 2) f.Link("Ai02", label, 3);
        blocks.push_back(&c);
    }
    f.Start();
    f.Scan();
    EXPECT_EQ(f.Value("B01"), 1); // |2.5 - 2.0| <= 0.5
    EXPECT_EQ(f.Value("B02"), 0); // 2.5 <= 2.0
    EXPECT_EQ(f.Value("B03"), 1);
    EXPECT_EQ(f.Value("B04"), 1); // 2.5 <= 2.5
    EXPECT_EQ(f.Value("B05"), 1);
    EXPECT_FLOAT_EQ(f.RunOf(*blocks[0]).m_fCurrent1, 2.5f);
    EXPECT_FLOAT_EQ(f.RunOf(*blocks[0]).m_fCurrent2, 2.0f);
    // One hundredth of a volt more is enough: the difference of 0.51 exceeds the tolerance of 0.5,
    // and 2.51 exceeds the reference of 2.5.
    ax.m_fValue = 2.51f;
    f.Scan();
    EXPECT_EQ(f.Value("B01"), 0);
    EXPECT_EQ(f.Value("B04"), 0);
}

} // namespace
} // namespace dorvik::test
