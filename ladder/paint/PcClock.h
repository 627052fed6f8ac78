#pragma once
// The PC's date and time in the fields of the emulated relay clock.
#include "ladder/sim/SimClock.h"

#include <QDateTime>

namespace selvan {

// Weekday 0 (Sunday) .. 6, hour, minute as tens and units, day, month, year mod 100;
// the seconds accumulator is 0.
SimClock SimClockFromDateTime(const QDateTime& when);
inline SimClock PcClockNow() { return SimClockFromDateTime(QDateTime::currentDateTime()); }

} // namespace selvan
