#pragma once
// How the parameter dialogs show block values as text and read typed text back.
//
// Values are plain counts: a timer preset in units of its time base, a comparator
// reference or a gate time in hundredths, a counter preset as it is. Reading is lenient
// the way the relay's own editor is: blanks count as 0, anything that is no digit is
// passed over, and the count is cut to what the field holds.
#include <string>
#include <string_view>

namespace selvan {

// Timer time bases: 1 = 0.01 s, 2 = 0.1 s, 3 = 1 s, 4 = 1 min.
constexpr int TimeBaseCount = 4;
// The entries of the time-base lists.
std::string_view TimeBaseName(int base);
// A timer count 0..9999 in the format of its base: "12.34", "123.4", "1234".
std::string FormatTimerValue(int count, int base);
// A typed timer value read in `base`: with base 1 a text without a point (or with the
// point last) counts whole seconds (x 100), one digit after the point tenths (x 10), two
// hundredths; with base 2 no point gives x 10, one digit after it x 1; bases 3 and 4
// take the digits as they stand. The result is cut to 0..9999.
int ReadTimerValue(std::string_view text, int base);
// Text limit and picture mask of a timer value edit in `base`.
int TimerValueLimit(int base);
std::string_view TimerValuePicture(int base);

// A count of hundredths 0..9999 as "12.34" (comparator references, gate times, the
// analog and monitored values beside them).
std::string FormatHundredths(int count);
// A typed "12.34"-style value read into hundredths (the base-1 rule above), 0..9999.
int ReadHundredths(std::string_view text);
constexpr std::string_view HundredthsPicture = "##.##,##.#,#.##,#.#,##.,#.,.,.#,.##,##,#";

// A six-digit count "%06d" (counter presets and thresholds), cut to 0..999999.
std::string FormatSixDigits(int count);
constexpr std::string_view SixDigitPicture = "######,#####,####,###,##,#";
// A five-digit count "%05d" (PWM times), cut to 0..99999.
std::string FormatFiveDigits(int count);
constexpr std::string_view FiveDigitPicture = "#####,####,###,##,#";
// A four-digit count "%04d", cut to 0..9999.
std::string FormatFourDigits(int count);
// Two digits "%02d"; negative values show their sign the way printf does.
std::string FormatTwoDigits(int value);

// The digits of a typed number field (blanks count as 0, other characters are passed
// over), cut to `max`.
int ReadDigits(std::string_view text, int max);
// A time or date field read the way atol reads it: leading blanks, an optional sign,
// then digits up to the first other character; a letter first gives 0.
int ReadField(std::string_view text);

} // namespace selvan
