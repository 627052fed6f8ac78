/*
 * Turns the characters of relay replies into checked numbers, and adds some station-number and
 * calendar arithmetic. Each decoder first requires an accepted reply, then reads fixed positions,
 * mostly through digitAt, and gives up the whole reply when a needed digit is bad, so a caller
 * gets a complete result or nullopt. In the model reply, the run state, version and password flag
 * are more lenient and do not reject it. The program read copies the results into its tables and
 * reports nullopt as a damaged reply. No state is kept between calls.
 */
#include "ladder/link/DeviceReplies.h"

#include "ladder/program/ModelGroups.h"

#include <cctype>

namespace selvan {

namespace {

// Both limits are inclusive: with 0 and 5, '5' passes and '6' gives nullopt just as a letter does.
std::optional<int> digitAt(const relaylink::DeviceReply& r, std::size_t i, int min = 0, int max = 9)
{
    const char c = r.at(i);
    if (c < '0' || c > '9') return std::nullopt;
    const int v = c - '0';
    if (v < min || v > max) return std::nullopt;
    return v;
}

} // namespace

std::optional<int> ModelDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    // Letters beyond 'F' are not refused here: 'G' gives 16. The isKnownModel test in
    // DecodeModelReply settles whether the resulting code is usable. The cast is needed because
    // isalpha is undefined for negative char values.
    if (std::isalpha(static_cast<unsigned char>(c))) return c - 55;
    return std::nullopt;
}

std::optional<int> ReplyNumber(const relaylink::DeviceReply& reply, std::size_t first, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const auto d = digitAt(reply, first + static_cast<std::size_t>(i));
        if (!d) return std::nullopt;
        // Builds the number from the left: '2' then '3' gives 2 * 10 + 3 = 23. A count of 0 yields
        // 0, and the int limits count to nine digits for arbitrary input.
        value = value * 10 + *d;
    }
    return value;
}

std::optional<ModelReply> DecodeModelReply(const relaylink::DeviceReply& r)
{
    if (!r.accepted()) return std::nullopt;
    ModelReply m;
    if (r.at(7) == '0') m.running = false;
    if (r.at(7) == '1') m.running = true;
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = r.at(8 + i);
        // An unprintable version character becomes '?' and does not reject the reply.
        m.version[i] = std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    const auto high = ModelDigitValue(r.at(10));
    const auto low = ModelDigitValue(r.at(11));
    if (!high || !low) return std::nullopt;
    // The first character is the high digit: '2' and 'A' give 2 * 16 + 10 = 42.
    m.modelCode = *high * 16 + *low;
    // A code the program does not know would be stored and then saved as another one.
    if (!isKnownModel(m.modelCode)) return std::nullopt;
    m.passwordSet = r.at(12) != '0';
    return m;
}

// Quotes the two model characters as received, with '?' for unprintable ones, so the message can
// name a code that has no number.
DetailText ModelReplyProblem(const relaylink::DeviceReply& r)
{
    std::string code;
    for (std::size_t i = 10; i < 12; ++i) {
        const char c = r.at(i);
        code += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    return DetailText::text(DetailId::Where, {DetailText::value("MR"),
                                              DetailText::text(DetailId::UnknownModel, {DetailText::value(code)})});
}

std::optional<ClockReading> DecodeClockReply(const relaylink::DeviceReply& r)
{
    if (!r.accepted()) return std::nullopt;
    const auto status = digitAt(r, 7);
    const auto weekday = digitAt(r, 8, 0, 6);
    const auto hour = ReplyNumber(r, 9, 2);
    // The clock keeps minutes as two separate digits, so they are read one by one; limiting the
    // tens to 5 is enough to hold them to 59.
    const auto tens = digitAt(r, 11, 0, 5);
    const auto units = digitAt(r, 12);
    const auto seconds = ReplyNumber(r, 13, 2);
    const auto year = ReplyNumber(r, 15, 2);
    const auto month = ReplyNumber(r, 17, 2);
    const auto day = ReplyNumber(r, 19, 2);
    if (!status || !weekday || !hour || !tens || !units || !seconds || !year || !month || !day) return std::nullopt;
    // Two digits can reach 99, so these values need their own limits; the year may use the full
    // range. The values are dereferenced here, so the empty check above has to come first.
    if (*hour > 23 || *seconds > 59 || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    ClockReading c;
    c.status = *status;
    c.clock.Weekday = *weekday;
    c.clock.Hour = *hour;
    c.clock.MinuteTens = *tens;
    c.clock.MinuteUnits = *units;
    c.clock.Seconds = static_cast<float>(*seconds);
    c.clock.Year = *year;
    c.clock.Month = *month;
    c.clock.Day = *day;
    return c;
}

std::optional<SystemReply> DecodeSystemReply(const relaylink::DeviceReply& r)
{
    if (!r.accepted()) return std::nullopt;
    const auto language = digitAt(r, 7, 1, 7);
    const auto mode = digitAt(r, 8);
    // The relay's setting digits are kept and sent back as they are, whatever their value.
    const auto o1 = digitAt(r, 9);
    const auto o0 = digitAt(r, 10);
    const auto o3 = digitAt(r, 11);
    const auto o2 = digitAt(r, 12);
    if (!language || !mode || !o0 || !o1 || !o2 || !o3) return std::nullopt;
    // The option digits come in swapped pairs: bytes 9 to 12 holding "1234" give {2, 1, 4, 3}.
    // CmWriteProgram swaps them back when it fills SettingDigits, so the two orders must be
    // changed together.
    return SystemReply{*language - 1, *mode, {*o0, *o1, *o2, *o3}};
}

std::optional<std::array<int, 2>> DecodeExpansionReply(const relaylink::DeviceReply& r)
{
    if (!r.accepted()) return std::nullopt;
    const auto o5 = digitAt(r, 7);
    const auto o4 = digitAt(r, 8);
    if (!o5 || !o4) return std::nullopt;
    return std::array<int, 2>{*o5, *o4};
}

std::optional<std::array<int, 2>> DecodeErrorReply(const relaylink::DeviceReply& r)
{
    if (!r.accepted()) return std::nullopt;
    const auto a = digitAt(r, 7);
    const auto b = digitAt(r, 8);
    if (!a || !b) return std::nullopt;
    return std::array<int, 2>{*a, *b};
}

std::array<char, 2> NextStationId(std::array<char, 2> id)
{
    // Counts on the characters themselves: "09" carries to "10", and "99" wraps to "00". Both
    // characters must be digits on entry.
    if (++id[1] > '9') {
        id[1] = '0';
        if (++id[0] > '9') id[0] = '0';
    }
    return id;
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    // The plain rule of four is enough for 2000 to 2099, since 2000 was a leap year too.
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

int WeekdayOf(int year, int month, int day)
{
    // Days by which the months before this one exceed 28 each; as 28 is a multiple of 7, only this
    // excess moves the weekday. Month must be at least 1, or the index turns negative.
    static constexpr int offset[12] = {0, 3, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};
    int o = offset[(month - 1) % 12];
    if (year % 4 == 0 && month >= 3) ++o;
    if (year == 0) return (day + o + 5) % 7;
    // Each past year shifts the weekday by one, and each past leap year by one more. 1 March 2024:
    // 1 + 4 + 5 + 24 + 6 = 40, and 40 % 7 = 5, a Friday.
    return (day + o + (year - 1) / 4 + year + 6) % 7;
}

} // namespace selvan
