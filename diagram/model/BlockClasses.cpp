/*
 * The copies and the parameter texts of the block classes. Clone hands over to CloneFields, so a
 * field missing from a class's list keeps its constructor value in the copy. ParamText builds its
 * lines afresh on each call, from the block's stored settings and, where a class shows live
 * values, from the run-time words passed in; it changes neither. Modes and the PWM setting are
 * stored from 0 and shown from 1.
 */
#include "diagram/model/BlockClasses.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace dorvik {

namespace {

// printf into a std::string; the texts are short.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...)
{
    // A longer text is cut to 255 characters: vsnprintf returns the length the whole text would
    // have had, so the result is held to what the buffer really contains.
    std::array<char, 256> buf{};
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf.data(), buf.size(), fmt, args);
    va_end(args);
    if (n < 0) return {};
    return std::string(buf.data(), std::min(static_cast<std::size_t>(n), buf.size() - 1));
}

// A preset or current value in the format of its time base.
std::string timeValue(const char* caption, float value, int timeBase)
{
    // The decimals follow the resolution of the base: a value of 5 reads "5.00" in base 0, " 5.0"
    // in base 1 and "   5" in the others, seconds and minutes alike.
    const double v = static_cast<double>(value);
    switch (timeBase) {
    case 0: return format("%s%4.2f\n", caption, v);
    case 1: return format("%s%4.1f\n", caption, v);
    default: return format("%s%4.0f\n", caption, v);
    }
}

std::string_view weekday(int day)
{
    static constexpr std::array<std::string_view, 7> names = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    // The day fields carry no range rule in the field list, so a file can bring in any number; one
    // outside 0 to 6 gives an empty name instead of an index past the array.
    return day >= 0 && day < 7 ? names[static_cast<std::size_t>(day)] : std::string_view();
}

} // namespace

std::unique_ptr<CItemBase> CAinput::Clone() const
{
    return CloneFields(*this);
}

std::string CAinput::ValueLine() const
{
    return format("%s:%4.2f", "value", static_cast<double>(m_fValue));
}

std::unique_ptr<CItemBase> CHSInput::Clone() const
{
    return CloneFields(*this);
}

std::string CHSInput::ParamText(const BlockRunState& /*run*/, RunModes /*modes*/) const
{
    return format("%s%d\n", "Value:", m_nFrequency);
}

CHMI::CHMI() : CItemBase(static_cast<int>(Type))
{
    // An empty display is blanks, not zeros: each cell starts with the blank glyph and a space as
    // its byte.
    m_nCellGlyph.fill(BlankGlyph);
    m_chCells.fill(0x20);
}

std::unique_ptr<CItemBase> CHMI::Clone() const
{
    return CloneFields(*this);
}

// The field list holds the widths and periods only, so a copy starts at setting 0.
std::unique_ptr<CItemBase> CPWM::Clone() const
{
    return CloneFields(*this);
}

std::string CPWM::ParamText(const BlockRunState& run, RunModes /*modes*/) const
{
    if (run.m_nValue == 0) return m_strParam;
    std::string text = format("%s%d\n", "Mode:", m_nSetting + 1);
    // The setting indexes arrays of eight; outside 0 to 7 the mode line stands alone. Setting 2
    // with period 100 and width 40 gives "Mode:3" and, below it, "T:100 t:40".
    if (m_nSetting >= 0 && m_nSetting < 8) {
        const auto i = static_cast<std::size_t>(m_nSetting);
        text += format("%s%d %s%d", "T:", m_nPeriod[i], "t:", m_nWidth[i]);
    }
    return text;
}

std::unique_ptr<CItemBase> CShift::Clone() const
{
    return CloneFields(*this);
}

std::unique_ptr<CItemBase> CLink::Clone() const
{
    return CloneFields(*this);
}

std::unique_ptr<CItemBase> CSplitBlock::Clone() const
{
    auto c = CloneFields(*this);
    // Drops any text the base copy brought along. The half in m_bSecond is in the field list, so
    // the copy stands for the same half as its original.
    c->m_strParam.clear();
    return c;
}

std::unique_ptr<CItemBase> CTimer::Clone() const
{
    return CloneFields(*this);
}

std::string CTimer::ParamText(const BlockRunState& run, RunModes /*modes*/) const
{
    std::string text = format("%s%d\n", "mode: ", m_nMode + 1);
    text += format("Timer: %d\n", m_nTimerNo1);
    text += timeValue("Cur Value1: ", run.m_fCurrent1, m_nTimeBase1);
    text += timeValue("Pre Value1: ", m_fPreset1, m_nTimeBase1);
    // Mode 6, shown as 7, is the one with a second timer; in the other modes its number and values
    // mean nothing and are left out.
    if (m_nMode == 6) {
        text += format("Timer:%d\n", m_nTimerNo2);
        text += timeValue("Cur Value2: ", run.m_fCurrent2, m_nTimeBase2);
        text += timeValue("Pre Value2: ", m_fPreset2, m_nTimeBase2);
    }
    return text;
}

std::unique_ptr<CItemBase> CCounter::Clone() const
{
    return CloneFields(*this);
}

std::string CCounter::ParamText(const BlockRunState& run, RunModes modes) const
{
    std::string text = format("%s%d\n", "mode: ", m_nMode + 1);
    text += format("Counter: %d\n", m_nCounterNo);
    // Every mode but 7 shows its count against a single preset, the high-speed mode 6 included.
    // Mode 7 has a gate time and two limits instead.
    if (m_nMode != 7) {
        text += format("%s%d\n", "Cur Value: ", run.m_nCount);
        text += format("%s%d\n", "Pre Value: ", m_nPreset);
        return text;
    }
    text += format("%s%4.2f\n", "Fixed Time: ", static_cast<double>(m_fFixedTime));
    text += format("%s%d\n", "Upper: ", m_nUpper);
    text += format("%s%d\n", "Lower: ", m_nLower);
    // The gate's progress and count appear only during a run, while the other modes show their
    // count at all times.
    if (modes.Running()) {
        // Without a positive gate time or a positive elapsed time the line reads 0.00, so a
        // negative number is never shown.
        const float elapsed = m_fFixedTime <= 0.0f || run.m_fCurFixedTime <= 0.0f ? 0.0f : run.m_fCurFixedTime;
        text += format("%s%4.2f\n", "Cur Fixed Time: ", static_cast<double>(elapsed));
        text += format("%s%d\n", "Cur Value: ", run.m_nCount);
    }
    return text;
}

std::unique_ptr<CItemBase> CRTC::Clone() const
{
    return CloneFields(*this);
}

std::string CRTC::ParamText(const BlockRunState& /*run*/, RunModes /*modes*/) const
{
    std::string text = format("%s%d\n", "mode: ", m_nMode + 1);
    text += format("RTC: %d\n", m_nRtcNo);
    // Mode 2 switches by date. The years are strings and printed as stored, so a new block set to
    // this mode shows "On : 03.1.1".
    if (m_nMode == 2) {
        text += format("%s%s.%d.%d\n", "On : ", m_strOnYear.c_str(), m_nOnMonth, m_nOnDay);
        text += format("%s%s.%d.%d\n", "Off: ", m_strOffYear.c_str(), m_nOffMonth, m_nOffDay);
        return text;
    }
    // The names are string views, which %s cannot take, so this line is joined from strings.
    text += std::string(weekday(m_nDayFrom)) + " -> " + std::string(weekday(m_nDayTo)) + "\n";
    text += format("%s%d:%d\n", "On : ", m_nOnHour, m_nOnMinute);
    text += format("%s%d:%d\n", "Off: ", m_nOffHour, m_nOffMinute);
    return text;
}

std::unique_ptr<CItemBase> CComparator::Clone() const
{
    return CloneFields(*this);
}

std::string CComparator::ParamText(const BlockRunState& run, RunModes /*modes*/) const
{
    std::string text = format("%s%d\n", "mode: ", m_nMode + 1);
    text += format("Analog: %d\n", m_nComparatorNo);
    text += format("%s%4.2f\n", "Cur Value1: ", static_cast<double>(run.m_fCurrent1));
    // Modes 0 to 2 have a second input value to show; modes 3 and 4 show only the first beside the
    // reference.
    if (m_nMode >= 0 && m_nMode <= 2)
        text += format("%s%4.2f\n", "Cur Value2: ", static_cast<double>(run.m_fCurrent2));
    text += format("%s%4.2f\n", "Ref Value: ", static_cast<double>(m_fReference));
    return text;
}

} // namespace dorvik
