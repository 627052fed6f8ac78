/*
 * Turns the data characters of relay replies into typed values. Every decoder starts with
 * dataOf(), which lets through only an accepted reply of the expected length, and then reads
 * fields at fixed positions through small helpers that return -1 for a bad character. Most
 * decoders give up at the first bad field and name it in the problem text. The clock is the
 * exception: its good fields are kept one by one, and ApplyTo() merges them into a clock the
 * caller already has.
 */
#include "diagram/link/LinkReplies.h"

namespace dorvik {

namespace {

template <class T>
Decoded<T> fail(std::string problem)
{
    // T cannot be deduced from the text, so callers have to name it.
    return Decoded<T>{std::nullopt, std::move(problem)};
}

// The reply's data when it is an accepted reply of exactly `size` data characters.
std::optional<std::string_view> dataOf(const relaylink::DeviceReply& reply, std::size_t size)
{
    // The exact size matters: the decoders index the data without further bounds checks.
    if (!reply.accepted() || reply.data().size() != size) return std::nullopt;
    return reply.data();
}

// -1 lies below every range used here, so a single inRange() check rejects both a non-digit and a
// number that is too large or small.
int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    // Upper case only: 'a' to 'f' give -1.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A decimal number of the digits; -1 unless every one is a digit.
int number(std::string_view digits)
{
    int v = 0;
    for (char c : digits) {
        // One bad character spoils the whole number: "1x" gives -1, not 1. Signs and spaces count
        // as bad too, while an empty view would give 0.
        if (digit(c) < 0) return -1;
        v = v * 10 + digit(c);
    }
    return v;
}

bool inRange(int v, int low, int high) { return v >= low && v <= high; }

// A flag digit '0' or '1'.
int flag(char c) { return c == '0' ? 0 : c == '1' ? 1 : -1; }

} // namespace

// "1213A0" reads as running, version 2.1, model code 3 * 16 + 10 = 58 and no password. The version
// digits stay characters because they are only checked, not calculated with.
Decoded<ModelReply> DecodeModelReply(const relaylink::DeviceReply& reply)
{
    const auto d = dataOf(reply, 6);
    if (!d) return fail<ModelReply>("model reply");
    ModelReply m;
    const std::string_view s = *d;
    if (flag(s[0]) < 0) return fail<ModelReply>("run state");
    if (digit(s[1]) < 0 || digit(s[2]) < 0) return fail<ModelReply>("firmware version");
    const int hi = hexValue(s[3]), lo = hexValue(s[4]);
    if (hi < 0 || lo < 0) return fail<ModelReply>("model code");
    if (flag(s[5]) < 0) return fail<ModelReply>("password flag");
    m.running = s[0] == '1';
    m.versionMajor = s[1];
    m.versionMinor = s[2];
    m.modelCode = hi * 16 + lo;
    m.passwordSet = s[5] == '1';
    return {m, {}};
}

Decoded<SystemReply> DecodeSystemReply(const relaylink::DeviceReply& reply)
{
    const auto d = dataOf(reply, 6);
    if (!d) return fail<SystemReply>("system settings reply");
    const std::string_view s = *d;
    SystemReply r;
    r.language = digit(s[0]);
    if (!inRange(r.language, 1, 7)) return fail<SystemReply>("menu language");
    if (digit(s[1]) < 0) return fail<SystemReply>("edit mode");
    r.editMode = s[1];
    int v[4];
    for (int i = 0; i < 4; ++i) {
        // These four need only be hex digits; no narrower range is applied to them here.
        v[i] = hexValue(s[static_cast<std::size_t>(2 + i)]);
        if (v[i] < 0) return fail<SystemReply>("system setting");
    }
    // The values go in by position, so a change to the order of the fields in SystemSettings would
    // silently swap settings.
    r.settings = {v[0], v[1], v[2], v[3]};
    return {r, {}};
}

Decoded<ExpansionSettings> DecodeExpansionReply(const relaylink::DeviceReply& reply)
{
    const auto d = dataOf(reply, 2);
    if (!d) return fail<ExpansionSettings>("expansion reply");
    const int units = digit((*d)[0]), option = flag((*d)[1]);
    if (!inRange(units, 0, 3)) return fail<ExpansionSettings>("expansion units");
    if (option < 0) return fail<ExpansionSettings>("expansion option");
    return {ExpansionSettings{units, option}, {}};
}

Decoded<AnalogChannel> DecodeAnalogReply(const relaylink::DeviceReply& reply)
{
    const auto d = dataOf(reply, 6);
    if (!d) return fail<AnalogChannel>("analog channel reply");
    const std::string_view s = *d;
    const int gain = number(s.substr(0, 3));
    // Three digits cannot exceed 999, so this catches only the -1 of a non-digit.
    if (!inRange(gain, 0, 999)) return fail<AnalogChannel>("analog gain");
    if (s[3] != '+' && s[3] != '-') return fail<AnalogChannel>("analog offset sign");
    const int magnitude = number(s.substr(4, 2));
    if (!inRange(magnitude, 0, 50)) return fail<AnalogChannel>("analog offset");
    // Kept beside the offset because "+00" and "-00" both give offset 0. "120-05" becomes gain
    // 120, offset -5, sign 0.
    const int sign = s[3] == '+' ? 1 : 0;
    return {AnalogChannel{gain, sign ? magnitude : -magnitude, sign}, {}};
}

Decoded<int> DecodeIdReply(const relaylink::DeviceReply& reply)
{
    const auto d = dataOf(reply, 4);
    if (!d) return fail<int>("station number reply");
    // Only the first two of the four characters are read; the other two are neither checked nor
    // reported.
    const int n = number(d->substr(0, 2));
    if (!inRange(n, 0, 99)) return fail<int>("station number");
    return {n, {}};
}

Decoded<bool> DecodePasswordReply(const relaylink::DeviceReply& reply)
{
    const auto d = dataOf(reply, 1);
    if (!d) return fail<bool>("password reply");
    const int f = flag((*d)[0]);
    if (f < 0) return fail<bool>("password result");
    // Testing the returned Decoded only tells that the reply was readable; the password result
    // itself has to be fetched with operator*.
    return {f == 0, {}};
}

std::optional<ClockFields> DecodeClockFields(const relaylink::DeviceReply& reply)
{
    const auto d = dataOf(reply, 14);
    if (!d) return std::nullopt;
    const std::string_view s = *d;
    // Turns a non-digit (-1) or an out-of-range number into an empty field instead of failing the
    // whole reply.
    const auto field = [](int v, int low, int high) { return inRange(v, low, high) ? std::optional<int>(v) : std::nullopt; };
    ClockFields c;
    // Any other state character means not running and is no error. "13140500240209" gives running,
    // weekday 3, 14:05, year 24, month 2, day 9; positions 6 and 7 are skipped.
    c.running = s[0] == '1';
    c.weekday = field(digit(s[1]), 0, 6);
    c.hour = field(number(s.substr(2, 2)), 0, 23);
    c.minute = field(number(s.substr(4, 2)), 0, 59);
    c.year = field(number(s.substr(8, 2)), 0, 99);
    c.month = field(number(s.substr(10, 2)), 1, 12);
    c.day = field(number(s.substr(12, 2)), 1, 31);
    return c;
}

// The optionals are tested for presence, not value, so Sunday, midnight and year 0 count as filled
// in.
bool ClockFields::Complete() const { return running && weekday && hour && minute && year && month && day; }

void ClockFields::ApplyTo(DeviceClock& clock) const
{
    // Set on every call, even when no other field is taken. After a partial read the clock mixes
    // new and old values, so Complete() has to decide whether it can be relied on.
    clock.g_bRtcNotRunning = !running;
    if (weekday) clock.g_nRtcWeekday = *weekday;
    if (hour) clock.g_nRtcHour = *hour;
    if (minute) clock.g_nRtcMinute = *minute;
    if (year) clock.g_nRtcYear = *year;
    if (month) clock.g_nRtcMonth = *month;
    if (day) clock.g_nRtcDay = *day;
}

} // namespace dorvik
