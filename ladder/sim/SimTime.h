#pragma once
// The simulation time counters that the scan steps and the timers, counters and PWM
// blocks read; they belong to the editor window's state (EditorState).

namespace selvan {

struct SimTimeCounters {
    // The scan steps SimTicks (and with it tenths and hundredths) before the timers
    // read them; seconds and minutes are stepped by their own timers and start at 1,
    // because a timer takes a counter value of 0 for "no reading taken yet" and would
    // otherwise lose its first second or minute.
    int SimTicks = 0;                    // 400 ms ticks
    int SimSeconds = 1;
    int SimTenths = 0;                   // SimTicks x 4
    int SimHundredths = 0;               // SimTicks x 40
    int SimMinutes = 1;
};

} // namespace selvan
