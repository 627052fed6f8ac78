#pragma once
// The relay's calendar: two-digit years 0..99 stand for 2000..2099.
namespace dorvik {

bool IsLeapYear(int year);
// 0 Sunday .. 6 Saturday of a date in 2000 + year.
int WeekdayOfDate(int year, int month, int day);

} // namespace dorvik
