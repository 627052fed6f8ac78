#pragma once
// Paired timers: a T coil with CoilCode 'P' on timer n (1..14) makes timers n and n + 1
// one pair, both records in mode 7 naming the partner T n + 1 as their second operand.
#include "ladder/program/ProgramTables.h"

namespace selvan {

// Makes the timer records agree with the coils of lines 0..199: every paired coil puts
// its two records into mode 7 (time bases kept, bytes 4 and 5 'T' and the digit of
// n + 1), the partner is passed over, and every other record in mode 7 goes back to
// mode 1, time base 0.01 s, preset 0 and a blank operand. A 'P' coil on T15 pairs
// nothing: there is no record 16.
void ApplyPairedTimerMode(ProgramTables& t);

} // namespace selvan
