// The fields that several pages of the coil dialog share: value fields with their
// reference lists, operand rows, labels and the live values of referenced items.
#include "ladder/params/CoilEditModel.h"

#include "ladder/params/ValueText.h"
#include "ladder/sim/RunTimeTables.h"

#include <algorithm>

namespace selvan {

namespace {
// SettingsTable entries of the analog inputs A1..A8.
constexpr int AnalogSetting[8] = {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4,
                                  Setting::SimA5, Setting::SimA6, Setting::SimA7, Setting::SimA8};

// Starts at 0, the entry for no reference, so that a list position equals the number kept in
// ParamValue::Ref.
std::vector<std::string> referenceItems()
{
    std::vector<std::string> items;
    for (int i = 0; i < ReferenceCount; ++i) items.push_back(ReferenceName(i));
    return items;
}

// One single-character item for each letter, in the order of OperandLetters; FillOperand relies on
// this when it uses the position in OperandLetters as the selection.
std::vector<std::string> operandItems()
{
    std::vector<std::string> items;
    for (const char l : OperandLetters) items.emplace_back(1, l);
    return items;
}
} // namespace

void CoilEditModel::ShowLabel(int id, const std::string& text)
{
    auto& label = c_[id];
    label.Visible = label.Enabled = true;
    label.Text = text;
}

// ---- live values -------------------------------------------------------------------------

int CoilEditModel::TimerCurrent(int n) const
{
    // Blocks count from 1, so the largest number allowed is BlockSlots - 1. Without a running
    // simulation the current value is 0.
    if (!run_ || n < 1 || n >= BlockSlots) return 0;
    return run_->Blocks.TimerCurrent[static_cast<std::size_t>(n)];
}

int CoilEditModel::CounterCurrent(int n) const
{
    if (!run_ || n < 1 || n >= BlockSlots) return 0;
    return run_->Blocks.CounterCurrent[static_cast<std::size_t>(n)];
}

// Maps one number range onto three sources: 1..8 are the analog inputs, 9..23 timers 1..15 and
// 24..38 counters 1..15. Index 26, for instance, reads counter 3. Anything else, 0 included, gives
// 0.
int CoilEditModel::LiveValue(int index) const
{
    if (index >= 1 && index <= 8) return tables_.setting(AnalogSetting[index - 1]);
    if (index >= 9 && index <= 23) return TimerCurrent(index - 8);
    if (index >= 24 && index <= 38) return CounterCurrent(index - 23);
    return 0;
}

// ---- value fields --------------------------------------------------------------------------

int& CoilEditModel::RefOf(const ValueSlot& slot)
{
    // Slots are told apart by the id of their reference list, and a slot that is neither Slot2 nor
    // GateSlot uses ref1_. The result is a reference because ShowSlot and EvReferenceChanged
    // assign through it.
    if (slot.RefList == Slot2.RefList) return ref2_;
    if (slot.RefList == GateSlot.RefList) return gateRef_;
    return ref1_;
}

int CoilEditModel::SlotCap(const ValueSlot& slot) const
{
    // The gate slot holds hundredths even on a counter page, so it keeps the limit of 9999.
    return (kind_ == 'C' && slot.RefList != GateSlot.RefList) ? 999999 : 9999;
}

std::string CoilEditModel::FormatSlot(const ValueSlot& slot, int count) const
{
    count = std::clamp(count, 0, SlotCap(slot));
    // A timer value is formatted by its time base, which lies in setting1_ or setting2_, so the
    // settings must be set before a slot is shown or read.
    if (kind_ == 'T') return FormatTimerValue(count, slot.RefList == Slot2.RefList ? setting2_ : setting1_);
    if (kind_ == 'C' && slot.RefList != GateSlot.RefList) return FormatSixDigits(count);
    return FormatHundredths(count);
}

// Chooses the format by the same tests as FormatSlot. The two must stay in step, or a shown value
// would be read back as a different count.
int CoilEditModel::ReadSlot(const ValueSlot& slot) const
{
    const std::string& text = c_.at(slot.Edit).Text;
    if (kind_ == 'T') return ReadTimerValue(text, slot.RefList == Slot2.RefList ? setting2_ : setting1_);
    if (kind_ == 'C' && slot.RefList != GateSlot.RefList) return ReadDigits(text, 999999);
    return ReadHundredths(text);
}

void CoilEditModel::ShowSlot(const ValueSlot& slot, const ParamValue& value)
{
    auto& list = c_[slot.RefList];
    list.Visible = list.Enabled = true;
    // Built at the first call and then copied into the list of each slot shown.
    static const std::vector<std::string> refs = referenceItems();
    list.Items = refs;
    // Set before RefreshSlotLive below, which finds the reference through RefOf.
    RefOf(slot) = value.Ref;
    list.Selection = value.Ref;
    auto& edit = c_[slot.Edit];
    edit.Text = FormatSlot(slot, value.Count);
    if (kind_ == 'T') {
        const int base = slot.RefList == Slot2.RefList ? setting2_ : setting1_;
        edit.MaxLength = TimerValueLimit(base);
        edit.Picture = TimerValuePicture(base);
    } else if (kind_ == 'C' && slot.RefList != GateSlot.RefList) {
        edit.MaxLength = 6;
        edit.Picture = SixDigitPicture;
    } else {
        // Five characters hold the largest value, 99.99.
        edit.MaxLength = 5;
        edit.Picture = HundredthsPicture;
    }
    const bool referenced = value.Ref != 0;
    // The edit and the live display exclude each other: a typed value shows the edit, a reference
    // shows the live value of the item.
    edit.Visible = edit.Enabled = !referenced;
    auto& live = c_[slot.Live];
    live.Visible = live.Enabled = referenced;
    RefreshSlotLive(slot);
}

void CoilEditModel::RefreshSlotLive(const ValueSlot& slot)
{
    const int ref = RefOf(slot);
    // The referenced item can run beyond what this slot can show, so its value is limited to the
    // slot's cap. Without a reference the live text is left as it is.
    if (ref != 0) c_[slot.Live].Text = FormatSlot(slot, std::min(LiveValue(ref), SlotCap(slot)));
}

// Reads the slot for storing. A reference gives count 0, whatever the hidden edit still holds.
ParamValue CoilEditModel::ReadSlotValue(const ValueSlot& slot)
{
    const int ref = RefOf(slot);
    if (ref != 0) return ParamValue{ref, 0};
    const int count = ReadSlot(slot);
    // Shows the value in the form in which it was read, so that the edit agrees with the count
    // returned.
    c_[slot.Edit].Text = FormatSlot(slot, count);
    return ParamValue{0, count};
}

void CoilEditModel::EvReferenceChanged(const ValueSlot& slot, int index)
{
    int& ref = RefOf(slot);
    // ref is the member itself, so the old value must be copied before the assignment below.
    const int old = ref;
    ref = index;
    c_[slot.RefList].Selection = index;
    // True only when the choice moves between a typed value and a reference: 0 to 5 or 5 to 0, but
    // not 5 to 7, where just the live text changes.
    if ((old == 0) != (index == 0)) {
        // The value edit and its live display change places.
        auto& edit = c_[slot.Edit];
        auto& live = c_[slot.Live];
        edit.Visible = edit.Enabled = index == 0;
        live.Visible = live.Enabled = index != 0;
    }
    if (index != 0) {
        RefreshSlotLive(slot);
    } else if (old != 0) {
        // Going back from a reference starts the edit at 0; neither the earlier typed value nor
        // the live value is taken over.
        c_[slot.Edit].Text = FormatSlot(slot, 0);
    } else if (kind_ == 'G') {
        RereadCompareValue();
    }
}

// ---- operand rows ----------------------------------------------------------------------------

void CoilEditModel::FillOperand(int listId, int numberId, const OperandRef& operand, bool highSpeed)
{
    auto& list = c_[listId];
    list.Visible = list.Enabled = true;
    static const std::vector<std::string> letters = operandItems();
    list.Items = letters;
    auto& number = c_[numberId];
    number.Visible = number.Enabled = true;
    number.MaxLength = 1;
    // A blank letter stands for an unused row: nothing is selected, and the number and its
    // accepted characters are cleared.
    if (operand.Letter == ' ') {
        list.Selection = -1;
        number.Text.clear();
        number.Accepts.clear();
        return;
    }
    // For a letter that is not in OperandLetters, find gives npos, which becomes -1 here, the same
    // as no selection.
    list.Selection = static_cast<int>(OperandLetters.find(operand.Letter));
    number.Text = std::string(1, operand.Number);
    number.Accepts = OperandNumberCharacters(operand.Letter, highSpeed);
}

OperandRef CoilEditModel::ReadOperand(int listId, int numberId, bool highSpeed) const
{
    const char letter = OperandLetterOfIndex(c_.at(listId).Selection);
    const std::string& text = c_.at(numberId).Text;
    // An empty number counts as 1, and so does a character the letter does not take, so a
    // half-filled row still gives a complete operand.
    const char number = text.empty() ? '1' : text[0];
    if (!IsOperandNumberCharacter(letter, number, highSpeed)) return {letter, '1'};
    return {letter, number};
}

// The typed number is dropped even if the new letter would take it, since the accepted characters
// differ by letter.
void CoilEditModel::EvOperandChanged(int listId, int numberId, int index)
{
    // A new letter: its number starts at 1 and the edit takes that letter's characters.
    FillOperand(listId, numberId, {OperandLetterOfIndex(index), '1'});
}

} // namespace selvan
