#pragma once
// The clock the clock switches read: the computer's local time, injected so that tests
// choose it. The relay's clock, as last read over the link, comes as a ClockReading too.
namespace dorvik {

struct ClockReading {
    int year = 0;    // of the century, 0..99
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int weekday = 0; // 0..6, 0 = Sunday
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
};

class PcClock {
public:
    virtual ~PcClock() = default;
    virtual ClockReading Now() const = 0;
};

// The computer's clock in its own time zone.
class SystemPcClock final : public PcClock {
public:
    ClockReading Now() const override;
};

} // namespace dorvik
