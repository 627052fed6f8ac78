// The coil dialog as a whole: tabs, number and mode lists, coil functions, the
// read-only rules, the dispatch of the user's actions and the OK path.
#include "ladder/params/CoilEditModel.h"

#include "ladder/editor/ElementPresets.h"
#include "ladder/params/CoilKinds.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Operands.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

namespace {
// The blank kind gets a three-character caption, a space in quotes, because a bare space would
// leave the tab looking empty. CoilOutEdit tells the blank tab by that length of 3, so the two
// must change together.
std::string tabCaption(char letter) { return letter == ' ' ? "' '" : std::string(1, letter); }

// The function a kind can have: the given one when offered, else 1 (0 for no coil).
int soundFunction(char kind, int function)
{
    // The blank kind has to be caught first: no function is offered for it, so the next line would
    // turn its 0 into 1.
    if (kind == ' ') return 0;
    return CoilFunctionOffered(kind, function) ? function : 1;
}

// These are the kinds that Tick() handles. A kind added to one and not to the other either runs
// the timer for nothing or never refreshes.
bool hasLiveValues(char kind) { return std::string_view("TCRGP").find(kind) != std::string_view::npos; }

// Entry f - 1 is the radio button of coil function f; Click() searches the table the other way
// round, so 118 gives function 3.
constexpr int FunctionRadios[4] = {CoilCtl::FunctionPlain, CoilCtl::FunctionSet, CoilCtl::FunctionReset,
                                   CoilCtl::FunctionPulse};
} // namespace

CoilEditModel::CoilEditModel(CoilEditContext context, int tab, int number, int function, bool editExisting)
    : tables_(context.Tables), run_(context.Run), strings_(context.Strings), messages_(context.Messages)
{
    letters_ = CoilTabLetters(tables_.ModelCode());
    for (const char l : letters_) captions_.push_back(tabCaption(l));
    // captions_ and letters_ share one index, the tab number, so kind_ can be taken from letters_
    // by position.
    tab_ = (tab >= 0 && tab < static_cast<int>(letters_.size())) ? tab : 0;
    readOnly_ = tables_.Mode.RunState || tables_.Mode.MonitorMode;
    monitoring_ = tables_.Mode.MonitorMode;
    tabsEnabled_ = !readOnly_;

    kind_ = letters_[static_cast<std::size_t>(tab_)];
    // The clamp goes beyond what is valid on purpose: 0 and 16 stay outside every kind's range, so
    // a bad number remains recognisable, shows no list entry and is refused on OK instead of
    // quietly becoming a neighbouring block.
    number_ = kind_ == ' ' ? 0 : std::clamp(number, 0, 16);
    function_ = soundFunction(kind_, function);
    // Taken after number_ and function_ are settled, so that CheckSingleUse() passes on the
    // identity the dialog opened with. For a new coil it stays empty.
    if (editExisting) initial_ = CoilIdentity{kind_, number_, function_};

    RebuildPage();
    // Decided once only. That is enough because a read-only dialog refuses tab changes, so kind_
    // cannot change while the timer runs.
    timerRunning_ = readOnly_ && hasLiveValues(kind_);
}

std::string CoilEditModel::Str(int id) const { return strings_.text(id); }

BlockRecord CoilEditModel::RecordOrDefault(BlockKind kind, int n) const
{
    // Data links have 8 records, matching CoilMaxNumber('L'), so the limit must be chosen by kind
    // before tables_.block() is called. A number outside it gets the default record of block 1.
    const int records = kind == BlockKind::L ? 8 : BlockRecordsPerKind;
    if (n >= 1 && n <= records) return tables_.block(kind, n);
    return DefaultBlockRecord(kind, 1);
}

void CoilEditModel::Refuse(int textId, int focus, std::vector<std::string> args)
{
    // The request stays set until the window takes it or the next user action clears it.
    focus_ = focus;
    messages_.show(ParamText::Notice(textId, std::move(args)));
}

// ---- page building ---------------------------------------------------------------------

void CoilEditModel::RebuildPage()
{
    // Everything derived from the previous kind or number is reset before the new page is filled,
    // so a mode, reference or pairing of the old block cannot leak into the new one.
    c_.Clear();
    repaired_ = false;
    paired_ = false;
    mode_ = 0;
    ref1_ = ref2_ = gateRef_ = 0;
    maxNumber_ = CoilMaxNumber(kind_);

    ShowLabel(CoilCtl::KindLetter, std::string(1, kind_));
    if (kind_ == ' ') {
        c_[CoilCtl::KindLetter].Visible = false;
        return;
    }
    switch (kind_) {
    case 'T': FillTimerPage(); break;
    case 'C': FillCounterPage(); break;
    case 'G': FillComparatorPage(); break;
    case 'R': FillClockPage(); break;
    case 'H': FillTextDisplayPage(); break;
    case 'P': FillPwmPage(); break;
    case 'L': FillLinkPage(); break;
    default: break;                       // Q, Y, M: the number and the function only
    }
    // The order matters: FillModeList() reads mode_ and paired_, so it follows the page fill, and
    // ApplyReadOnly() comes last because it only takes away what the earlier steps enabled.
    FillModeList();
    FillNumberList();
    ShowFunctions();
    ApplyReadOnly();
}

void CoilEditModel::FillNumberList()
{
    auto& list = c_[CoilCtl::Number];
    list.Visible = list.Enabled = true;
    list.Items = NumberListItems(maxNumber_);
    list.MaxLength = 2;
    // Selection and text can differ. Output Q with number 12 has no entry among its 8, so the
    // selection is -1, yet the text still shows "C"; number 16 shows an empty text.
    list.Selection = NumberInRange() ? number_ - 1 : -1;
    list.Text = (number_ >= 1 && number_ <= 15) ? std::string(1, numberCharacter(number_)) : std::string();
    ShowLabel(CoilCtl::NumberHint, NumberListHint(maxNumber_));
}

void CoilEditModel::FillModeList()
{
    const int count = CoilModeCount(kind_, paired_);
    auto& text = c_[CoilCtl::ModeText];
    text.Visible = text.Enabled = true;
    text.Text = Str(CoilModeDescription(kind_, mode_));
    // Kinds without modes keep the description, which then is the "no modes" text, but get neither
    // list nor hint.
    if (count == 0) return;
    auto& list = c_[CoilCtl::Mode];
    list.Visible = true;
    // A paired timer is fixed to its mode; the user leaves it through the function buttons. The
    // list then has 7 entries.
    list.Enabled = !paired_;
    list.Items.clear();
    for (int m = 1; m <= count; ++m) list.Items.push_back(std::to_string(m));
    // The clamp touches the selection only. A mode_ of 0 shows the first entry while mode_ itself
    // stays 0.
    list.Selection = std::clamp(mode_, 1, count) - 1;
    ShowLabel(CoilCtl::ModeHint, CoilModeHint(kind_));
}

void CoilEditModel::ShowFunctions()
{
    for (int f = 1; f <= 4; ++f) {
        auto& radio = c_[FunctionRadios[f - 1]];
        radio.Visible = true;
        radio.Enabled = CoilFunctionOffered(kind_, f);
        radio.Checked = function_ == f;
    }
}

void CoilEditModel::ApplyReadOnly()
{
    // This method only disables, so it has to run again after any step that may have enabled a
    // control; Select() and Click() end with it for that reason.
    if (!readOnly_) return;
    for (int f = 1; f <= 4; ++f)
        if (f != function_) c_[FunctionRadios[f - 1]].Enabled = false;
    // The coil itself (kind, number, function, mode and operands) cannot change.
    for (const int id : {CoilCtl::Number, CoilCtl::Mode, CoilCtl::Setting1, CoilCtl::Setting2, CoilCtl::Operand1Kind,
                         CoilCtl::Operand2Kind, CoilCtl::Operand1Number, CoilCtl::Operand2Number,
                         CoilCtl::Selector1Kind, CoilCtl::Selector1Number, CoilCtl::Selector2Kind,
                         CoilCtl::Selector2Number, CoilCtl::Selector3Kind, CoilCtl::Selector3Number,
                         CoilCtl::LinkCount, CoilCtl::LinkFrom, CoilCtl::LinkTo})
        c_[id].Enabled = false;
    // With a program running but not monitored, the value, time, date and reference fields keep
    // their state and can still be edited.
    if (!monitoring_) return;
    // While the relay is monitored nothing can be changed.
    for (const int id : {CoilCtl::Value1, CoilCtl::Value2, CoilCtl::Field1, CoilCtl::Field2, CoilCtl::Field3,
                         CoilCtl::Field4, CoilCtl::FirstYear, CoilCtl::LastYear, CoilCtl::GateRef, CoilCtl::Ref1,
                         CoilCtl::Ref2})
        c_[id].Enabled = false;
}

// ---- the user's actions ------------------------------------------------------------------

void CoilEditModel::SelectTab(int tab)
{
    // The index is checked before letters_ is read, and a read-only dialog ignores the call
    // altogether.
    if (!tabsEnabled_ || tab < 0 || tab >= static_cast<int>(letters_.size())) return;
    focus_ = 0;
    tab_ = tab;
    kind_ = letters_[static_cast<std::size_t>(tab)];
    number_ = kind_ == ' ' ? 0 : 1;
    function_ = kind_ == ' ' ? 0 : 1;
    // A timer opens paired when T1 is (its record in mode 7).
    if (kind_ == 'T' && TimerView{tables_.block(BlockKind::T, 1)}.mode() == 7) function_ = 4;
    RebuildPage();
}

void CoilEditModel::Select(int id, int index)
{
    focus_ = 0;
    const auto& list = c_.at(id);
    // An event from a hidden or disabled list, or with an index of -1 for "nothing chosen", must
    // not reach the handlers, which take the index as valid.
    if (!list.Visible || !list.Enabled || index < 0 || index >= static_cast<int>(list.Items.size())) return;
    switch (id) {
    case CoilCtl::Number: EvNumberChanged(index); break;
    case CoilCtl::Mode: EvModeChanged(index); break;
    case CoilCtl::Setting1:
        // The same control serves a different purpose on each page, so the kind picks the handler.
        // A kind not named here ignores the choice.
        if (kind_ == 'T') EvTimerBaseChanged(1, index);
        else if (kind_ == 'G') EvCompareOperandChanged(1, index);
        else if (kind_ == 'R') EvWeekdayChanged(1, index);
        else if (kind_ == 'P') EvPwmStepChanged(index);
        else if (kind_ == 'L') EvLinkFirstPointChanged(index);
        break;
    case CoilCtl::Setting2:
        if (kind_ == 'T') EvTimerBaseChanged(2, index);
        else if (kind_ == 'G') EvCompareOperandChanged(2, index);
        else if (kind_ == 'R') EvWeekdayChanged(2, index);
        break;
    case CoilCtl::Operand1Kind: EvOperandChanged(CoilCtl::Operand1Kind, CoilCtl::Operand1Number, index); break;
    case CoilCtl::Operand2Kind: EvOperandChanged(CoilCtl::Operand2Kind, CoilCtl::Operand2Number, index); break;
    case CoilCtl::Selector1Kind: EvSelectorChanged(CoilCtl::Selector1Kind, CoilCtl::Selector1Number, index); break;
    case CoilCtl::Selector2Kind: EvSelectorChanged(CoilCtl::Selector2Kind, CoilCtl::Selector2Number, index); break;
    case CoilCtl::Selector3Kind: EvSelectorChanged(CoilCtl::Selector3Kind, CoilCtl::Selector3Number, index); break;
    case CoilCtl::LinkCount:
    case CoilCtl::LinkFrom:
    case CoilCtl::LinkTo: EvLinkListChanged(id, index); break;
    case CoilCtl::GateRef: EvReferenceChanged(GateSlot, index); break;
    case CoilCtl::Ref1: EvReferenceChanged(Slot1, index); break;
    case CoilCtl::Ref2: EvReferenceChanged(Slot2, index); break;
    default: return;
    }
    ApplyReadOnly();
}

void CoilEditModel::Click(int id)
{
    focus_ = 0;
    // An identifier matches at most one function, so EvFunction() runs once at most, although it
    // may rebuild the page in the middle of the loop.
    for (int f = 1; f <= 4; ++f)
        if (FunctionRadios[f - 1] == id && c_.at(id).Visible && c_.at(id).Enabled) EvFunction(f);
    ApplyReadOnly();
}

void CoilEditModel::SetText(int id, const std::string& text)
{
    auto& control = c_[id];
    // Only the text is stored. A typed number does not move number_ or the page until
    // CheckNumber() reads it on OK.
    control.Text = text;
}

void CoilEditModel::EvNumberChanged(int index)
{
    // List entry 0 is block 1. Choosing from the list rebuilds the page for that block, whereas a
    // number that was merely typed keeps the page as it is.
    number_ = index + 1;
    RebuildPage();
}

void CoilEditModel::EvFunction(int function)
{
    const int old = function_;
    function_ = function;
    // 116 and 119 switch a timer between single and paired.
    if (kind_ == 'T' && old != function) {
        // The single and the paired timer have different pages and mode lists. Clicking the button
        // already chosen skips this, so the page is not rebuilt for nothing.
        RebuildPage();
        return;
    }
    ShowFunctions();
}

void CoilEditModel::EvModeChanged(int index)
{
    const int old = mode_;
    // mode_ changes before the dispatch: the handlers find the new mode in the member and get the
    // old one as argument where they need both.
    mode_ = index + 1;
    c_[CoilCtl::ModeText].Text = Str(CoilModeDescription(kind_, mode_));
    c_[CoilCtl::Mode].Selection = index;
    switch (kind_) {
    case 'T': EvTimerModeChanged(old); break;
    case 'C': ShowCounterMode(old); break;
    case 'G': RereadCompareValue(); break;
    case 'R': EvClockModeChanged(old); break;
    case 'L': EvLinkModeChanged(old); break;
    default: break;
    }
}

// ---- OK ------------------------------------------------------------------------------------

bool CoilEditModel::CheckNumber()
{
    const std::string& text = c_.at(CoilCtl::Number).Text;
    // The number is one hexadecimal digit, so "C" means 12, which passes for Y and is refused for
    // Q. The cast keeps characters above 127 from turning negative.
    const auto v = text.empty() ? std::nullopt : hexDigitValue(static_cast<unsigned char>(text[0]));
    if (!v || *v < 1 || *v > maxNumber_) {
        Refuse(ParamText::CoilNumberInvalid, CoilCtl::Number);
        return false;
    }
    if (*v != number_) {
        // A number typed without choosing it from the list: the page shown is written
        // into that block.
        number_ = *v;
        // A pair takes timers n and n + 1. Timer 15 has no successor, so it falls back to the
        // single function.
        if (kind_ == 'T' && function_ == 4 && number_ >= 15) function_ = 1;
    }
    return true;
}

bool CoilEditModel::CheckSingleUse()
{
    // Must follow CheckNumber(), which may have changed number_ and function_.
    const auto used = FindBlockUsedTwice(tables_, CoilIdentity{kind_, number_, function_}, initial_);
    if (!used) return true;
    char prefix[8];
    // Written in hexadecimal to match the number list: block 10 reads as "A".
    std::snprintf(prefix, sizeof prefix, "%X", used->Number);
    focus_ = 0;
    messages_.show(ParamText::Notice(ParamText::UsedMoreThanOnceFormat,
                                     {std::string(1, used->Kind), prefix, Str(ParamText::UsedMoreThanOnce)}));
    return false;
}

bool CoilEditModel::Ok()
{
    focus_ = 0;
    // All checks come before WriteRecord(), so a refusal at any point leaves the program tables as
    // they were.
    if (kind_ == 'R' && !CheckClockFields()) return false;
    if (kind_ != ' ' && !CheckNumber()) return false;
    if (kind_ == 'P') {
        // The step read here is dropped; what counts is whether the values are accepted.
        PwmStep step;
        if (!ReadPwmValues(step)) return false;
    }
    if (!CheckSingleUse()) return false;
    WriteRecord();
    timerRunning_ = false;
    return true;
}

void CoilEditModel::WriteRecord()
{
    // Relies on number_ as settled by CheckNumber(), so it must not be called ahead of it.
    switch (kind_) {
    case 'T': WriteTimer(); break;
    case 'C': WriteCounter(); break;
    case 'G': WriteComparator(); break;
    case 'R': WriteClock(); break;
    case 'H': WriteTextDisplay(); break;
    case 'P': WritePwm(); break;
    case 'L': WriteLink(); break;
    default: break;                       // Q, Y, M and no coil write no record
    }
}

CoilChoice CoilEditModel::Result() const
{
    // Meant to be read after Ok(), since a typed number reaches number_ only there.
    if (kind_ == ' ') return CoilChoice{' ', 0, 0};
    return CoilChoice{kind_, number_, function_};
}

void CoilEditModel::Tick()
{
    if (!timerRunning_) return;
    switch (kind_) {
    case 'T': TickTimer(); break;
    case 'C': TickCounter(); break;
    case 'G': TickComparator(); break;
    case 'R': TickClock(); break;
    case 'P': TickPwm(); break;
    default: break;
    }
}

} // namespace selvan
