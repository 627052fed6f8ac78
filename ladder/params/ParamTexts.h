#pragma once
// String numbers of the element and block parameter dialogs (texts in the language
// resources), and the form of their refusal notices.
#include "platform/Messages.h"

#include <string>
#include <utility>
#include <vector>

namespace selvan::ParamText {

constexpr int Caption = 1011;
constexpr int ContactNumberInvalid = 5001;
constexpr int CoilNumberInvalid = 5002;
constexpr int UsedMoreThanOnce = 5003;
constexpr int TimeInvalid = 5004;
constexpr int NoModes = 5005;
constexpr int TimerModes = 5006;            // modes 1..7: 5006..5012
constexpr int CounterModes1To4 = 5013;      // 5013..5016
constexpr int ClockMode1 = 5017;
constexpr int ClockMode2 = 5018;
constexpr int ComparatorModes = 5019;       // modes 1..5: 5019..5023
constexpr int TextMode1 = 5026;
constexpr int TextMode2 = 5027;
constexpr int TimeBaseLabel = 5028;
constexpr int UnitMinutes = 5029;
constexpr int UnitSeconds = 5030;
constexpr int WeekdaysLabel = 5031;
constexpr int CounterModes5To8 = 5033;      // 5033..5036
constexpr int ClockMode3 = 5037;
constexpr int YearsLabel = 5038;
constexpr int MonthInvalid = 5039;
constexpr int DayInvalid = 5040;            // "%d": the last day of the month
constexpr int GateTimeLabel = 5041;
constexpr int StepLabel = 5042;
constexpr int Operand1Label = 5044;
constexpr int Operand2Label = 5045;
constexpr int LinkFromLabel = 5046;
constexpr int LinkToLabel = 5047;
constexpr int LinkCountLabel = 5048;
constexpr int DirectionGroup = 5049;
constexpr int HighSpeedGroup = 5050;
constexpr int PeriodInvalid = 5051;
constexpr int PulseWidthInvalid = 5052;
constexpr int LinkMode1 = 5053;
constexpr int LinkMode2 = 5054;
constexpr int FirstPointLabel = 5055;
constexpr int LiveLabel = 5056;
// "%c%X\n\n%s": the block letter, its number and the text of UsedMoreThanOnce.
constexpr int UsedMoreThanOnceFormat = 5060;
// Shown in a dialog whose record held values outside their ranges.
constexpr int RecordRepaired = 5061;
// Names of the PWM value rows and selectors.
constexpr int PeriodName = 5062;
constexpr int PulseWidthName = 5063;
constexpr int SelectorNames = 5064;          // selectors 1..3: 5064..5066
constexpr int SelectorsGroup = 5067;
// Row labels of the clock-switch page and the PWM step in use.
constexpr int ClockTimesLabel = 5068;
constexpr int ClockDatesLabel = 5069;
constexpr int RelayClockLabel = 5070;
constexpr int RunningStepLabel = 5071;
// "%s" left out of a paste into a picture value, "%s" the picture it is typed in.
constexpr int ValueLeftOut = 5072;

// A refusal of a parameter dialog: warning beep, the text, caption 1011 and the
// information icon.
inline platform::Message Notice(int textId, std::vector<std::string> args = {})
{
    platform::Message m;
    m.textId = textId;
    m.captionId = Caption;
    m.icon = platform::MessageIcon::Information;
    m.beep = true;
    m.args = std::move(args);
    return m;
}

} // namespace selvan::ParamText
