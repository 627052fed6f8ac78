/*
 * Breaks the computer's local time down into the fields of a ClockReading.
 */
#include "diagram/sim/SimClock.h"

#include <ctime>

namespace dorvik {

ClockReading SystemPcClock::Now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ClockReading r;
    // tm_year counts from 1900, so 2024 arrives as 124 and becomes 24.
    r.year = (local.tm_year + 1900) % 100;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.weekday = local.tm_wday;
    r.hour = local.tm_hour;
    r.minute = local.tm_min;
    return r;
}

} // namespace dorvik
