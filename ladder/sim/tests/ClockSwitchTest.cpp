/*
 * Checks the clock switch R1 against given times, mostly by running its evaluator alone with a
 * clock that the test sets. ClockFixture writes the switch's record and coil word directly, then
 * each call of at() sets the time, evaluates once and returns the state. The last test instead
 * runs whole scans, because there the order of rungs and clock switches is what counts.
 */
#include "BlockFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace selvan;
using selvan::test::BlockFixture;

namespace {

// Numbering of the clock's weekdays. The switch records number Monday to Saturday the same way but
// hold Sunday as 7, and 0 there also reads as Sunday.
enum Day { Sun = 0, Mon, Tue, Wed, Thu, Fri, Sat };

// A time of the computer's clock and the state R1 must show then.
struct At {
    int weekday;
    int hour;
    int minute;
    int state;
};

// R1 with its coil on, offline: the computer's clock counts.
struct ClockFixture : BlockFixture {
    // The time bytes carry their decimal digits as hex digits, so 0x22, 0x00 means 22:00. The mode
    // goes into the high half of the record's second byte: mode 2 gives 0x20.
    ClockFixture(int mode, std::uint8_t d1, std::uint8_t d2, std::uint8_t onH, std::uint8_t onM, std::uint8_t offH,
                 std::uint8_t offM)
    {
        record(BlockKind::R, 1) = {0x81, static_cast<std::uint8_t>(mode << 4), d1, d2, onH, onM, offH, offM, 0, 0};
        // Set by hand because evaluate() solves no rungs that would write the coil word.
        run.Blocks.ClockCoilWord[1] = 1;
    }

    int at(const LocalDateTime& now)
    {
        clock.now = now;
        evaluate(Setting::ScanIndexR, 1, &ScanSteps::SimEvalRtc);
        return state(StateRow::R, 1);
    }

    // The date stays at 10 June 2024 whatever the weekday, so the expected states depend on
    // weekday and time alone.
    void weekly(const std::vector<At>& times, const char* what)
    {
        for (const At& a : times)
            EXPECT_EQ(at(LocalDateTime{a.weekday, a.hour, a.minute, 10, 6, 2024}), a.state)
                << what << ": weekday " << a.weekday << " " << a.hour << ":" << a.minute;
    }
};

} // namespace

TEST(ClockSwitch, WeeklyModesAsTablesOfTimes)
{
    struct Case {
        const char* what;
        int mode;
        std::uint8_t d1, d2, onH, onM, offH, offM;
        std::vector<At> times;
    };
    // The end time is exclusive: 16:59 is on, 17:00 off. In mode 1 the times apply on each day of
    // the range, and a night belongs to the day it starts on: with Monday to Friday 22:00-06:00,
    // Saturday 05:59 is still on while Monday 05:59 is off. Mode 2 is one span from the first day
    // and time to the last; with equal days and an end before the start it runs round the week.
    const std::vector<Case> cases = {
        {"mode 1, Sunday..Sunday 08:00-17:00: every day, the weekday is not consulted", 1, 0x07, 0x07, 0x08, 0x00,
         0x17, 0x00,
         {{Mon, 7, 59, 0}, {Mon, 8, 0, 1}, {Wed, 16, 59, 1}, {Sat, 17, 0, 0}, {Sun, 12, 0, 1}}},
        {"mode 1, Monday..Friday 22:00-06:00 over midnight", 1, 0x01, 0x05, 0x22, 0x00, 0x06, 0x00,
         {{Mon, 5, 59, 0}, {Mon, 21, 59, 0}, {Mon, 22, 0, 1}, {Tue, 5, 59, 1}, {Tue, 6, 0, 0}, {Tue, 12, 0, 0},
          {Tue, 22, 0, 1}, {Fri, 23, 0, 1}, {Sat, 5, 59, 1}, {Sat, 6, 0, 0}, {Sat, 22, 0, 0}, {Sun, 3, 0, 0},
          {Sun, 23, 0, 0}}},
        {"mode 1, Monday..Sunday over midnight: Sunday's night runs into Monday", 1, 0x01, 0x07, 0x22, 0x00, 0x06,
         0x00,
         {{Mon, 3, 0, 1}, {Mon, 12, 0, 0}, {Sun, 23, 0, 1}}},
        {"mode 1, Sunday..Tuesday 08:00-17:00: the range wraps through the week's end", 1, 0x07, 0x02, 0x08, 0x00,
         0x17, 0x00,
         {{Sun, 8, 0, 1}, {Mon, 12, 0, 1}, {Tue, 16, 59, 1}, {Tue, 17, 0, 0}, {Wed, 12, 0, 0}, {Sat, 12, 0, 0},
          {Sun, 7, 59, 0}}},
        {"mode 1, Sunday..Tuesday 22:00-06:00: wrapping range over midnight", 1, 0x07, 0x02, 0x22, 0x00, 0x06, 0x00,
         {{Sun, 5, 0, 0}, {Sun, 22, 0, 1}, {Mon, 3, 0, 1}, {Mon, 12, 0, 0}, {Mon, 23, 0, 1}, {Tue, 23, 0, 1},
          {Wed, 5, 59, 1}, {Wed, 6, 0, 0}, {Wed, 23, 0, 0}, {Sat, 23, 0, 0}}},
        {"mode 1, a first day of 0 reads as Sunday", 1, 0x00, 0x02, 0x08, 0x00, 0x17, 0x00,
         {{Sun, 9, 0, 1}, {Wed, 9, 0, 0}}},
        {"mode 2, Friday 18:00 through the weekend to Monday 07:00", 2, 0x05, 0x01, 0x18, 0x00, 0x07, 0x00,
         {{Thu, 23, 0, 0}, {Fri, 17, 59, 0}, {Fri, 18, 0, 1}, {Sat, 0, 0, 1}, {Sun, 12, 0, 1}, {Mon, 6, 59, 1},
          {Mon, 7, 0, 0}, {Tue, 12, 0, 0}}},
        {"mode 2, Tuesday 10:00 to Thursday 09:00", 2, 0x02, 0x04, 0x10, 0x00, 0x09, 0x00,
         {{Tue, 9, 59, 0}, {Tue, 10, 0, 1}, {Wed, 3, 0, 1}, {Thu, 8, 59, 1}, {Thu, 9, 0, 0}, {Mon, 12, 0, 0}}},
        {"mode 2, one day 08:00-17:00", 2, 0x03, 0x03, 0x08, 0x00, 0x17, 0x00,
         {{Wed, 8, 0, 1}, {Wed, 17, 0, 0}, {Thu, 12, 0, 0}}},
        {"mode 2, Wednesday 20:00 round the week to Wednesday 06:00", 2, 0x03, 0x03, 0x20, 0x00, 0x06, 0x00,
         {{Wed, 5, 59, 1}, {Wed, 12, 0, 0}, {Wed, 20, 0, 1}, {Sat, 12, 0, 1}}},
    };
    for (const Case& c : cases) {
        ClockFixture f(c.mode, c.d1, c.d2, c.onH, c.onM, c.offH, c.offM);
        f.weekly(c.times, c.what);
    }
}

TEST(ClockSwitch, YearlyModeRunsFromOneDateToAnother)
{
    // 1 December 2024 to 15 January 2025.
    ClockFixture f(3, 0x24, 0x25, 0x12, 0x01, 0x01, 0x15);
    // In mode 3 the same bytes hold two-digit years, then month and day of the start and of the
    // end: 0x24, 0x12, 0x01 is 1 December 2024. The end date is already off, and the year counts,
    // so 5 December 2023 is off too.
    struct Case { int year, month, day, state; };
    const Case cases[] = {
        {2024, 11, 30, 0}, {2024, 12, 1, 1}, {2024, 12, 31, 1}, {2025, 1, 14, 1},
        {2025, 1, 15, 0}, {2023, 12, 5, 0}, {2026, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.at(LocalDateTime{Sun, 12, 0, c.day, c.month, c.year}), c.state)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(ClockSwitch, CoilOffReadsOffAndOtherModesKeepTheState)
{
    ClockFixture f(1, 0x07, 0x07, 0x00, 0x00, 0x23, 0x59);   // on all day
    // Start from on, so that the 0 below proves the evaluator switched it off.
    f.state(StateRow::R, 1) = 1;
    f.run.Blocks.ClockCoilWord[1] = 0;
    EXPECT_EQ(f.at(LocalDateTime{Mon, 12, 0, 10, 6, 2024}), 0);

    ClockFixture other(4, 0x07, 0x07, 0x00, 0x00, 0x23, 0x59);
    other.state(StateRow::R, 1) = 1;
    EXPECT_EQ(other.at(LocalDateTime{Mon, 12, 0, 10, 6, 2024}), 1);
}

TEST(ClockSwitch, OfflineTheComputerClockIsCopiedLinkedTheRelayClockIsUsed)
{
    ClockFixture f(1, 0x07, 0x07, 0x08, 0x00, 0x17, 0x00);
    f.run.Clock.Seconds = 12.5f;
    EXPECT_EQ(f.at(LocalDateTime{Thu, 9, 47, 29, 2, 2024}), 1);
    // Minute 47 is stored as the digits 4 and 7, and the year 2024 as 24.
    const SimClock expected{12.5f, Thu, 9, 4, 7, 29, 2, 24};
    EXPECT_EQ(f.run.Clock, expected) << "copied, the seconds left alone";

    f.t->Mode.Linked = true;
    // 18:00 lies past the 17:00 end while the computer's 09:47 lies inside the range, so the
    // result shows which clock was used.
    f.run.Clock.Hour = 18;                                   // the relay's clock, read into SimClock
    EXPECT_EQ(f.at(LocalDateTime{Thu, 9, 47, 29, 2, 2024}), 0);
    EXPECT_EQ(f.run.Clock.Hour, 18);

    f.t->Mode.Linked = false;
    f.run.Blocks.ClockCoilWord[1] = 0;
    f.run.Clock.Hour = 18;
    f.at(LocalDateTime{Thu, 9, 47, 29, 2, 2024});
    EXPECT_EQ(f.run.Clock.Hour, 18) << "a switch whose coil is off does not read the clock";
}

TEST(ClockSwitch, SeesThePreviousScansCoilWord)
{
    BlockFixture f;
    f.line(0, "--", "--", "--", CoilPlain, "R1");
    // Mode 1, every day from 00:00 to 23:59, so at noon only the coil word can hold the switch
    // off.
    f.record(BlockKind::R, 1) = {0x81, 0x10, 0x07, 0x07, 0x00, 0x00, 0x23, 0x59, 0, 0};
    f.clock.now = LocalDateTime{Mon, 12, 0, 10, 6, 2024};
    f.fullScan();
    EXPECT_EQ(f.state(StateRow::R, 1), 0) << "the coil word of this scan is written after the clock switches";
    f.fullScan();
    EXPECT_EQ(f.state(StateRow::R, 1), 1);
}
