/*
 * Formats relay settings and the emulated clock into fixed cells of two prepared screens, then
 * copies the visible part to the LCD. Labels and separators between the written cells stay as the
 * screens hold them.
 */
#include "ladder/panel/PanelScreenFill.h"

#include "ladder/panel/PanelTexts.h"

#include <algorithm>

namespace selvan {

namespace {

// Writes exactly two cells: 7 gives "07", and 123 is clamped to "99".
void PutTwoDigits(std::uint8_t* at, int value)
{
    value = std::clamp(value, 0, 99);
    at[0] = static_cast<std::uint8_t>('0' + value / 10);
    at[1] = static_cast<std::uint8_t>('0' + value % 10);
}

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

} // namespace

void BuildSettingsScreen(const ProgramTables& t, PanelState& p)
{
    p.PanelEditActive = false;
    auto& s = p.PanelSettingsScreen;
    PutTwoDigits(s.data() + 10, DigitValue(t.StationId[0]) * 10 + DigitValue(t.StationId[1]));
    const auto& o = t.DeviceOptions;
    // Options 1 and 4 are ticked at 0, options 2 and 3 at 1.
    const auto mark = [](bool tick) { return tick ? LcdTickMark : LcdCrossMark; };
    s[23] = o[0] == 2 ? 'M' : o[0] == 3 ? 'S' : 'N';
    s[35] = mark(o[3] == 1);
    s[47] = mark(o[1] == 0);
    s[59] = static_cast<std::uint8_t>('0' + std::clamp(o[5], 0, 3));
    s[71] = mark(o[4] == 0);
    s[83] = mark(o[2] == 1);
    // Rounds the scroll down to a whole row, 30 to 24, and stops where four full rows remain.
    const int top = std::clamp(p.SetScreenCursor.Top / LcdColumns * LcdColumns, 0, static_cast<int>(s.size()) - LcdCells);
    std::copy_n(s.begin() + top, LcdCells, p.LcdScreen.begin());
    p.SettingsScreenStale = false;
}

void WeekdayLetters(const SimClock& c, int language, PanelState& p)
{
    auto& w = p.PanelWorkScreen;
    if (const auto letters = WeekdayLetterCells(language, c.Weekday)) std::copy(letters->begin(), letters->end(), w.begin() + 25);
    PutTwoDigits(w.data() + 28, c.Hour);
    PutTwoDigits(w.data() + 31, c.MinuteTens * 10 + c.MinuteUnits);
    PutTwoDigits(w.data() + 13, c.Year);
    PutTwoDigits(w.data() + 16, c.Month);
    PutTwoDigits(w.data() + 19, c.Day);
    // Starts at cell 12, so the LCD's top row is left alone.
    std::copy(w.begin() + 12, w.end(), p.LcdScreen.begin() + 12);
}

} // namespace selvan
