/*
 * Builds the texts of one operand-list entry as a flat list of strings, each with a row and a
 * column. OperandEntryTexts picks the kind text and settings by the block's type, formatting
 * numbers through CutNumber and TimerPresetText, then adds the label and the rows from
 * WrapComment. OperandEntryRows works out the entry's height separately, so both must agree on how
 * many rows come before the comment.
 */
#include "diagram/print/OperandTexts.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/ItemType.h"
#include "diagram/print/PrintStrings.h"

#include <cstdio>

namespace dorvik {

namespace {

constexpr std::size_t CommentRowChars = 60;

// Bytes of the UTF-8 character that starts with `lead`.
std::size_t sequenceLength(unsigned char lead)
{
    // The top bits of the lead byte give the length: 0xC3 masked with 0xE0 is 0xC0, so that
    // character takes two bytes.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Returning 1 rather than 0 also keeps the loops over a comment moving forward on malformed
    // text.
    return 1; // a stray byte counts on its own
}

std::string fmtInt(int v) { return std::to_string(v); }

std::string weekday(const platform::StringTable& s, int day)
{
    // A day outside 0 to 6 gives an empty text, so no string id beyond the seven weekday entries
    // is asked for.
    return day >= 0 && day <= 6 ? s.text(61483 + day) : std::string();
}

std::string timeUnit(const platform::StringTable& s, int timeBase)
{
    return s.text(timeBase == 3 ? PrintStr::UnitMinutes : PrintStr::UnitSeconds);
}

// Id 0 stands for no mode name and leaves the brackets round it empty.
std::string modeText(const platform::StringTable& s, int id) { return id ? s.text(id) : std::string(); }

} // namespace

// Adds one for a single-byte character and two for a longer one, whatever its byte count: "aé" is
// three bytes long and counts 3, and a three-byte character counts 2.
std::size_t CommentLength(std::string_view comment)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < comment.size();) {
        const std::size_t len = sequenceLength(static_cast<unsigned char>(comment[i]));
        n += len == 1 ? 1 : 2;
        i += len;
    }
    return n;
}

std::vector<std::string> WrapComment(std::string_view comment)
{
    std::vector<std::string> rows;
    std::string row;
    std::size_t width = 0;
    for (std::size_t i = 0; i < comment.size();) {
        // A character cut off at the end of the comment is held to the bytes that are left, so `i`
        // never passes the end.
        const std::size_t len = std::min(sequenceLength(static_cast<unsigned char>(comment[i])), comment.size() - i);
        const std::size_t w = len == 1 ? 1 : 2;
        // The test comes before the append, so a wide character that would straddle the limit
        // moves down whole: after 59 ASCII characters, "é" would make 61, so the row closes at 59
        // and the next starts with width 2.
        if (width + w > CommentRowChars) {
            rows.push_back(std::move(row));
            // The moved-from string has no guaranteed content, so it is cleared before it is
            // filled again.
            row.clear();
            width = 0;
        }
        row.append(comment.substr(i, len));
        width += w;
        i += len;
    }
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

std::string CutNumber(float value, std::size_t chars)
{
    char buf[64];
    // The largest float has 39 digits before the point; with sign, point, six decimals and the
    // terminator that is 48 bytes, which fits the buffer.
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    std::string s(buf);
    // Cuts without rounding: 2.999 with four characters gives "2.99".
    if (s.size() > chars) s.resize(chars);
    return s;
}

std::string TimerPresetText(float value, int timeBase)
{
    // The extra character makes up for the longer integer part: 9.5 gives "9.50" and 12.5 gives
    // "12.50". Base 1 changes over at 100 instead, so 99.5 gives "99.5" and 100.25 gives "100.2".
    if (timeBase == 0) return CutNumber(value, value < 10.0f ? 4 : 5);
    if (timeBase == 1) return CutNumber(value, value < 100.0f ? 4 : 5);
    // A preset read from a file may be any float: held to the int range.
    return fmtInt(SaturatedInt(value));
}

// The label, kind text and settings share the first row, except that a PWM block's settings fill
// eight. A comment of 61 ASCII characters adds two rows, making 3 in all, or 10 for PWM.
int OperandEntryRows(const CItemBase& block)
{
    return (block.m_nType == ItemType::Pwm ? 8 : 1) + static_cast<int>(WrapComment(block.m_strComment).size());
}

constexpr float KindX = 24.0f;
constexpr float SettingsX = 232.0f;

// When BlockAs yields null in a branch that depends on it, the kind text and settings are left
// out, but the label and comment are still added at the end.
std::vector<OperandEntryText> OperandEntryTexts(const CItemBase& b, const platform::StringTable& s)
{
    std::vector<OperandEntryText> out;
    const auto kind = [&](int id, float x = KindX) { out.push_back({0, x, s.text(id) + ":"}); };
    const auto settings = [&](std::string text, float x = SettingsX, int row = 0) {
        out.push_back({row, x, std::move(text)});
    };
    // The kinds with a mode or a text of their own; every other type prints the kind text
    // of its descriptor (none for the edge detectors: label and comment only).
    const int type = b.m_nType;
    if (type == ItemType::Hmi) {
        const auto* h = BlockAs<CHMI>(&b);
        const int mode = h ? h->m_bHidden : 0;
        out.push_back({0, KindX, s.text(61516) + "(" + s.text(61495) + " " + s.text(mode == 0 ? 61533 : 61534) + ")"});
    } else if (type == ItemType::Timer) {
        if (const auto* t = BlockAs<CTimer>(&b)) {
            out.push_back({0, 23.0f, s.text(61557) + "(" + modeText(s, ModeNameText(ItemType::Timer, t->m_nMode)) + "):"});
            settings(TimerPresetText(t->m_fPreset1, t->m_nTimeBase1) + timeUnit(s, t->m_nTimeBase1));
            if (t->m_nMode == 6)
                settings(TimerPresetText(t->m_fPreset2, t->m_nTimeBase2) + timeUnit(s, t->m_nTimeBase2), 262.0f);
        }
    } else if (type == ItemType::Counter) {
        if (const auto* c = BlockAs<CCounter>(&b)) {
            out.push_back({0, 23.0f, s.text(61558) + "(" + modeText(s, ModeNameText(ItemType::Counter, c->m_nMode)) + "):"});
            // Mode 7 shows three values in place of the preset: a fixed time of 2.5 with limits 10
            // and 4 prints as "2.50S  10  4".
            if (c->m_nMode == 7)
                settings(CutNumber(c->m_fFixedTime, c->m_fFixedTime < 10.0f ? 4 : 5) + "S" + "  " + fmtInt(c->m_nUpper) +
                             "  " + fmtInt(c->m_nLower),
                         231.0f);
            else
                settings(fmtInt(c->m_nPreset), 231.0f);
        }
    } else if (type == ItemType::Rtc) {
        if (const auto* r = BlockAs<CRTC>(&b)) {
            out.push_back({0, KindX, s.text(61560) + "(" + modeText(s, ModeNameText(ItemType::Rtc, r->m_nMode)) + ")"});
            if (r->m_nMode == 2)
                settings(r->m_strOnYear + "-" + r->m_strOffYear + "  " + fmtInt(r->m_nOnMonth) + "." +
                         fmtInt(r->m_nOnDay) + "  " + fmtInt(r->m_nOffMonth) + "." + fmtInt(r->m_nOffDay));
            else
                settings(weekday(s, r->m_nDayFrom) + "-" + weekday(s, r->m_nDayTo) + "  " + fmtInt(r->m_nOnHour) + ":" +
                         fmtInt(r->m_nOnMinute) + "  " + fmtInt(r->m_nOffHour) + ":" + fmtInt(r->m_nOffMinute));
        }
    } else if (type == ItemType::Comparator) {
        if (const auto* c = BlockAs<CComparator>(&b)) {
            out.push_back({0, KindX, s.text(61559) + "(" + modeText(s, ModeNameText(ItemType::Comparator, c->m_nMode)) + "):"});
            settings(CutNumber(c->m_fReference, 4) + "V");
        }
    } else if (type == ItemType::Not) {
        out.push_back({0, KindX, s.text(61524)});
    } else if (const auto info = FindItemType(type); info && info->kindText != 0) {
        kind(info->kindText);
        // The eight channels take rows 0 to 7, the first beside the kind text.
        if (const auto* p = BlockAs<CPWM>(&b))
            for (std::size_t k = 0; k < 8; ++k)
                settings("pwm" + fmtInt(static_cast<int>(k) + 1) + ": " + fmtInt(p->m_nPeriod[k]) + " " +
                             fmtInt(p->m_nWidth[k]),
                         SettingsX, static_cast<int>(k));
        if (const auto* sh = BlockAs<CShift>(&b))
            settings(std::string(sh->m_nOutputKind == 0 ? "Q" : "Y") + "  " + fmtInt(sh->m_nOutputs));
    }
    out.push_back({0, 2.0f, b.m_strLabel});
    // Must match the row count in OperandEntryRows, or the comment would run over the PWM settings
    // or out of the entry.
    const int firstCommentRow = b.m_nType == ItemType::Pwm ? 8 : 1;
    const std::vector<std::string> rows = WrapComment(b.m_strComment);
    for (std::size_t i = 0; i < rows.size(); ++i) out.push_back({firstCommentRow + static_cast<int>(i), 24.0f, rows[i]});
    return out;
}

} // namespace dorvik
