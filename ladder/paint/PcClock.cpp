/*
 * Splits a Qt date and time into the fields of the emulated clock.
 */
#include "ladder/paint/PcClock.h"

namespace selvan {

SimClock SimClockFromDateTime(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    SimClock c;
    // Sunday is 7 % 7 = 0; Monday to Saturday keep 1 to 6.
    c.Weekday = d.dayOfWeek() % 7;            // Qt: 1 Monday .. 7 Sunday
    c.Hour = t.hour();
    // Minute 47 gives tens 4 and units 7.
    c.MinuteTens = t.minute() / 10;
    c.MinuteUnits = t.minute() % 10;
    c.Day = d.day();
    c.Month = d.month();
    c.Year = d.year() % 100;
    return c;
}

} // namespace selvan
