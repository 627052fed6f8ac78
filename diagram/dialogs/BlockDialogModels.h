#pragma once
// What the block parameter dialogs decide without any window: the labels a label list
// offers, the texts the masked fields show, the conversions between timer time bases,
// the counter modes a model allows, and the checks that keep a dialog open. The dialogs
// in BlockDialogs.h are thin views over these.
#include "diagram/model/ModelInfo.h"
#include "diagram/model/NamePool.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

// Message numbers the dialogs show when they refuse their input.
inline constexpr int MsgHsFrequencyRange = 62118;
inline constexpr int MsgLinkRange = 62127;
inline constexpr int MsgRtcDate = 62131;
inline constexpr int MsgRtcTime = 62132;
inline constexpr int MsgNoFreeTimer = 62158;
inline constexpr int MsgPwmRange = 62231;
inline constexpr int MsgIntegerRange = 40170;  // "%d" to "%d", the shift steps
inline constexpr int MsgNotANumber = 40171;

// The label list of a block dialog: in pool order, the names of the kind that are free
// and the block's own label; the block's label selected, the first entry when it is not
// offered.
struct LabelChoice {
    std::vector<std::string> names;
    int selection = 0;
    // The chosen label; `current` when the list is empty.
    std::string Chosen(std::string_view current) const;
};
LabelChoice BuildLabelChoice(const CNamePool& pool, NameKind kind, std::string_view current);

// C-like number reading of a field's text: leading blanks, a sign and the leading digits;
// 0 when there are none.
int AtoI(std::string_view text);
double AtoF(std::string_view text);
// A text that is a whole decimal number (blanks around it allowed).
bool IsNumberText(std::string_view text);

// ----- timers -----
// The fraction digits and the mask of a time base 0..3 ("##.##", "###.#", "####").
int TimeBaseDigits(int base);
std::string TimeBaseMask(int base);
// A preset read in `from` read in `to`: the digits stay, the point moves.
double ConvertPreset(double value, int from, int to);
// The text the preset field shows: integer part padded to the mask's width, fraction cut
// to the base's digits ("05.00", "050.0", "0500").
std::string FormatPreset(double value, int base);

// ----- counters -----
// The modes the mode list offers: "1" to "6", and "7", "8" unless the model code has
// no high-speed counting, and then only while fewer than two counters count high-speed
// inputs or this counter is one of them.
std::vector<std::string> CounterModeItems(int modelCode, int hsCounters, int currentMode);
// "%d" cut to six characters (except in mode 6) and padded with "0" to six.
std::string FormatCounterPreset(int preset, int mode);
// "%4.2f" with "0" put in front while the point stands at index 0 or 1 (5 -> "05.00").
std::string FormatGateTime(double seconds);

// ----- comparators -----
// The reference as the "##.##" field shows it (1.5 -> "01.50").
std::string FormatReference(double reference);

// ----- clock -----
// 0 when the dates are acceptable, else the message number.
int CheckRtcDates(int onYear, int onMonth, int onDay, int offYear, int offMonth, int offDay);
int CheckRtcTimes(int onHour, int onMinute, int offHour, int offMinute);

// ----- PWM -----
// 0 when every setting is acceptable, else the message number.
int CheckPwm(const std::array<int, 8>& widths, const std::array<int, 8>& periods);

// ----- high-speed input -----
int CheckHsFrequency(int frequency);

// ----- data link -----
struct LinkDialogModel {
    int m_nGroupMode = 0;     // 0: the default group, 1: the chosen group
    int m_nFirstOperand = 1;
    int m_nCount = 8;
    int m_nFirstBit = 1;
    int m_nKindIndex = 0;     // 0 I, 1 X, 2 Q, 3 Y, 4 M, 5 N
    int m_nLargest = 0;       // the model's count of the chosen kind
    int m_nDefaultGroup = 0;

    void OnKindChanged(const CModelInfo& model, int kind);
    void OnGroupModeChanged(int mode);  // mode 0 takes the default group
    void OnGroupChanged(int group) { m_nFirstBit = group * 8 + 1; }
    int Group() const { return (m_nFirstBit - 1) / 8; }
    // True when the value was lowered to its limit.
    bool OnCountChanged(int count);
    bool OnFirstOperandChanged(int first);
    // 0 when the range fits the kind's operands and the 64 link bits, else the message.
    int Check() const;
};
// The model's count of a link operand kind.
int LinkKindCount(const CModelInfo& model, int kind);

// ----- shift register -----
inline constexpr int ShiftStepsMin = 1;
inline constexpr int ShiftStepsMax = 8;

} // namespace dorvik
