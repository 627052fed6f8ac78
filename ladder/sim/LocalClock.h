#pragma once
// The computer's local date and time, as the offline simulation reads it. Injected, so
// that tests choose the time; SystemLocalClock is the real one.
#include "ladder/sim/SimClock.h"

namespace selvan {

struct LocalDateTime {
    int Weekday = 0;     // 0..6, 0 = Sunday
    int Hour = 0;        // 0..23
    int Minute = 0;      // 0..59
    int Day = 1;         // 1..31
    int Month = 1;       // 1..12
    int Year = 2000;     // the full year
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The local time of the computer's clock and time zone.
class SystemLocalClock final : public LocalClock {
public:
    LocalDateTime Now() const override;
};

// Copies the weekday, hour, minute, day, month and year modulo 100 into the emulated
// clock; its seconds are left alone.
void CopyLocalTimeIntoSimClock(const LocalDateTime& now, SimClock& clock);

} // namespace selvan
