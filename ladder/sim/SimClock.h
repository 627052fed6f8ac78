#pragma once
// The emulated relay clock, advanced 0.44 s by every 400 ms editor tick (about 10 %
// faster than real time), set from the relay, the panel's RTC SET screen or the PC.
namespace selvan {

struct SimClock {
    float Seconds = 0.0f;      // accumulator, 0 up to 60 (exclusive)
    int Weekday = 0;           // 0..6, 0 = Sunday
    int Hour = 0;              // 0..23
    int MinuteTens = 0;        // 0..5
    int MinuteUnits = 0;       // 0..9
    int Day = 0;               // 1..31
    int Month = 0;             // 1..12
    int Year = 0;              // 0..99

    bool operator==(const SimClock&) const = default;
};

constexpr double SimClockTickSeconds = 0.44;

// One tick: 0.44 s more (added in double precision, kept as a float); at 60 s one
// minute is carried, through the hour, weekday and day, and the month end follows
// (leap years by year mod 4, year 0 included; after December year 99 comes year 0).
// A tick carries at most one minute.
void AdvanceSimClock(SimClock& clock);

} // namespace selvan
