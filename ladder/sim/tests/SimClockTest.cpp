/*
 * Drives AdvanceSimClock one tick at a time and checks how the seconds carry into minutes, hours,
 * days, months and years. A tick adds 0.44 s, so a test either counts ticks up to a limit or sets
 * the fields just short of it and then makes the single call that crosses it. The minute is held
 * as two digits, so 59 is written as 5 in the tens and 9 in the units.
 */
#include "ladder/sim/SimClock.h"

#include <gtest/gtest.h>

using namespace selvan;

TEST(SimClock, MinuteCarriesOnTheTickThatPassesSixtySeconds)
{
    SimClock c;
    for (int i = 0; i < 60; ++i) AdvanceSimClock(c);
    EXPECT_NEAR(c.Seconds, 26.4, 1e-3);
    for (int i = 60; i < 136; ++i) AdvanceSimClock(c);
    EXPECT_EQ(c.MinuteUnits, 0) << "136 x 0.44 = 59.84 s";
    EXPECT_NEAR(c.Seconds, 59.84, 1e-3);
    // Tick 137 brings 60.28 s. The carry takes off 60 and keeps the 0.28 s; resetting to zero
    // would make the clock lose time every minute.
    AdvanceSimClock(c);
    EXPECT_EQ(c.MinuteUnits, 1);
    EXPECT_EQ(c.MinuteTens, 0);
    EXPECT_NEAR(c.Seconds, 0.28, 1e-3);
}

TEST(SimClock, OneMinuteRollsThroughHourDayMonthAndYear)
{
    struct Case {
        const char* what;
        SimClock before;       // at 23:59 and 59.8 s
        int day, month, year, weekday;
    };
    auto at2359 = [](int day, int month, int year, int weekday) {
        SimClock c;
        c.Seconds = 59.8f;
        c.Hour = 23;
        c.MinuteTens = 5;
        c.MinuteUnits = 9;
        c.Day = day;
        c.Month = month;
        c.Year = year;
        c.Weekday = weekday;
        return c;
    };
    // 59.8 s plus one tick is 60.24 s, so each case crosses midnight. Year 99 wraps to 0, which
    // counts as a leap year, and weekday 6 wraps to 0.
    const Case cases[] = {
        {"28.02. of year 4 (leap)", at2359(28, 2, 4, 1), 29, 2, 4, 2},
        {"28.02. of year 5", at2359(28, 2, 5, 1), 1, 3, 5, 2},
        {"28.02. of year 0 (leap)", at2359(28, 2, 0, 1), 29, 2, 0, 2},
        {"29.02. of year 4", at2359(29, 2, 4, 2), 1, 3, 4, 3},
        {"31.12. of year 99, Saturday", at2359(31, 12, 99, 6), 1, 1, 0, 0},
        {"31.12. of year 5", at2359(31, 12, 5, 3), 1, 1, 6, 4},
        {"30.04.", at2359(30, 4, 7, 0), 1, 5, 7, 1},
        {"30.05.", at2359(30, 5, 7, 0), 31, 5, 7, 1},
        {"31.07.", at2359(31, 7, 7, 0), 1, 8, 7, 1},
        {"31.08.", at2359(31, 8, 7, 0), 1, 9, 7, 1},
    };
    for (const Case& k : cases) {
        SimClock c = k.before;
        AdvanceSimClock(c);
        EXPECT_EQ(c.Hour, 0) << k.what;
        EXPECT_EQ(c.MinuteTens, 0) << k.what;
        EXPECT_EQ(c.MinuteUnits, 0) << k.what;
        EXPECT_EQ(c.Day, k.day) << k.what;
        EXPECT_EQ(c.Month, k.month) << k.what;
        EXPECT_EQ(c.Year, k.year) << k.what;
        EXPECT_EQ(c.Weekday, k.weekday) << k.what;
    }
}

TEST(SimClock, TenMinutesAndAnHourCarry)
{
    SimClock c;
    c.Seconds = 59.9f;
    c.MinuteTens = 5;
    c.MinuteUnits = 9;
    c.Hour = 7;
    c.Day = 3;
    c.Month = 3;
    AdvanceSimClock(c);
    EXPECT_EQ(c.Hour, 8);
    EXPECT_EQ(c.MinuteTens, 0);
    EXPECT_EQ(c.MinuteUnits, 0);
    EXPECT_EQ(c.Day, 3);
}
