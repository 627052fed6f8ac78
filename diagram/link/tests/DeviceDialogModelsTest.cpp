// The edit rules of the port dialog and the device dialogs.
#include "diagram/link/DeviceDialogModels.h"

#include <gtest/gtest.h>

using namespace dorvik;

// Calls the edit functions directly with numbers, texts and a clock struct, so no dialog, serial
// line or relay is needed. Number edits return the value the field is to hold, text checks say
// whether a text may stand while it is being typed, and the clock edit corrects a whole date after
// one field changed. The tests share no state and can run in any order.
TEST(DeviceDialogModels, SearchRangeEdits)
{
    EXPECT_EQ(LowIdEdit(7, 120), 7);
    EXPECT_EQ(LowIdEdit(7, -5), 0);
    EXPECT_EQ(LowIdEdit(7, 42), 42);
    EXPECT_EQ(HighIdEdit(50, 100), 50);
    EXPECT_EQ(HighIdEdit(50, -1), 99);
    EXPECT_EQ(NewStationEdit(150), 99);
}

TEST(DeviceDialogModels, AnalogOffsetTexts)
{
    // Half-typed texts must pass too: "-50" is reached through "-" and "-5".
    for (const char* kept : {"", "-", "+", "5", "-5", "+0", "50", "-50", "+15", "9", "49"})
        EXPECT_TRUE(AnalogOffsetTextAllowed(kept)) << kept;
    for (const char* refused : {"0", "-55", "51", "-60", "+06", "100", "a", "--", "5-"})
        EXPECT_FALSE(AnalogOffsetTextAllowed(refused)) << refused;
    EXPECT_EQ(AnalogFromTexts(12, "-7"), (AnalogChannel{12, -7, 0}));
    EXPECT_EQ(AnalogFromTexts(12, "-"), (AnalogChannel{12, 0, 0}));
    // An empty offset sets the third member to 1, while a lone sign counts as offset 0 and leaves
    // it 0.
    EXPECT_EQ(AnalogFromTexts(12, ""), (AnalogChannel{12, 0, 1}));
    EXPECT_EQ(AnalogOffsetText(AnalogChannel{10, -7, 0}), "-7");
    EXPECT_EQ(AnalogGainEdit(10, 1000), 10);
}

TEST(DeviceDialogModels, PasswordTexts)
{
    // Every password the set-password dialog takes can be typed as the old one, and a
    // text grows to it one character at a time.
    for (const char* kept : {"", "0", "1", "+", "10", "100", "1000", "2005", "9012", "101", "12", "-9", "012",
                             "0123", "+123", "9999"})
        EXPECT_TRUE(OldPasswordTextAllowed(kept)) << kept;
    for (const char* refused : {"a", "12345", "1a", "1+", "+-", "+1234"})
        EXPECT_FALSE(OldPasswordTextAllowed(refused)) << refused;
    // The digit too many is dropped from the end.
    EXPECT_EQ(SetPasswordEdit(12345), 1234);
    EXPECT_EQ(PasswordValue("0042"), 42);
    EXPECT_EQ(PasswordValue(""), 0);
}

TEST(DeviceDialogModels, ClockEdits)
{
    DeviceClock c;
    c.g_nRtcYear = 25;
    c.g_nRtcMonth = 3;
    c.g_nRtcDay = 31;
    c.g_nRtcMonth = 4;                  // with day 31 shown, the month becomes 4
    DeviceClock e = ClockEdit(c, ClockEditField::Month);
    EXPECT_EQ(e.g_nRtcDay, 30);
    EXPECT_EQ(e.g_nRtcWeekday, 3) << "30 April 2025 is a Wednesday";
    // The edited field decides the correction: a month edit lowers day 31 to 30, a day edit wraps
    // it to 1.
    e.g_nRtcDay = 31;                   // typing 31 while the month is 4
    EXPECT_EQ(ClockEdit(e, ClockEditField::Day).g_nRtcDay, 1);
    c.g_nRtcDay = 29;
    c.g_nRtcMonth = 2;
    EXPECT_EQ(ClockEdit(c, ClockEditField::Month).g_nRtcDay, 28) << "2025 is no leap year";
    // ClockEdit returns a corrected copy, so c still holds day 29 here.
    c.g_nRtcYear = 24;
    EXPECT_EQ(ClockEdit(c, ClockEditField::Month).g_nRtcDay, 29);
    c.g_nRtcMonth = 13;
    EXPECT_EQ(ClockEdit(c, ClockEditField::Month).g_nRtcMonth, 1);
    c.g_nRtcHour = 24;
    EXPECT_EQ(ClockEdit(c, ClockEditField::Hour).g_nRtcHour, 0);
    c.g_nRtcMinute = 60;
    EXPECT_EQ(ClockEdit(c, ClockEditField::Minute).g_nRtcMinute, 0);
    EXPECT_EQ(WeekdayOfDate(0, 1, 1), 6) << "1 January 2000 was a Saturday";
    EXPECT_EQ(WeekdayOfDate(24, 2, 29), 4);
}
