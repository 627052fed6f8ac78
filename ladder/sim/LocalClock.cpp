/*
 * Reads the computer's local time and writes it into the emulated clock, which keeps the minute as
 * two separate digits and the year as two digits.
 */
#include "ladder/sim/LocalClock.h"

#include <ctime>

namespace selvan {

LocalDateTime SystemLocalClock::Now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalDateTime{local.tm_wday, local.tm_hour, local.tm_min, local.tm_mday, local.tm_mon + 1,
                         local.tm_year + 1900};
}

void CopyLocalTimeIntoSimClock(const LocalDateTime& now, SimClock& clock)
{
    clock.Weekday = now.Weekday;
    clock.Hour = now.Hour;
    clock.MinuteTens = now.Minute / 10;
    clock.MinuteUnits = now.Minute % 10;
    clock.Day = now.Day;
    clock.Month = now.Month;
    // Adding 100 keeps a negative remainder in 0..99: -1 gives 99.
    clock.Year = ((now.Year % 100) + 100) % 100;
}

} // namespace selvan
