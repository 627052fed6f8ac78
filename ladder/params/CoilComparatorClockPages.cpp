// The analog comparator and clock-switch pages of the coil dialog.
#include "ladder/params/CoilEditModel.h"

#include "ladder/program/ComparatorClockRecords.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/params/ValueText.h"
#include "ladder/sim/RunTimeTables.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

namespace {
std::vector<std::string> compareOperandItems()
{
    // Operand numbers start at 1 and list positions at 0, so position i holds operand i + 1.
    std::vector<std::string> items;
    for (int i = 1; i <= CompareOperandCount; ++i) items.push_back(CompareOperandName(i));
    return items;
}

constexpr int ClockFields[4] = {CoilCtl::Field1, CoilCtl::Field2, CoilCtl::Field3, CoilCtl::Field4};

std::string clockTime(const SimClock& c)
{
    char text[16];
    // The clamps hold each part to its width, so the text is always five characters, such as
    // "07:35", and fits the buffer. The minute comes as separate tens and units digits.
    std::snprintf(text, sizeof text, "%02d:%d%d", std::clamp(c.Hour, 0, 99), std::clamp(c.MinuteTens, 0, 9),
                  std::clamp(c.MinuteUnits, 0, 9));
    return text;
}

// Gives year, month and day in that order, each held to two digits: year 24, month 3, day 7 gives
// "24.03.07".
std::string clockDate(const SimClock& c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", std::clamp(c.Year, 0, 99), std::clamp(c.Month, 0, 99),
                  std::clamp(c.Day, 0, 99));
    return text;
}
} // namespace

// ---- comparator ------------------------------------------------------------------------------

void CoilEditModel::FillComparatorPage()
{
    // RecordOrDefault gets 0 in place of a number that is out of range.
    const int n = NumberInRange() ? number_ : 0;
    const ComparatorParams p = DecodeComparatorRecord(RecordOrDefault(BlockKind::G, n), repaired_);
    mode_ = p.Mode;
    ShowLabel(CoilCtl::LiveLabel, Str(ParamText::LiveLabel));
    // Must come before the operand rows: row 1 calls RereadCompareValue, which reads the reference
    // choice and the edit text set here.
    ShowSlot(Slot1, p.Reference);
    ShowLabel(CoilCtl::Unit2, "Ref");
    ShowLabel(CoilCtl::Row1Name, "Ax");
    ShowLabel(CoilCtl::Row2Name, "Ay");
    for (int row = 1; row <= 2; ++row) {
        const int index = row == 1 ? p.Ax : p.Ay;
        auto& list = c_[row == 1 ? CoilCtl::Setting1 : CoilCtl::Setting2];
        list.Visible = list.Enabled = true;
        list.Items = compareOperandItems();
        // Goes through the same handler as a choice by the user, so the setting, the selection,
        // the name label and the live value are set together.
        EvCompareOperandChanged(row, index - 1);
    }
}

// Takes the list position, which is one below the operand number: position 8 is operand 9, for
// which LiveValue reads timer 1.
void CoilEditModel::EvCompareOperandChanged(int row, int index)
{
    const int operand = index + 1;
    (row == 1 ? setting1_ : setting2_) = operand;
    c_[row == 1 ? CoilCtl::Setting1 : CoilCtl::Setting2].Selection = index;
    ShowLabel(row == 1 ? CoilCtl::Unit1 : CoilCtl::Unit3, CompareOperandName(operand));
    // Held to 9999 hundredths, that is 99.99, the same limit SlotCap gives the reference on this
    // page.
    ShowLabel(row == 1 ? CoilCtl::Live1 : CoilCtl::Live2, FormatHundredths(std::min(LiveValue(operand), 9999)));
    if (row == 1) RereadCompareValue();
}

// The typed reference read again and shown in its own format (no-op while a reference
// item is chosen).
void CoilEditModel::RereadCompareValue()
{
    if (ref1_ != 0) return;
    auto& edit = c_[CoilCtl::Value1];
    edit.Text = FormatHundredths(ReadHundredths(edit.Text));
}

// Stores the page into the kind G record of number_. The number is used unchecked here, unlike in
// FillComparatorPage, so it must be in range before the call.
void CoilEditModel::WriteComparator()
{
    ComparatorParams p;
    p.Mode = mode_;
    // Also rewrites the edit with the value as it was read; with a reference chosen, it gives that
    // reference and count 0.
    p.Reference = ReadSlotValue(Slot1);
    p.Ax = setting1_;
    p.Ay = setting2_;
    EncodeComparatorRecord(p, tables_.block(BlockKind::G, number_));
}

// Renews only the live texts, so a value being typed is left alone. RefreshSlotLive does nothing
// while no reference is chosen.
void CoilEditModel::TickComparator()
{
    c_[CoilCtl::Live1].Text = FormatHundredths(std::min(LiveValue(setting1_), 9999));
    c_[CoilCtl::Live2].Text = FormatHundredths(std::min(LiveValue(setting2_), 9999));
    RefreshSlotLive(Slot1);
}

// ---- clock switch ----------------------------------------------------------------------------

void CoilEditModel::FillClockPage()
{
    const int n = NumberInRange() ? number_ : 0;
    const ClockParams p = DecodeClockRecord(RecordOrDefault(BlockKind::R, n), repaired_);
    mode_ = p.Mode;
    const bool dates = mode_ == 3;
    // First and Last change their meaning with the mode: years in mode 3, weekday codes otherwise.
    // The settings hold list positions, not codes, hence the conversion, and WriteClock converts
    // back.
    setting1_ = dates ? 0 : WeekdayIndexOfCode(p.First);
    setting2_ = dates ? 0 : WeekdayIndexOfCode(p.Last);
    for (std::size_t i = 0; i < 4; ++i) {
        auto& field = c_[ClockFields[i]];
        field.Text = FormatTwoDigits(p.Fields[i]);
        field.MaxLength = 2;
    }
    for (const int id : {CoilCtl::FirstYear, CoilCtl::LastYear}) {
        auto& year = c_[id];
        // Outside mode 3 the year edits are hidden and First and Last are weekday codes, so the
        // years are set to 0 and not to those codes.
        year.Text = FormatTwoDigits(dates ? (id == CoilCtl::FirstYear ? p.First : p.Last) : 0);
        year.MaxLength = 2;
        year.Picture = "##,#";
    }
    // Five characters hold a time such as "07:35".
    c_[CoilCtl::Live1].MaxLength = 5;
    // Comes last, since it lays out the page from mode_ and both settings.
    LayoutClockMode();
}

// Shows the weekly fields (modes 1, 2) or the date fields (mode 3).
void CoilEditModel::LayoutClockMode()
{
    const bool dates = mode_ == 3;
    const auto names = WeekdayNames(tables_.DeviceLanguage);
    for (int row = 1; row <= 2; ++row) {
        auto& list = c_[row == 1 ? CoilCtl::Setting1 : CoilCtl::Setting2];
        // The weekday lists are filled in mode 3 too, although they are hidden and disabled there.
        list.Items.assign(names.begin(), names.end());
        list.Selection = row == 1 ? setting1_ : setting2_;
        list.Visible = list.Enabled = !dates;
    }
    for (const int id : ClockFields) c_.Show(id);
    ShowLabel(CoilCtl::Arrow1, "-->");
    ShowLabel(CoilCtl::Setting1Label, Str(dates ? ParamText::YearsLabel : ParamText::WeekdaysLabel));
    ShowLabel(CoilCtl::Separator1, dates ? "." : ":");
    ShowLabel(CoilCtl::Separator2, dates ? "." : ":");
    ShowLabel(CoilCtl::Unit2, "ON");
    ShowLabel(CoilCtl::Unit4, "OFF");
    ShowLabel(CoilCtl::Label126, Str(dates ? ParamText::ClockDatesLabel : ParamText::ClockTimesLabel));
    ShowLabel(CoilCtl::Label128, Str(ParamText::RelayClockLabel));
    c_.Show(CoilCtl::Live1, !dates);
    for (const int id : {CoilCtl::FirstYear, CoilCtl::LastYear, CoilCtl::LiveDate}) c_.Show(id, dates);
    // Fills the live field that was just made visible, without waiting for the next tick.
    TickClock();
}

// Expects mode_ to hold the new mode already. Only a change between weekly times and dates resets
// the fields, because their values mean different things there; going from mode 1 to 2 keeps the
// typed times.
void CoilEditModel::EvClockModeChanged(int oldMode)
{
    if (mode_ == 3 && oldMode != 3) {
        // Months and days start at 01 because CheckDate refuses 0 for either.
        for (const int id : ClockFields) c_[id].Text = "01";
        c_[CoilCtl::FirstYear].Text = "00";
        c_[CoilCtl::LastYear].Text = "00";
    } else if (mode_ != 3 && oldMode == 3) {
        setting1_ = setting2_ = 0;                    // Sunday
        for (const int id : ClockFields) c_[id].Text = "00";
    }
    LayoutClockMode();
}

void CoilEditModel::EvWeekdayChanged(int row, int index)
{
    (row == 1 ? setting1_ : setting2_) = index;
    c_[row == 1 ? CoilCtl::Setting1 : CoilCtl::Setting2].Selection = index;
    // The result is not used: the weekday stays chosen even if a time is refused. The call puts
    // good times into two-digit form and reports a bad one.
    CheckClockFields();
}

// Checks the start before the end and stops at the first bad field, so one call makes at most one
// refusal. Times or dates that pass are rewritten with two digits.
bool CoilEditModel::CheckClockFields()
{
    if (mode_ == 3)
        return CheckDate(CoilCtl::Field1, CoilCtl::Field2, CoilCtl::FirstYear) &&
               CheckDate(CoilCtl::Field3, CoilCtl::Field4, CoilCtl::LastYear);
    return CheckTime(CoilCtl::Field1, CoilCtl::Field2) && CheckTime(CoilCtl::Field3, CoilCtl::Field4);
}

// Tests both parts before it rewrites either, so a refused time leaves both edits as typed. Hour
// 24 and minute 60 are refused; 7 and 5 become "07" and "05".
bool CoilEditModel::CheckTime(int hourId, int minuteId)
{
    const int hour = ReadField(c_.at(hourId).Text);
    const int minute = ReadField(c_.at(minuteId).Text);
    if (hour < 0 || hour >= 24) {
        Refuse(ParamText::TimeInvalid, hourId);
        return false;
    }
    if (minute < 0 || minute >= 60) {
        Refuse(ParamText::TimeInvalid, minuteId);
        return false;
    }
    c_[hourId].Text = FormatTwoDigits(hour);
    c_[minuteId].Text = FormatTwoDigits(minute);
    return true;
}

bool CoilEditModel::CheckDate(int monthId, int dayId, int yearId)
{
    // A year out of range is limited and not refused, and its edit is left as it is. It is needed
    // here because the length of February depends on it.
    const int year = std::clamp(ReadField(c_.at(yearId).Text), 0, 99);
    const int month = ReadField(c_.at(monthId).Text);
    const int day = ReadField(c_.at(dayId).Text);
    if (month < 1 || month > 12) {
        Refuse(ParamText::MonthInvalid, monthId);
        return false;
    }
    // Only reached with a month of 1..12. The last day also goes into the message: day 31 in month
    // 4 is refused with "30".
    const int last = LastDayOfMonth(month, year);
    if (day < 1 || day > last) {
        Refuse(ParamText::DayInvalid, dayId, {std::to_string(last)});
        return false;
    }
    c_[monthId].Text = FormatTwoDigits(month);
    c_[dayId].Text = FormatTwoDigits(day);
    return true;
}

void CoilEditModel::WriteClock()
{
    ClockParams p;
    p.Mode = mode_;
    if (mode_ == 3) {
        // The year edits are not range checked by CheckDate, so they are limited here.
        p.First = std::clamp(ReadField(c_.at(CoilCtl::FirstYear).Text), 0, 99);
        p.Last = std::clamp(ReadField(c_.at(CoilCtl::LastYear).Text), 0, 99);
    } else {
        p.First = WeekdayCodeOfIndex(setting1_);
        p.Last = WeekdayCodeOfIndex(setting2_);
    }
    // Keeps each value to two digits only; an hour of 30 would pass. The proper ranges are tested
    // in CheckClockFields, which has to succeed before this is called.
    for (std::size_t i = 0; i < 4; ++i) p.Fields[i] = std::clamp(ReadField(c_.at(ClockFields[i]).Text), 0, 99);
    EncodeClockRecord(p, tables_.block(BlockKind::R, number_));
}

void CoilEditModel::TickClock()
{
    // Without a running simulation, a default SimClock is shown.
    const SimClock clock = run_ ? run_->Clock : SimClock{};
    if (mode_ == 3)
        c_[CoilCtl::LiveDate].Text = clockDate(clock);
    else
        c_[CoilCtl::Live1].Text = clockTime(clock);
}

} // namespace selvan
