/*
 * Formats block values as fixed-width text and reads typed text back into counts. The timer,
 * hundredths and plain digit readers share one path: digits are collected leniently, padded to the
 * wanted decimal places, then clamped. Time and date fields use a separate reader that accepts a
 * sign and stops at the first character that does not fit.
 */
#include "ladder/params/ValueText.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

namespace {
std::string printed(const char* format, int value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The digits of a value text, blanks as 0, and how many digits follow its point
// (-1: no point).
struct Digits {
    long long Value = 0;
    int AfterPoint = -1;
};

Digits digitsOf(std::string_view text, int keepAfterPoint)
{
    Digits d;
    for (const char c : text) {
        if (c == '.') {
            if (d.AfterPoint < 0) d.AfterPoint = 0;
            continue;
        }
        const char digit = c == ' ' ? '0' : c;
        if (digit < '0' || digit > '9') continue;
        // Before a point the counter is -1, so no digit is dropped; with a precision of 0, "12.7"
        // reads as 12.
        if (d.AfterPoint >= keepAfterPoint) continue;   // digits beyond the field's precision
        if (d.AfterPoint >= 0) ++d.AfterPoint;
        // The cap keeps long input from overflowing and leaves room for the multiplications by 10
        // that follow.
        d.Value = std::min<long long>(d.Value * 10 + (digit - '0'), 1'000'000'000LL);
    }
    return d;
}

// Scales a typed value with up to `places` digits after its point to units of
// 10^-places.
int scaled(std::string_view text, int places, int max)
{
    const Digits d = digitsOf(text, places);
    long long v = d.Value;
    // With two places, "12.3" arrives as 123 with one digit after the point, so one step makes
    // 1230; "5" takes two steps to 500.
    for (int i = std::max(d.AfterPoint, 0); i < places; ++i) v *= 10;
    return static_cast<int>(std::clamp<long long>(v, 0, max));
}
} // namespace

std::string_view TimeBaseName(int base)
{
    switch (base) {
    case 2: return "0.1Sec";
    case 3: return "1 Sec";
    case 4: return "1 Min";
    default: return "0.01Sec";
    }
}

std::string FormatTimerValue(int count, int base)
{
    const std::string d = FormatFourDigits(count);
    switch (base) {
    // Zero padding makes the split work for small counts too: 5 becomes "0005" and then "00.05".
    case 1: return d.substr(0, 2) + "." + d.substr(2);
    case 2: return d.substr(0, 3) + "." + d.substr(3);
    default: return d;
    }
}

int ReadTimerValue(std::string_view text, int base)
{
    switch (base) {
    case 1: return scaled(text, 2, 9999);
    case 2: return scaled(text, 1, 9999);
    default: return scaled(text, 0, 9999);
    }
}

// Four digits, plus one place for the point in the bases that show one.
int TimerValueLimit(int base) { return base <= 2 ? 5 : 4; }

std::string_view TimerValuePicture(int base)
{
    switch (base) {
    case 1: return HundredthsPicture;
    case 2: return "###.#,##.#,#.#,###.,##.,#.,.,.#,###,##,#";
    default: return "####,###,##,#";
    }
}

std::string FormatHundredths(int count) { return FormatTimerValue(count, 1); }

int ReadHundredths(std::string_view text) { return ReadTimerValue(text, 1); }

std::string FormatSixDigits(int count) { return printed("%06d", std::clamp(count, 0, 999999)); }
std::string FormatFiveDigits(int count) { return printed("%05d", std::clamp(count, 0, 99999)); }
std::string FormatFourDigits(int count) { return printed("%04d", std::clamp(count, 0, 9999)); }
std::string FormatTwoDigits(int value) { return printed("%02d", value); }

int ReadDigits(std::string_view text, int max) { return scaled(text, 0, max); }

int ReadField(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    // "12:30" gives 12. The cap keeps a long run of digits within the range of int.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min<long long>(v * 10 + (text[i] - '0'), 1'000'000);
    return static_cast<int>(negative ? -v : v);
}

} // namespace selvan
