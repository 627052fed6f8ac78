#include "diagram/model/Calendar.h"

namespace dorvik {

bool IsLeapYear(int year) { return year % 4 == 0; }

int WeekdayOfDate(int year, int month, int day)
{
    // Zeller's rule over the Gregorian calendar, years 2000..2099.
    int y = 2000 + year;
    int m = month;
    if (m < 3) {
        m += 12;
        --y;
    }
    const int k = y % 100, j = y / 100;
    const int h = (day + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;   // 0 Saturday
    return (h + 6) % 7;
}

} // namespace dorvik
