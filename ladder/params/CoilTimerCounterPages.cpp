// The timer and counter pages of the coil dialog.
#include "ladder/params/CoilEditModel.h"

#include "ladder/params/ParamTexts.h"
#include "ladder/program/TimerCounterRecords.h"
#include "ladder/params/ValueText.h"
#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {
// SettingsTable entry of the value the monitor reads for counter n in mode 8.
constexpr int MonitoredCounterSetting(int n) { return 76 + n; }

// Entries run from base 1 upwards, so a list index is the base minus 1. ShowTimerBase and
// EvTimerBaseChanged both convert by that offset, so the order must stay ascending without gaps.
std::vector<std::string> timeBaseItems()
{
    std::vector<std::string> items;
    for (int b = 1; b <= TimeBaseCount; ++b) items.emplace_back(TimeBaseName(b));
    return items;
}

// The braces choose the character-list constructor and give two characters, such as T3. With
// parentheses the 'T' would be taken as a count and the string would hold 84 copies of the number
// character.
std::string timerName(int n) { return std::string{'T', numberCharacter(n)}; }
} // namespace

// ---- timer -----------------------------------------------------------------------------------

void CoilEditModel::FillTimerPage()
{
    // A number out of range becomes 0. That value also fails the n < 1 test below, so no partner
    // is looked up for it.
    const int n = NumberInRange() ? number_ : 0;
    // A pair needs a partner n + 1: T15 (and a number out of range) stays single.
    if (function_ == 4 && (n < 1 || n >= BlockRecordsPerKind)) function_ = 1;
    // Remembers whether row 2 is on the page, so it is taken after function_ has been corrected.
    // WriteTimer and TickTimer use it to decide whether the second row's fields count.
    paired_ = function_ == 4;

    const TimerParams p = DecodeTimerRecord(RecordOrDefault(BlockKind::T, n), repaired_);
    // Mode 7 marks the records of a pair. A single timer whose record holds 7 is shown as mode 1,
    // for example T15 after function 4 has been turned back to 1.
    mode_ = paired_ ? 7 : (p.Mode == 7 ? 1 : p.Mode);
    setting1_ = p.Base;
    // Kept apart from the controls, because EvTimerModeChanged blanks them for a mode without
    // reset and later restores them from this copy.
    recordOperand2_ = p.Reset;

    ShowLabel(CoilCtl::Setting1Label, Str(ParamText::TimeBaseLabel));
    ShowLabel(CoilCtl::LiveLabel, Str(ParamText::LiveLabel));
    ShowTimerBase(1);
    ShowSlot(Slot1, p.Preset);
    ShowLabel(CoilCtl::Live1, FormatTimerValue(std::min(TimerCurrent(n), 9999), setting1_));

    c_.Show(CoilCtl::Operand2Group);
    ShowLabel(CoilCtl::Operand2Label, Str(ParamText::Operand2Label));
    if (paired_) {
        FillOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number, {'T', numberCharacter(n + 1)});
    } else {
        // A mode that uses a reset needs an operand, so a blank letter in the record is shown as
        // FirstInput. In the other modes the record's operand is shown unchanged.
        const bool used = TimerModeHasReset(mode_);
        FillOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number,
                    (used && p.Reset.Letter == ' ') ? FirstInput : p.Reset);
    }
    // For a pair the operand is fixed as the partner, T4 for T3, so the user cannot edit it.
    c_[CoilCtl::Operand2Kind].Enabled = c_[CoilCtl::Operand2Number].Enabled = !paired_ && TimerModeHasReset(mode_);

    if (!paired_) return;
    ShowLabel(CoilCtl::Row1Name, timerName(n));
    ShowLabel(CoilCtl::Row2Name, timerName(n + 1));
    const TimerParams q = DecodeTimerRecord(tables_.block(BlockKind::T, n + 1), repaired_);
    setting2_ = q.Base;
    ShowTimerBase(2);
    ShowSlot(Slot2, q.Preset);
    ShowLabel(CoilCtl::Live2, FormatTimerValue(std::min(TimerCurrent(n + 1), 9999), setting2_));
}

// The time-base list and the unit labels of row 1 (Tn) or row 2 (T(n+1)).
void CoilEditModel::ShowTimerBase(int row)
{
    const int base = row == 1 ? setting1_ : setting2_;
    auto& list = c_[row == 1 ? CoilCtl::Setting1 : CoilCtl::Setting2];
    list.Visible = list.Enabled = true;
    list.Items = timeBaseItems();
    list.Selection = base - 1;
    const std::string unit = Str(base == 4 ? ParamText::UnitMinutes : ParamText::UnitSeconds);
    ShowLabel(row == 1 ? CoilCtl::Unit1 : CoilCtl::Unit3, unit);
    ShowLabel(row == 1 ? CoilCtl::Unit2 : CoilCtl::Unit4, unit);
}

void CoilEditModel::EvTimerBaseChanged(int row, int index)
{
    const ValueSlot& slot = row == 1 ? Slot1 : Slot2;
    // The typed count, read in the base it was typed in, keeps its digits.
    const int ref = RefOf(slot);
    // A slot that refers to another value has no typed count, so its live value is taken, cut at
    // 9999. Both reads have to come before the new base is stored.
    const int count = ref != 0 ? std::min(LiveValue(ref), 9999) : ReadSlot(slot);
    (row == 1 ? setting1_ : setting2_) = index + 1;
    ShowTimerBase(row);
    auto& edit = c_[slot.Edit];
    // The digits stay, but their format, length limit and picture depend on the base, so all three
    // are renewed together.
    edit.Text = FormatSlot(slot, count);
    edit.MaxLength = TimerValueLimit(index + 1);
    edit.Picture = TimerValuePicture(index + 1);
    RefreshSlotLive(slot);
    const int n = row == 1 ? number_ : number_ + 1;
    c_[row == 1 ? CoilCtl::Live1 : CoilCtl::Live2].Text =
        FormatTimerValue(std::min(TimerCurrent(n), 9999), index + 1);
}

// Expects mode_ to hold the new mode already. A change between two modes that both have a reset,
// or both lack one, touches nothing, so an operand the user has edited stays.
void CoilEditModel::EvTimerModeChanged(int oldMode)
{
    const bool was = TimerModeHasReset(oldMode);
    const bool now = TimerModeHasReset(mode_);
    if (now && !was) {
        // The reset operand comes back with the record's letter (I1 when it had none).
        FillOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number,
                    recordOperand2_.Letter == ' ' ? FirstInput : recordOperand2_);
    } else if (!now && was) {
        FillOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number, BlankOperand);
        c_[CoilCtl::Operand2Kind].Enabled = c_[CoilCtl::Operand2Number].Enabled = false;
    }
}

// Builds the record from the controls and, for a pair, a second one for the partner. Pair T3 gives
// records T3 and T4, both with mode 7 and reset operand T4.
void CoilEditModel::WriteTimer()
{
    const int n = number_;
    // The partner test is made again on the number being written: T15 has no n + 1, so it is
    // written as a single timer and a mode 7 becomes 1.
    const bool paired = function_ == 4 && n < BlockRecordsPerKind;
    TimerParams p;
    p.Mode = paired ? 7 : (mode_ == 7 ? 1 : mode_);
    p.Base = setting1_;
    p.Preset = ReadSlotValue(Slot1);
    if (paired)
        p.Reset = {'T', numberCharacter(n + 1)};
    else if (TimerModeHasReset(p.Mode))
        p.Reset = ReadOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number);
    EncodeTimerRecord(p, tables_.block(BlockKind::T, n));
    if (!paired) return;

    TimerParams q;
    q.Mode = 7;
    // A pair chosen by typing the number into the list shows no second row: the
    // partner keeps its own time base and preset.
    if (paired_) {
        q.Base = setting2_;
        q.Preset = ReadSlotValue(Slot2);
    } else {
        // The repair flag of this read is dropped, so a repair in the partner's old record does
        // not reach repaired_.
        bool ignored = false;
        const TimerParams old = DecodeTimerRecord(tables_.block(BlockKind::T, n + 1), ignored);
        q.Base = old.Base;
        q.Preset = old.Preset;
    }
    q.Reset = p.Reset;
    EncodeTimerRecord(q, tables_.block(BlockKind::T, n + 1));
}

void CoilEditModel::TickTimer()
{
    c_[CoilCtl::Live1].Text = FormatTimerValue(std::min(TimerCurrent(number_), 9999), setting1_);
    RefreshSlotLive(Slot1);
    // Tests paired_ rather than function_, because row 2 has fields to refresh only if
    // FillTimerPage filled them.
    if (!paired_) return;
    c_[CoilCtl::Live2].Text = FormatTimerValue(std::min(TimerCurrent(number_ + 1), 9999), setting2_);
    RefreshSlotLive(Slot2);
}

// ---- counter ---------------------------------------------------------------------------------

void CoilEditModel::FillCounterPage()
{
    const int n = NumberInRange() ? number_ : 0;
    const CounterParams p = DecodeCounterRecord(RecordOrDefault(BlockKind::C, n), repaired_);
    mode_ = p.Mode;

    ShowLabel(CoilCtl::LiveLabel, Str(ParamText::LiveLabel));
    ShowSlot(Slot1, p.Preset);
    ShowLabel(CoilCtl::Live1, FormatSixDigits(CounterCurrent(n)));

    c_.Show(CoilCtl::Operand1Group);
    ShowLabel(CoilCtl::Operand1Label, Str(ParamText::Operand1Label));
    FillOperand(CoilCtl::Operand1Kind, CoilCtl::Operand1Number, p.Direction, CounterModeIsHighSpeed(mode_));
    c_.Show(CoilCtl::Operand2Group);
    ShowLabel(CoilCtl::Operand2Label, Str(ParamText::Operand2Label));
    FillOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number, p.Reset);

    // The fields of mode 8, shown by ShowCounterMode when the mode is 8.
    ShowSlot(Slot2, p.OffThreshold);
    ShowSlot(GateSlot, p.GateTime);
    // Counter 3 reads entry 79. When the number is out of range n is 0, and the max turns it into
    // 1, so entry 77 is read.
    ShowLabel(CoilCtl::Live2, FormatHundredths(std::min(tables_.setting(MonitoredCounterSetting(std::max(n, 1))), 9999)));
    ShowLabel(CoilCtl::Unit2, "On");
    ShowLabel(CoilCtl::Unit4, "Off");
    ShowLabel(CoilCtl::Unit3, Str(ParamText::UnitSeconds));
    ShowLabel(CoilCtl::Unit5, Str(ParamText::UnitSeconds));
    ShowLabel(CoilCtl::Arrow2, "-->");
    ShowLabel(CoilCtl::Setting1Label, Str(ParamText::GateTimeLabel));
    // Has to run last, as it hides the mode 8 fields again in the other modes. Passing mode_ as
    // the old mode means that nothing is being entered, so the decoded threshold and gate time are
    // not replaced by 0.
    ShowCounterMode(mode_);
}

// Lays the counter page out for mode_, coming from `oldMode` (equal when the page is
// filled from the record).
void CoilEditModel::ShowCounterMode(int oldMode)
{
    const bool highSpeed = CounterModeIsHighSpeed(mode_);
    const bool entering = oldMode != mode_;
    c_[CoilCtl::Operand1Group].Text =
        Str(highSpeed ? ParamText::HighSpeedGroup : ParamText::DirectionGroup);

    auto& kindList = c_[CoilCtl::Operand1Kind];
    auto& number = c_[CoilCtl::Operand1Number];
    if (highSpeed) {
        // Operand 1 is the high-speed input I1 or I2.
        kindList.Selection = 0;
        kindList.Enabled = false;
        number.Accepts = OperandNumberCharacters('I', true);
        // The input goes back to 1 only when coming from a mode that is not high-speed. A change
        // between two high-speed modes keeps a chosen I2.
        if (entering && !CounterModeIsHighSpeed(oldMode)) number.Text = std::string(1, '1');
    } else {
        kindList.Enabled = true;
        if (kindList.Selection < 0) kindList.Selection = 0;
        number.Accepts = OperandNumberCharacters(OperandLetterOfIndex(kindList.Selection));
        // The number left in the field may not suit the selected kind, so an empty or unaccepted
        // one becomes 1.
        if (!IsOperandNumberCharacter(OperandLetterOfIndex(kindList.Selection), number.Text.empty() ? '\0' : number.Text[0]))
            number.Text = std::string(1, '1');
    }

    const bool eight = mode_ == 8;
    if (eight && entering) {
        // The off threshold and the gate time start as constants 0.
        ShowSlot(Slot2, ParamValue{});
        ShowSlot(GateSlot, ParamValue{});
    }
    // Follows the reset above, so that RefOf sees the new constants. In mode 8 the reference list
    // is shown with either the edit (a constant) or the live field (a reference); in other modes
    // all three are hidden.
    for (const ValueSlot& slot : {Slot2, GateSlot}) {
        const bool referenced = RefOf(slot) != 0;
        auto& list = c_[slot.RefList];
        list.Visible = list.Enabled = eight;
        auto& edit = c_[slot.Edit];
        edit.Visible = edit.Enabled = eight && !referenced;
        auto& live = c_[slot.Live];
        live.Visible = live.Enabled = eight && referenced;
    }
    for (const int id : {CoilCtl::Live2, CoilCtl::Unit2, CoilCtl::Unit3, CoilCtl::Unit4, CoilCtl::Unit5,
                         CoilCtl::Arrow2, CoilCtl::Setting1Label})
        c_.Show(id, eight);
    for (const int id : {CoilCtl::Operand2Group, CoilCtl::Operand2Label, CoilCtl::Operand2Kind, CoilCtl::Operand2Number})
        c_.Show(id, !eight);
    // A page filled in mode 8 may have no reset operand selected. Leaving that mode then offers
    // FirstInput instead of an empty choice.
    if (!eight && c_.at(CoilCtl::Operand2Kind).Selection < 0)
        FillOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number, FirstInput);
}

// The mode decides which controls are read, and the parameters it does not use keep their
// CounterParams defaults. Mode 8 therefore passes no reset operand, and a high-speed mode passes
// no direction.
void CoilEditModel::WriteCounter()
{
    CounterParams p;
    p.Mode = mode_;
    p.Preset = ReadSlotValue(Slot1);
    if (CounterModeIsHighSpeed(mode_)) {
        const std::string& input = c_.at(CoilCtl::Operand1Number).Text;
        // Anything but a leading 2, an empty text included, counts as input 1.
        p.HighSpeedInput = (!input.empty() && input[0] == '2') ? 2 : 1;
    } else {
        p.Direction = ReadOperand(CoilCtl::Operand1Kind, CoilCtl::Operand1Number);
    }
    if (mode_ == 8) {
        p.OffThreshold = ReadSlotValue(Slot2);
        p.GateTime = ReadSlotValue(GateSlot);
    } else {
        p.Reset = ReadOperand(CoilCtl::Operand2Kind, CoilCtl::Operand2Number);
    }
    EncodeCounterRecord(p, tables_.block(BlockKind::C, number_));
}

void CoilEditModel::TickCounter()
{
    c_[CoilCtl::Live1].Text = FormatSixDigits(CounterCurrent(number_));
    RefreshSlotLive(Slot1);
    if (mode_ != 8) return;
    c_[CoilCtl::Live2].Text = FormatHundredths(std::min(tables_.setting(MonitoredCounterSetting(number_)), 9999));
    RefreshSlotLive(Slot2);
    RefreshSlotLive(GateSlot);
}

} // namespace selvan
