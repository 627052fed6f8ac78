// The PWM, data-link and text-display pages of the coil dialog.
#include "ladder/params/CoilEditModel.h"

#include "ladder/params/LinkLists.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/params/ValueText.h"
#include "ladder/program/BlockRecords.h"

#include <algorithm>

namespace selvan {

namespace {
// SettingsTable entries of the running PWM (the scan computes them).
constexpr int PwmPhaseSetting = 176;
constexpr int PwmElapsedSetting = 177;
constexpr int PwmPatternSetting = 178;

struct SelectorControls {
    int List;
    int Number;
};
// Selectors 1, 2, 3.
constexpr SelectorControls Selectors[PwmSelectorCount] = {
    {CoilCtl::Selector1Kind, CoilCtl::Selector1Number},
    {CoilCtl::Selector2Kind, CoilCtl::Selector2Number},
    {CoilCtl::Selector3Kind, CoilCtl::Selector3Number},
};
} // namespace

// ---- PWM -------------------------------------------------------------------------------------

void CoilEditModel::FillPwmPage()
{
    // Editing works on this copy. The tables keep their old parameters until WritePwm puts the
    // whole copy back.
    pwmCopy_ = tables_.PwmParams;
    // setting1_ is the zero-based list index, while the record counts steps from 1: step 3 is held
    // as 2. Hence the + 1 wherever a step is decoded or encoded.
    setting1_ = DecodePwmShownStep(pwmCopy_, repaired_) - 1;
    auto& steps = c_[CoilCtl::Setting1];
    steps.Visible = steps.Enabled = true;
    steps.Items.clear();
    for (int k = 1; k <= PwmStepCount; ++k) steps.Items.push_back(std::to_string(k));
    steps.Selection = setting1_;
    ShowLabel(CoilCtl::Setting1Label, Str(ParamText::StepLabel));
    ShowLabel(CoilCtl::Label126, Str(ParamText::RunningStepLabel));
    ShowLabel(CoilCtl::Row1Name, Str(ParamText::PeriodName));
    ShowLabel(CoilCtl::Row2Name, Str(ParamText::PulseWidthName));
    for (const int id : {CoilCtl::Unit1, CoilCtl::Unit2, CoilCtl::Unit3, CoilCtl::Unit4}) ShowLabel(id, "ms");
    ShowLabel(CoilCtl::LiveLabel, Str(ParamText::LiveLabel));
    for (const int id : {CoilCtl::Value1, CoilCtl::Value2}) {
        auto& edit = c_[id];
        edit.Visible = edit.Enabled = true;
        edit.MaxLength = 5;
        edit.Picture = FiveDigitPicture;
    }
    ShowPwmStep();
    ShowLabel(CoilCtl::Live1, {});
    ShowLabel(CoilCtl::Live2, {});
    ShowLabel(CoilCtl::Live3, {});
    // Has to follow the three ShowLabel calls, whose empty texts would otherwise replace the live
    // values.
    TickPwm();
    ShowLabel(CoilCtl::SelectorGroup, Str(ParamText::SelectorsGroup));
    for (int k = 1; k <= PwmSelectorCount; ++k) {
        const auto& s = Selectors[k - 1];
        FillOperand(s.List, s.Number, DecodePwmSelector(pwmCopy_, k, repaired_));
    }
}

// Overwrites both value texts from pwmCopy_, so typed values must have been encoded into the copy
// before setting1_ moves on.
void CoilEditModel::ShowPwmStep()
{
    const PwmStep step = DecodePwmStep(pwmCopy_, setting1_ + 1, repaired_);
    c_[CoilCtl::Value1].Text = FormatFiveDigits(step.Period);
    c_[CoilCtl::Value2].Text = FormatFiveDigits(step.PulseWidth);
}

// Rewrites both texts in five-digit form even when it then refuses them. The period must lie in 1
// to PwmMaxTime, while a pulse width of 0 is accepted. On a refusal `step` stays untouched and the
// offending field is named to Refuse.
bool CoilEditModel::ReadPwmValues(PwmStep& step)
{
    const int period = ReadDigits(c_.at(CoilCtl::Value1).Text, 99999);
    const int width = ReadDigits(c_.at(CoilCtl::Value2).Text, 99999);
    c_[CoilCtl::Value1].Text = FormatFiveDigits(period);
    c_[CoilCtl::Value2].Text = FormatFiveDigits(width);
    if (period < 1 || period > PwmMaxTime) {
        Refuse(ParamText::PeriodInvalid, CoilCtl::Value1);
        return false;
    }
    if (width > PwmMaxTime) {
        Refuse(ParamText::PulseWidthInvalid, CoilCtl::Value2);
        return false;
    }
    step = PwmStep{period, width};
    return true;
}

// Saves the step being left before loading the chosen one, so setting1_ may change only after the
// encoding. With step 2 shown and index 4 chosen, the texts go into step 2 of the copy, setting1_
// becomes 4 and step 5 is shown. If the values are refused, the model stays on step 2.
void CoilEditModel::EvPwmStepChanged(int index)
{
    PwmStep step;
    if (!ReadPwmValues(step)) {
        c_[CoilCtl::Setting1].Selection = setting1_;  // the list returns to the step shown
        return;
    }
    MutablePwmView{pwmCopy_}.setShownStep(static_cast<std::uint8_t>(setting1_ + 1));
    EncodePwmStep(pwmCopy_, setting1_ + 1, step);
    setting1_ = index;
    c_[CoilCtl::Setting1].Selection = index;
    ShowPwmStep();
}

void CoilEditModel::EvSelectorChanged(int listId, int numberId, int index)
{
    EvOperandChanged(listId, numberId, index);
}

// The step on screen reaches the copy only here, because EvPwmStepChanged saves just the steps the
// user leaves. The tables are assigned last, so a refused value leaves them unchanged.
void CoilEditModel::WritePwm()
{
    PwmStep step;
    if (!ReadPwmValues(step)) return;                 // checked by Ok before
    MutablePwmView{pwmCopy_}.setShownStep(static_cast<std::uint8_t>(setting1_ + 1));
    EncodePwmStep(pwmCopy_, setting1_ + 1, step);
    for (int k = 1; k <= PwmSelectorCount; ++k) {
        const auto& s = Selectors[k - 1];
        EncodePwmSelector(pwmCopy_, k, ReadOperand(s.List, s.Number));
    }
    tables_.PwmParams = pwmCopy_;
}

// Touches only the texts of the live controls, never the edited values, so it can run while the
// user types. The step number is clamped to two digits: 120 would show as 99.
void CoilEditModel::TickPwm()
{
    c_[CoilCtl::Live1].Text = FormatFiveDigits(tables_.setting(PwmElapsedSetting));
    c_[CoilCtl::Live2].Text = FormatFiveDigits(tables_.setting(PwmPhaseSetting));
    c_[CoilCtl::Live3].Text = std::to_string(std::clamp(tables_.setting(PwmPatternSetting), 0, 99));
}

// ---- data link -------------------------------------------------------------------------------

void CoilEditModel::FillLinkPage()
{
    // A number outside the range is read as index 0, so the page can still be filled.
    const int n = NumberInRange() ? number_ : 0;
    link_ = DecodeLinkRecord(RecordOrDefault(BlockKind::L, n), repaired_);
    // Must be set before FillLinkLists, which decides by mode_ what the From and To lists contain.
    mode_ = link_.Mode;
    ShowLabel(CoilCtl::Setting1Label, Str(ParamText::FirstPointLabel));
    ShowLabel(CoilCtl::Unit2, Str(ParamText::LinkCountLabel));
    ShowLabel(CoilCtl::Operand1Label, Str(ParamText::LinkFromLabel));
    ShowLabel(CoilCtl::Operand2Label, Str(ParamText::LinkToLabel));
    FillLinkLists();
}

// The first-point, count, From and To lists of the page's choices.
void CoilEditModel::FillLinkLists()
{
    // The lists show the letters in the order of LinkPointLetters, so this position is also the
    // index that EvLinkListChanged turns back into a letter.
    const auto letterIndex = static_cast<int>(LinkPointLetters.find(link_.Letter));
    auto& first = c_[CoilCtl::Setting1];
    first.Visible = first.Enabled = true;
    // The first-point choices depend on the count and the count choices on the first point, so
    // both lists are rebuilt after a change to either. Points and counts start at 1 and selections
    // at 0: first point 5 selects index 4.
    first.Items = LinkFirstPointItems(link_.Letter, link_.Count);
    first.Selection = link_.FirstPoint - 1;
    auto& count = c_[CoilCtl::LinkCount];
    count.Visible = count.Enabled = true;
    count.Items = LinkCountItems(link_.Letter, link_.FirstPoint);
    count.Selection = link_.Count - 1;

    const auto points = LinkPointListItems(link_.Letter, link_.FirstPoint, link_.Count);
    const auto words = LinkWordListItems(link_.Count);
    auto& from = c_[CoilCtl::LinkFrom];
    auto& to = c_[CoilCtl::LinkTo];
    from.Visible = from.Enabled = to.Visible = true;
    if (mode_ == 1) {
        from.Items = points;
        from.Selection = letterIndex;
        to.Items = words;
        to.Selection = StationWordGroup(tables_.StationId);   // this station's words, fixed
        to.Enabled = false;
    } else {
        from.Items = words;
        from.Selection = link_.WordGroup;
        to.Items = points;
        to.Selection = letterIndex;
        to.Enabled = true;
    }
}

// The same list means different things by mode: in mode 1 From picks the point letter, in mode 2
// it picks the word group and To picks the letter. A new letter restarts at point 1 but keeps the
// count. In mode 1 a choice in To is ignored, since that list is fixed by the station.
void CoilEditModel::EvLinkListChanged(int id, int index)
{
    const bool letterList = (id == CoilCtl::LinkFrom && mode_ == 1) || (id == CoilCtl::LinkTo && mode_ == 2);
    if (id == CoilCtl::LinkCount) {
        link_.Count = index + 1;
    } else if (letterList) {
        if (index >= static_cast<int>(LinkPointLetters.size())) return;
        link_.Letter = LinkPointLetters[static_cast<std::size_t>(index)];
        link_.FirstPoint = 1;
    } else if (id == CoilCtl::LinkFrom) {
        link_.WordGroup = index;
    } else {
        return;
    }
    FillLinkLists();
}

void CoilEditModel::EvLinkFirstPointChanged(int index)
{
    link_.FirstPoint = index + 1;
    FillLinkLists();
}

// mode_ already holds the new mode here. oldMode only tells a real change to 2 from choosing 2
// again, which keeps the word group.
void CoilEditModel::EvLinkModeChanged(int oldMode)
{
    // 1 to 2: the point letter moves to the To list and the words start at W01; 2 to 1:
    // the To letter becomes the From letter.
    if (mode_ == 2 && oldMode != 2) link_.WordGroup = 0;
    link_.Mode = mode_;
    FillLinkLists();
}

void CoilEditModel::WriteLink()
{
    LinkParams p = link_;
    p.Mode = mode_;
    // The fixed To selection of mode 1 is not stored in link_, so the station's word group is put
    // into the written copy here.
    if (mode_ == 1) p.WordGroup = StationWordGroup(tables_.StationId);
    EncodeLinkRecord(p, tables_.block(BlockKind::L, number_));
}

// ---- text display ----------------------------------------------------------------------------

void CoilEditModel::FillTextDisplayPage()
{
    const int n = NumberInRange() ? number_ : 0;
    mode_ = DecodeTextDisplayMode(RecordOrDefault(BlockKind::H, n), repaired_);
}

// Uses number_ directly, without the fallback to 0 of FillTextDisplayPage, so it must be in range
// by now.
void CoilEditModel::WriteTextDisplay() { EncodeTextDisplayMode(mode_, tables_.block(BlockKind::H, number_)); }

} // namespace selvan
