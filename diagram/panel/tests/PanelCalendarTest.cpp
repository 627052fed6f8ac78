/*
 * Checks the date arithmetic twice: first directly against std::chrono, then through the panel's
 * clock editing. The fixture writes a date into the panel's edit state, places the cursor on a
 * field and steps it, then reads the state back. Steps build on the state left by earlier ones, so
 * their order matters.
 */
#include "diagram/model/Calendar.h"
#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <chrono>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

TEST(PanelCalendar, WeekdayOfEveryDateFrom2000To2099MatchesTheCalendar)
{
    using namespace std::chrono;
    // The count guards against a loop that ends early: 100 years of 365 days plus 25 leap days
    // (2000, 2004 to 2096) give 36525.
    int checked = 0;
    for (sys_days day = sys_days{year{2000} / January / 1}; day <= sys_days{year{2099} / December / 31}; day += days{1}) {
        const year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year()) - 2000;
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        // Years are passed as offsets from 2000 and weekdays run from 0 for Sunday, as c_encoding
        // does, so 1 January 2000 gives 6, a Saturday.
        ASSERT_EQ(WeekdayOfDate(y, m, d), static_cast<int>(weekday{day}.c_encoding())) << y << "-" << m << "-" << d;
        ++checked;
    }
    EXPECT_EQ(checked, 36525);
    EXPECT_EQ(WeekdayOfDate(0, 1, 1), 6);
    EXPECT_EQ(WeekdayOfDate(24, 3, 1), 5);
    EXPECT_EQ(WeekdayOfDate(0, 2, 29), 2);
    EXPECT_EQ(WeekdayOfDate(99, 12, 31), 4);
}

TEST(PanelCalendar, DayLimits)
{
    EXPECT_EQ(LimitDayOfMonth(23, 7, 31), 31);
    EXPECT_EQ(LimitDayOfMonth(23, 6, 31), 30);
    EXPECT_EQ(LimitDayOfMonth(24, 2, 30), 29);
    EXPECT_EQ(LimitDayOfMonth(23, 2, 30), 28);
    EXPECT_EQ(ClampDayToMonth(23, 2, 31), 28);
    EXPECT_EQ(ClampDayToMonth(24, 2, 31), 29);
    EXPECT_EQ(ClampDayToMonth(23, 4, 31), 30);
    EXPECT_EQ(ClampDayToMonth(23, 5, 31), 31);
    // Year 0 is itself a leap year: before year 1 there is one, and before year 5 there are two, 0
    // and 4.
    EXPECT_EQ(LeapYearsBefore(1), 1);
    EXPECT_EQ(LeapYearsBefore(5), 2);
}

// The panel is built from the diagram and the host, so both must be declared before it.
struct ClockFixture : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};
    void SetDate(int year, int month, int day)
    {
        auto& s = panel.state();
        // The year is held as two digits, so 23 becomes 2 in cell 13 and 3 in cell 14; month and
        // day are plain numbers.
        s.m_editCells[13] = year / 10;
        s.m_editCells[14] = year % 10;
        s.m_nEditMonth = month;
        s.m_nEditDay = day;
    }
    int StepDay(bool up)
    {
        // Cursor position 20 selects the day; below, 17 selects the month and 14 the last digit of
        // the year.
        panel.state().m_nLcdCursor = 20;
        panel.menu().StepClockField(up);
        return panel.state().m_nEditDay;
    }
};

TEST_F(ClockFixture, StepClockFieldWrapsDaysAndTheWeekdayFollowsTheDate)
{
    SetDate(23, 5, 31);
    EXPECT_EQ(StepDay(true), 1);
    // The day wraps within May rather than moving on to June, so the weekday expected is that of 1
    // May.
    EXPECT_EQ(panel.state().m_nEditWeekday, WeekdayOfDate(23, 5, 1));
    SetDate(23, 2, 28);
    EXPECT_EQ(StepDay(true), 1);
    SetDate(24, 2, 28);
    EXPECT_EQ(StepDay(true), 29);
    // No date is set between these steps: the day goes from 29 to 1, then back down to 29.
    EXPECT_EQ(StepDay(true), 1);
    EXPECT_EQ(StepDay(false), 29);
    // The month from March 31 to February in year 23 leaves day 28; to April day 30.
    SetDate(23, 3, 31);
    panel.state().m_nLcdCursor = 17;
    panel.menu().StepClockField(false);
    EXPECT_EQ(panel.state().m_nEditMonth, 2);
    EXPECT_EQ(panel.state().m_nEditDay, 28);
    SetDate(23, 3, 31);
    // SetDate leaves the cursor alone, so it is still on the month from the step before.
    panel.menu().StepClockField(true);
    EXPECT_EQ(panel.state().m_nEditDay, 30);
    // The year digit wraps 9 to 0.
    SetDate(99, 1, 1);
    panel.state().m_nLcdCursor = 14;
    panel.menu().StepClockField(true);
    EXPECT_EQ(panel.state().m_editCells[14], 0);
}

} // namespace
} // namespace dorvik
