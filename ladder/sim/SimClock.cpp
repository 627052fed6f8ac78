/*
 * Advances the clock by one tick, carrying from the seconds up to the day, then settling month and
 * year in a separate check on the resulting day.
 */
#include "ladder/sim/SimClock.h"

namespace selvan {

namespace {

int daysInMonth(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 30;
    }
}

} // namespace

void AdvanceSimClock(SimClock& c)
{
    double seconds = static_cast<double>(c.Seconds) + SimClockTickSeconds;
    if (seconds >= 60.0) {
        // Keeps the remainder so no time is lost at the carry: 59.80 + 0.44 = 60.24 leaves 0.24.
        seconds -= 60.0;
        if (++c.MinuteUnits >= 10) {
            c.MinuteUnits = 0;
            if (++c.MinuteTens >= 6) {
                c.MinuteTens = 0;
                if (++c.Hour >= 24) {
                    c.Hour = 0;
                    if (++c.Weekday >= 7) c.Weekday = 0;
                    ++c.Day;
                }
            }
        }
    }
    c.Seconds = static_cast<float>(seconds);

    // Month end. Only December's overflow advances the year.
    if (c.Day > daysInMonth(c.Month, c.Year)) {
        // In year 23, day 29 of February exceeds 28 and becomes 1 March; in year 24 it stands.
        c.Day = 1;
        ++c.Month;
        if (c.Month > 12) {
            c.Month = 1;
            if (++c.Year > 99) c.Year = 0;
        }
    }
}

} // namespace selvan
