#pragma once
// The two-digit date fields of the panel's clock-switch values (years, months, days) on
// a screen buffer, and the calendar that stepping them keeps to.
#include "ladder/sim/PanelState.h"

namespace selvan {

// The two cells at (row, column) and (row, column + 1) read as a number, a non-digit
// counting as 0. Row and column are kept on the screen.
int LcdTwoDigits(const LcdScreenBuffer& screen, int row, int column);
// `value` (0..99) written as two digits at (row, column) and (row, column + 1).
void PutLcdTwoDigits(LcdScreenBuffer& screen, int row, int column, int value);

// The last day of `month` in the two-digit `year` (every year divisible by four, 00
// included, is a leap year); 30 for a number that names no month.
int PanelMonthLastDay(int month, int year);
// The month one up (12 wraps to 1) or down (1 wraps to 12); a month outside 1..12
// becomes 1 going up and 12 going down.
int StepPanelMonth(int month, bool up);
// The day one up (past `last` to 1) or down (below 1 to `last`); a day outside
// 1..`last` becomes 1 going up and `last` going down.
int StepPanelDay(int day, int last, bool up);

} // namespace selvan
