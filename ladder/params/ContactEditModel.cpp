/*
 * Holds the contact dialog's state as a set of DialogControl entries and checks the number on OK.
 * FillKind rebuilds the entries for the current tab, both at construction and after SelectTab.
 * Typed text is only stored at first; Ok turns it into number_ through ReadNumber, so Result is
 * meant to be read after Ok has returned true.
 */
#include "ladder/params/ContactEditModel.h"

#include "ladder/editor/ElementPresets.h"
#include "ladder/params/CoilKinds.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {
// A kind has a number exactly when its largest operand number is above 0; the list, the OK check
// and the result all follow this test.
bool hasNumber(char letter) { return operandMaxNumber(letter) > 0; }

std::string caption(char letter, bool comparators)
{
    if (letter == ' ') return "' '";
    // The quotes make the caption three characters long, which ContactEdit uses to find the letter
    // inside.
    if (letter == '-') return comparators ? "'-'" : "-";
    return std::string(1, letter);
}
} // namespace

ContactEditModel::ContactEditModel(int modelCode, int tab, int number, bool normallyClosed,
                                   platform::MessageSink& messages)
    : messages_(messages), letters_(ContactTabLetters(modelCode)), normallyClosed_(normallyClosed)
{
    const bool comparators = ModelHasComparators(modelCode);
    for (const char l : letters_) captions_.push_back(caption(l, comparators));
    tab_ = (tab >= 0 && tab < static_cast<int>(letters_.size())) ? tab : 0;
    number_ = (number >= 0 && number <= 15) ? number : 0;
    auto& tabs = controls_[ContactCtl::Tabs];
    tabs.Visible = tabs.Enabled = true;
    tabs.Items = captions_;
    tabs.Selection = tab_;
    FillKind(false);
}

// Starts from an emptied number list, so nothing of the previous kind is left. With tabChanged
// false the number given to the constructor is kept; after a tab change the number starts at 1.
void ContactEditModel::FillKind(bool tabChanged)
{
    bool radiosEnabled = true;
    bool listEnabled = true;
    auto& open = controls_[ContactCtl::NormallyOpen];
    auto& closed = controls_[ContactCtl::NormallyClosed];
    open.Visible = closed.Visible = true;
    open.Checked = !normallyClosed_;
    closed.Checked = normallyClosed_;

    auto& list = controls_[ContactCtl::Number];
    list.Visible = true;
    list.Text.clear();
    list.Items.clear();
    list.Selection = -1;
    list.MaxLength = 2;
    auto& shownLetter = controls_[ContactCtl::Letter];
    auto& hint = controls_[ContactCtl::NumberHint];
    shownLetter.Visible = hint.Visible = true;
    hint.Text.clear();

    letter_ = letters_[static_cast<std::size_t>(tab_)];
    shownLetter.Text = std::string(1, letter_);
    if (tabChanged) number_ = 1;

    if (hasNumber(letter_)) {
        maximum_ = operandMaxNumber(letter_);
        list.Items = NumberListItems(maximum_);
        hint.Text = NumberListHint(maximum_);
    } else {
        number_ = 0;
        maximum_ = 0;
        listEnabled = false;
        // Among the kinds without a number, D alone keeps the open/closed choice.
        if (letter_ != 'D') radiosEnabled = false;
    }
    if (number_ != 0) {
        // A number above the kind's maximum is still shown as text, but without a selected entry.
        // With maximum 8, a 9 appears in the field and Ok refuses it until it is changed.
        if (number_ <= maximum_) list.Selection = number_ - 1;
        list.Text = std::string(1, numberCharacter(number_));
    }
    open.Enabled = closed.Enabled = radiosEnabled;
    list.Enabled = listEnabled;
}

void ContactEditModel::SelectTab(int tab)
{
    if (tab < 0 || tab >= static_cast<int>(letters_.size())) return;
    tab_ = tab;
    controls_[ContactCtl::Tabs].Selection = tab;
    FillKind(true);
}

void ContactEditModel::SelectNumber(int index)
{
    auto& list = controls_[ContactCtl::Number];
    if (index < 0 || index >= static_cast<int>(list.Items.size())) return;
    number_ = index + 1;
    list.Selection = index;
    list.Text = list.Items[static_cast<std::size_t>(index)];
}

void ContactEditModel::SetNumberText(const std::string& text) { controls_[ContactCtl::Number].Text = text; }

void ContactEditModel::SetNormallyClosed(bool closed)
{
    normallyClosed_ = closed;
    controls_[ContactCtl::NormallyOpen].Checked = !closed;
    controls_[ContactCtl::NormallyClosed].Checked = closed;
}

bool ContactEditModel::ReadNumber()
{
    const std::string& text = controls_.at(ContactCtl::Number).Text;
    if (text.empty()) return false;
    // The first character alone counts and is read as a hexadecimal digit: A gives 10, and 3x
    // gives 3. On failure number_ keeps its earlier value.
    const auto v = hexDigitValue(static_cast<unsigned char>(text[0]));
    if (!v || *v < 1 || *v > maximum_) return false;
    number_ = *v;
    return true;
}

bool ContactEditModel::Ok()
{
    // Kinds without a number pass without a check, since their field is disabled and empty.
    if (hasNumber(letter_) && !ReadNumber()) {
        messages_.show(ParamText::Notice(ParamText::ContactNumberInvalid));
        return false;
    }
    return true;
}

ContactChoice ContactEditModel::Result() const
{
    return ContactChoice{letter_, hasNumber(letter_) ? number_ : 0, normallyClosed_};
}

} // namespace selvan
