/*
 * Brings typed numbers, texts and clock fields back into range, each function working from its
 * arguments alone. An edit passes its previous value, its text or the whole clock and shows what
 * comes back. Texts are judged while they are typed and turned into numbers later by signedValue.
 */
#include "diagram/link/DeviceDialogModels.h"

#include <algorithm>
#include <string>

namespace dorvik {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool signOrNonZero(char c) { return c == '+' || c == '-' || (c >= '1' && c <= '9'); }

// The signed number of an offset or password text; 0 for empty or a lone sign.
int signedValue(std::string_view t)
{
    int sign = 1;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        sign = t[0] == '-' ? -1 : 1;
        t.remove_prefix(1);
    }
    int v = 0;
    for (char c : t) {
        // One wrong character voids the whole text instead of ending the number: "4-2" gives 0,
        // not 4.
        if (!isDigit(c)) return 0;
        v = v * 10 + (c - '0');
    }
    return sign * v;
}

int monthLength(int year, int month)
{
    switch (month) {
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

} // namespace

int LowIdEdit(int previous, int typed)
{
    if (typed >= 100) return previous;
    return typed < 0 ? 0 : typed;
}

int HighIdEdit(int previous, int typed)
{
    if (typed >= 100) return previous;
    return typed < 0 ? 99 : typed;
}

int AnalogGainEdit(int previous, int typed) { return typed < 0 || typed > 999 ? previous : typed; }

bool AnalogOffsetTextAllowed(std::string_view t)
{
    bool shape = false;
    switch (t.size()) {
    case 0: shape = true; break;
    case 1: shape = signOrNonZero(t[0]); break;
    case 2: shape = signOrNonZero(t[0]) && isDigit(t[1]); break;
    // Shape and range work together: "+60" already fails on its second character, while "155" has
    // a valid shape and is stopped by the range test below.
    case 3: shape = signOrNonZero(t[0]) && t[1] >= '1' && t[1] <= '5' && isDigit(t[2]); break;
    default: shape = false;
    }
    if (!shape) return false;
    const int v = signedValue(t);
    return v >= -50 && v <= 50;
}

AnalogChannel AnalogFromTexts(int gain, std::string_view offsetText)
{
    AnalogChannel c;
    c.m_nAnaGain = gain;
    c.m_nAnaOffset = signedValue(offsetText);
    c.m_nAnaOffsetSign = !offsetText.empty() && offsetText[0] == '-' ? 0 : 1;
    return c;
}

std::string AnalogOffsetText(const AnalogChannel& c)
{
    // The sign shown comes from the flag alone, so the number's own sign is dropped: -12 with flag
    // 0 gives "-12", and 0 with flag 0 gives "-0".
    const int magnitude = c.m_nAnaOffset < 0 ? -c.m_nAnaOffset : c.m_nAnaOffset;
    return (c.m_nAnaOffsetSign ? "+" : "-") + std::to_string(magnitude);
}

bool OldPasswordTextAllowed(std::string_view t)
{
    // Any password the relay can hold is typed as it is: 1000, 2005 or 9012 as well as
    // 42. A sign may come first, as the edit has always taken one.
    if (t.size() > 4) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!isDigit(t[i]) && !(i == 0 && (t[i] == '+' || t[i] == '-'))) return false;
    return true;
}

int SetPasswordEdit(long long typed)
{
    // Digits fall off the right end one at a time: 123456 becomes 12345, then 1234.
    if (typed < 0) return 0;
    while (typed > 9999) typed /= 10;
    return static_cast<int>(typed);
}

int PasswordValue(std::string_view text)
{
    // A sign uses up one of the four characters, so "+1234" is read as 123; a negative number such
    // as "-42" ends as 0.
    const int v = signedValue(text.substr(0, 4));
    return v < 0 || v > 9999 ? 0 : v;
}

int NewStationEdit(int typed)
{
    if (typed >= 100) return 99;
    return typed < 0 ? 0 : typed;
}

DeviceClock ClockEdit(DeviceClock c, ClockEditField field)
{
    switch (field) {
    case ClockEditField::Hour:
        // Time fields return before the date rule, so a weekday passed in survives an hour or
        // minute edit.
        if (c.g_nRtcHour > 23 || c.g_nRtcHour < 0) c.g_nRtcHour = 0;
        return c;
    case ClockEditField::Minute:
        if (c.g_nRtcMinute > 59 || c.g_nRtcMinute < 0) c.g_nRtcMinute = 0;
        return c;
    case ClockEditField::Month:
        if (c.g_nRtcMonth < 1 || c.g_nRtcMonth > 12) c.g_nRtcMonth = 1;
        break;
    case ClockEditField::Day:
        // Typing day 31 in April gives 1, whereas choosing April while the day is 31 gives 30
        // through the rule below.
        if (c.g_nRtcDay < 1 || c.g_nRtcDay > monthLength(c.g_nRtcYear, c.g_nRtcMonth)) c.g_nRtcDay = 1;
        break;
    case ClockEditField::Year:
        if (c.g_nRtcYear < 0 || c.g_nRtcYear > 99) c.g_nRtcYear = 0;
        break;
    }
    // The day rule: a day beyond the month's end becomes its last day.
    if (c.g_nRtcMonth < 1 || c.g_nRtcMonth > 12) c.g_nRtcMonth = 1;
    c.g_nRtcDay = std::max(1, std::min(c.g_nRtcDay, monthLength(c.g_nRtcYear, c.g_nRtcMonth)));
    // Computed last, from the corrected date.
    c.g_nRtcWeekday = WeekdayOfDate(c.g_nRtcYear, c.g_nRtcMonth, c.g_nRtcDay);
    return c;
}

} // namespace dorvik
