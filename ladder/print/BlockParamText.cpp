#include "ladder/print/BlockParamText.h"

#include "ladder/program/TextScreenRender.h"

#include <cstdio>

namespace selvan {

namespace {

constexpr int PwmFirstStep = 2;
constexpr int PwmStepBytes = 6;
constexpr int PwmSelectors = 50;

// Builds a row text as the C formatting of the relay's tools does: a character byte of 0
// ends the text, and everything written after it is lost.
class RowText {
public:
    RowText& text(std::string_view utf8)
    {
        if (!ended_) s_ += utf8;
        return *this;
    }
    RowText& ch(std::uint8_t c)
    {
        if (ended_) return *this;
        if (c == 0) {
            ended_ = true;
        } else if (c < 0x80) {
            s_.push_back(static_cast<char>(c));
        } else {
            s_.push_back(static_cast<char>(0xC0 | (c >> 6)));
            s_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return *this;
    }
    // A byte as two BCD digit characters.
    RowText& bcd(std::uint8_t b) { return ch(static_cast<std::uint8_t>('0' + (b >> 4))).ch(static_cast<std::uint8_t>('0' + (b & 15))); }
    // '0' + the low nibble.
    RowText& low(std::uint8_t b) { return ch(static_cast<std::uint8_t>('0' + (b & 15))); }
    // A RefByte as its letter and low nibble ("T3").
    RowText& ref(std::uint8_t b)
    {
        ch(static_cast<std::uint8_t>(RefByteLetter(b)));
        return text(hex(b & 15));
    }
    RowText& number(const char* format, int v)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, format, v);
        return text(buf);
    }
    static std::string hex(int v)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
        return buf;
    }
    std::string str() const { return s_; }

private:
    std::string s_;
    bool ended_ = false;
};

std::uint8_t at(const BlockRecord& r, int i) { return r[static_cast<std::size_t>(i)]; }

// A value of six BCD digits from bytes a, b, c, or the reference when byte a is a RefByte.
void sixDigits(RowText& out, const BlockRecord& r, int a, int b, int c)
{
    if (isRefByte(at(r, a))) {
        out.ref(at(r, a));
    } else {
        out.bcd(at(r, a)).bcd(at(r, b)).bcd(at(r, c));
    }
}

int hexDigitValue(std::uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

} // namespace

int ModeNameString(char kind, int mode)
{
    switch (kind) {
    case 'T': return mode >= 1 && mode <= 7 ? 7017 + mode : 0;
    case 'C':
        if (mode >= 1 && mode <= 4) return 7030 + mode;
        return mode >= 5 && mode <= 8 ? 7049 + mode : 0;
    case 'R':
        if (mode == 1 || mode == 2) return 7036 + mode;
        return mode == 3 ? 7058 : 0;
    case 'G': return mode >= 1 && mode <= 5 ? 7039 + mode : 0;
    case 'H': return mode == 1 || mode == 2 ? 7047 + mode : 0;
    default: return 0;
    }
}

std::string TimerParamText(const BlockRecord& r, const PrintLabels& labels)
{
    RowText out;
    const int mode = at(r, 1) >> 4;
    const int base = at(r, 1) & 15;
    const std::string_view unit = labels(base == 4 ? 7026 : 7025);
    if (base >= 1 && base <= 4) {
        if (isRefByte(at(r, 2))) {
            out.ref(at(r, 2));
        } else {
            const std::uint8_t hi = at(r, 2), lo = at(r, 3);
            const auto d = [](std::uint8_t v, bool high) { return static_cast<std::uint8_t>('0' + (high ? v >> 4 : v & 15)); };
            out.ch(d(hi, true));
            if (base == 1) {
                out.ch(d(hi, false)).ch('.').ch(d(lo, true)).ch(d(lo, false));
            } else if (base == 2) {
                out.ch(d(hi, false)).ch(d(lo, true)).ch('.').ch(d(lo, false));
            } else {
                out.ch(d(hi, false)).ch(d(lo, true)).ch(d(lo, false));
            }
        }
        out.text(" ").text(unit);
    }
    if (mode != 1 && mode != 5) out.text(" ").text(labels(7027)).ch(at(r, 4)).ch(at(r, 5));
    return out.str();
}

std::string CounterParamText(const BlockRecord& r, const PrintLabels& labels)
{
    RowText out;
    const int mode = at(r, 1) >> 4;
    if (mode == 8) {
        if (isRefByte(at(r, 8))) {
            out.ref(at(r, 8));
        } else {
            const std::uint8_t a = at(r, 8), b = at(r, 9);
            out.ch(static_cast<std::uint8_t>('0' + (a >> 4))).ch(static_cast<std::uint8_t>('0' + (a & 15))).ch('.');
            out.bcd(b);
        }
        out.text(" ");
        sixDigits(out, r, 2, 3, 6);
        out.text(" ");
        sixDigits(out, r, 4, 5, 7);
        out.text(" I:I").low(at(r, 1));
        return out.str();
    }
    sixDigits(out, r, 2, 3, 8);
    out.text(" ");
    if (mode == 7) {
        out.text(labels(7027)).ch(at(r, 6)).ch(at(r, 7)).text(",").text(labels(7059)).text("I").low(at(r, 1));
    } else {
        out.text(labels(7035)).ch(at(r, 4)).ch(at(r, 5)).text(",").text(labels(7027)).ch(at(r, 6)).ch(at(r, 7));
    }
    return out.str();
}

std::string ClockSwitchParamText(const BlockRecord& r, int language)
{
    RowText out;
    if ((at(r, 1) >> 4) == 3) {
        out.bcd(at(r, 2)).text("-").bcd(at(r, 3));
        out.text(" ").bcd(at(r, 4)).text(".").bcd(at(r, 5));
        out.text(" ").bcd(at(r, 6)).text(".").bcd(at(r, 7));
        return out.str();
    }
    const auto day = [language](std::uint8_t b) -> std::optional<std::string_view> {
        const int d = b & 15;
        if (d < 1 || d > 7) return std::nullopt;
        return WeekdayName(language, d);
    };
    if (const auto first = day(at(r, 2))) out.text(*first);
    if (const auto last = day(at(r, 3))) out.text("-").text(*last);
    out.text(" ").bcd(at(r, 4)).text(":").bcd(at(r, 5));
    out.text(" ").bcd(at(r, 6)).text(":").bcd(at(r, 7));
    return out.str();
}

std::string ComparatorParamText(const BlockRecord& r)
{
    RowText out;
    if (isRefByte(at(r, 2))) {
        out.ref(at(r, 2)).text(" V");
    } else {
        const std::uint8_t a = at(r, 2);
        out.ch(static_cast<std::uint8_t>('0' + (a >> 4))).ch(static_cast<std::uint8_t>('0' + (a & 15))).text(".");
        out.bcd(at(r, 3)).text("V");
    }
    out.text(" Ax:").ch(at(r, 6)).ch(at(r, 4)).text(",Ay:").ch(at(r, 7)).ch(at(r, 5));
    return out.str();
}

std::string PwmModeText(const ProgramTables& t, const PrintLabels& labels)
{
    RowText out;
    const int k = t.PwmParams[1] & 15;
    out.text(labels(7063)).text(" ").ch(static_cast<std::uint8_t>('0' + k)).text(", ").text(labels(7064));
    for (int i = 0; i < 3; ++i) {
        out.text(" ");
        out.ch(t.PwmParams[static_cast<std::size_t>(PwmSelectors + 2 * i)]);
        out.ch(t.PwmParams[static_cast<std::size_t>(PwmSelectors + 2 * i + 1)]);
    }
    return out.str();
}

std::string PwmParamText(const ProgramTables& t)
{
    const int k = t.PwmParams[1] & 15;
    if (k < 1 || k > 8) return {};   // a pattern the editor never writes: no values
    const auto s = [&](int i) { return t.PwmParams[static_cast<std::size_t>(PwmFirstStep + PwmStepBytes * (k - 1) + i)]; };
    RowText out;
    out.low(s(0)).bcd(s(1)).bcd(s(2)).text(" ").low(s(3)).bcd(s(4)).bcd(s(5));
    return out.str();
}

std::string DataLinkModeText(const BlockRecord& r, const PrintLabels& labels)
{
    const int count = at(r, 1) >> 4;
    const int sub = at(r, 1) & 15;
    RowText out;
    out.text(labels(sub == 2 ? 7066 : 7065)).text(", ").text(labels(7063)).text(" ");
    out.ch(static_cast<std::uint8_t>('0' + count));
    return out.str();
}

std::string DataLinkParamText(const BlockRecord& r, const std::array<char, 2>& stationId)
{
    const int count = at(r, 1) >> 4;
    const int sub = at(r, 1) & 15;
    const int start = hexDigitValue(at(r, 3));
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    RowText out;
    if (sub == 0 || sub == 1) {
        const int w = 8 * ((digit(stationId[0]) * 10 + digit(stationId[1])) % 8) + 1;
        out.text("From ").ch(at(r, 2)).ch(at(r, 3)).text("-").text(RowText::hex(start + count - 1));
        out.number(" To W%02d", w).number("-%02d", w + count - 1);
    } else if (sub == 2) {
        const std::uint8_t b = at(r, 4);
        const int w = (b >> 4) * 10 + (b & 15);
        out.number("From W%02d", w).number("-%02d", w + count - 1);
        out.text(" To ").ch(at(r, 2)).ch(at(r, 3)).text("-").text(RowText::hex(start + count - 1));
    }
    return out.str();
}

} // namespace selvan
