/*
 * Turns stored block parameters into the texts the dialogs show, reads texts back into numbers and
 * judges the input. The checks return 0 for acceptable values and a message number otherwise, so a
 * dialog can test the result and show it in one step. Preset texts are printed with fixed decimals
 * first and then padded or cut as strings. LinkDialogModel carries state between calls: its
 * handlers store single changes, and Check judges the combined range at the end.
 */
#include "diagram/dialogs/BlockDialogModels.h"

#include "diagram/dialogs/MaskRules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dorvik {

namespace {

std::string printf1(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string padFront(std::string s, std::size_t width, char c)
{
    if (s.size() < width) s.insert(0, width - s.size(), c);
    return s;
}

// Puts "0" in front while the point stands at index 0 or 1.
std::string padPoint(std::string s)
{
    // "5.00" has its point at index 1 and becomes "05.00"; ".5" takes two rounds to reach "00.5".
    // A text without a point is returned unchanged.
    for (auto p = s.find('.'); p != std::string::npos && p < 2; p = s.find('.')) s.insert(0, 1, '0');
    return s;
}

} // namespace

std::string LabelChoice::Chosen(std::string_view current) const
{
    // A combo box with no entries reports index -1, which ends here, so the block keeps the label
    // it had.
    if (selection < 0 || selection >= static_cast<int>(names.size())) return std::string(current);
    return names[static_cast<std::size_t>(selection)];
}

LabelChoice BuildLabelChoice(const CNamePool& pool, NameKind kind, std::string_view current)
{
    LabelChoice c;
    const CNamePool::NameTable& t = pool.table(kind);
    for (std::size_t k = 0; k < t.m_names.size(); ++k)
        if (!pool.IsInUse(kind, k) || t.m_names[k] == current) c.names.push_back(t.m_names[k]);
    for (std::size_t k = 0; k < c.names.size(); ++k)
        if (c.names[k] == current) {
            c.selection = static_cast<int>(k);
            break;
        }
    return c;
}

int AtoI(std::string_view text)
{
    // The copy supplies the terminating null that strtol needs and a string_view does not promise.
    const std::string s(text);
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

double AtoF(std::string_view text)
{
    const std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

bool IsNumberText(std::string_view text)
{
    const std::string s(text);
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    // Nothing was converted, as with "" or "abc". Past this point "1.5 " is accepted because
    // blanks are skipped, while "1.5x" stops at the x and is refused.
    if (end == s.c_str()) return false;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0';
}

// ----- timers -----

int TimeBaseDigits(int base)
{
    switch (base) {
    case 0: return 2;
    case 1: return 1;
    default: return 0;
    }
}

std::string TimeBaseMask(int base)
{
    switch (base) {
    case 0: return "##.##";
    case 1: return "###.#";
    default: return "####";
    }
}

double ConvertPreset(double value, int from, int to)
{
    // From base 0 to base 1, 5.00 is multiplied by 10^(2-1) and gives 50.0. Bases 2 and 3 both
    // have no fraction digits, so the value stays the same between them.
    return value * std::pow(10.0, TimeBaseDigits(from) - TimeBaseDigits(to));
}

std::string FormatPreset(double value, int base)
{
    const std::string printed = printf1("%4.2f", value);
    const auto point = printed.find('.');
    std::string whole = printed.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : printed.substr(point + 1);
    const int digits = TimeBaseDigits(base);
    whole = padFront(whole, base == 0 ? 2 : base == 1 ? 3 : 4, '0');
    // Digits are cut here, not rounded: 1.96 in base 1 gives the fraction "9" and the text
    // "001.9".
    fraction.resize(static_cast<std::size_t>(digits), '0');
    return digits == 0 ? whole : whole + "." + fraction;
}

// ----- counters -----

std::vector<std::string> CounterModeItems(int modelCode, int hsCounters, int currentMode)
{
    std::vector<std::string> items = {"1", "2", "3", "4", "5", "6"};
    const bool highSpeedModel = (modelCode & ModelBitNoAnalog) == 0;
    // currentMode counts from 0, so 6 and 7 are the entries "7" and "8"; a counter already in one
    // of them is still offered both.
    if (highSpeedModel && (hsCounters < 2 || currentMode == 6 || currentMode == 7)) {
        items.emplace_back("7");
        items.emplace_back("8");
    }
    return items;
}

std::string FormatCounterPreset(int preset, int mode)
{
    std::string s = std::to_string(preset);
    // 1234567 becomes "123456" here, while mode 6 keeps its seven digits.
    if (s.size() > 6 && mode != 6) s.resize(6);
    return padFront(s, 6, '0');
}

std::string FormatGateTime(double seconds) { return padPoint(printf1("%4.2f", seconds)); }

// ----- comparators -----

std::string FormatReference(double reference)
{
    // The number with six decimals, a little added so that 1.5 does not read 1.49.
    return MaskValidText(padPoint(printf1("%f", reference + 0.0001)), "##.##");
}

// ----- clock -----

namespace {

bool dateFits(int year, int month, int day)
{
    if (month > 12) return false;
    int length = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11) length = 30;
    // Year 24 gives February 29 days, year 23 gives it 28.
    if (month == 2) length = year % 4 == 0 ? 29 : 28;
    return day <= length;
}

} // namespace

int CheckRtcDates(int onYear, int onMonth, int onDay, int offYear, int offMonth, int offDay)
{
    return dateFits(onYear, onMonth, onDay) && dateFits(offYear, offMonth, offDay) ? 0 : MsgRtcDate;
}

int CheckRtcTimes(int onHour, int onMinute, int offHour, int offMinute)
{
    return onHour > 23 || offHour > 23 || onMinute > 59 || offMinute > 59 ? MsgRtcTime : 0;
}

// ----- PWM -----

int CheckPwm(const std::array<int, 8>& widths, const std::array<int, 8>& periods)
{
    for (std::size_t k = 0; k < 8; ++k) {
        // A width of 0 and a width equal to its period both pass; a period of 0 does not.
        if (periods[k] < 1 || periods[k] > 32767 || widths[k] > 32767 || widths[k] < 0 || widths[k] > periods[k])
            return MsgPwmRange;
    }
    return 0;
}

// ----- high-speed input -----

int CheckHsFrequency(int frequency) { return frequency <= 0 || frequency > 1000 ? MsgHsFrequencyRange : 0; }

// ----- data link -----

int LinkKindCount(const CModelInfo& model, int kind)
{
    switch (kind) {
    case 0: return model.m_nInputs;
    case 1: return model.m_nXInputs;
    case 2: return model.m_nOutputs;
    case 3: return model.m_nYOutputs;
    case 4: return model.m_nMarkers;
    case 5: return model.m_nNMarkers;
    default: return 0;
    }
}

void LinkDialogModel::OnKindChanged(const CModelInfo& model, int kind)
{
    m_nKindIndex = kind;
    // The first operand is not adjusted to the new limit here; Check catches a range that no
    // longer fits.
    m_nLargest = LinkKindCount(model, kind);
}

void LinkDialogModel::OnGroupModeChanged(int mode)
{
    m_nGroupMode = mode;
    // Default group 2 starts at bit 2 * 8 + 1 = 17.
    if (mode == 0) m_nFirstBit = m_nDefaultGroup * 8 + 1;
}

bool LinkDialogModel::OnCountChanged(int count)
{
    m_nCount = count;
    if (m_nCount <= 8) return false;
    m_nCount = 8;
    return true;
}

bool LinkDialogModel::OnFirstOperandChanged(int first)
{
    m_nFirstOperand = first;
    if (m_nFirstOperand <= m_nLargest) return false;
    m_nFirstOperand = m_nLargest;
    return true;
}

int LinkDialogModel::Check() const
{
    // Both ends are inclusive: with 16 operands, first 9 and count 8 give 17 and pass, first 10
    // gives 18 and fails. Likewise first bit 57 with count 8 gives 65 and passes.
    if (m_nFirstOperand + m_nCount > m_nLargest + 1 || m_nFirstBit + m_nCount > 65) return MsgLinkRange;
    return 0;
}

} // namespace dorvik
