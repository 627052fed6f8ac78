/*
 * Builds the modal Qt windows in which the parameters of one diagram block are edited, and runs
 * them. OpenBlockDialog passes a runner to EditBlockParameters; the runner constructs the dialog
 * on a data struct held by reference and reports whether it ended with OK. A constructor fills the
 * controls from that struct, handlers follow changes while the window is open, and accept() reads
 * the controls back, refusing bad input by showing a message and staying open. Constructors call
 * FinishLayout before their first handler call and connect signals after the initial values are
 * set.
 */
#include "diagram/dialogs/BlockDialogs.h"

#include "diagram/dialogs/CMaskEdit.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/ItemType.h"
#include "platform/LineEditRule.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace dorvik {

namespace {

// Field captions (the dialogs' own texts).
enum Caption : int {
    // The numbers are keys into the string table. AddRow takes 0 as "no caption", so no entry here
    // may have that value.
    CapLabel = 40120,
    CapComment = 40121,
    CapVoltage = 40122,
    CapFrequency = 40123,
    CapMode = 40124,
    CapTimeBase1 = 40125,
    CapTimeBase2 = 40126,
    CapPreset1 = 40127,
    CapPreset2 = 40128,
    CapCurrent1 = 40129,
    CapCurrent2 = 40130,
    CapPreset = 40131,
    CapGateTime = 40132,
    CapUpper = 40133,
    CapLower = 40134,
    CapCount = 40135,
    CapReference = 40136,
    CapParameter = 40137,
    CapDisplay = 40138,
    CapShown = 40139,
    CapHidden = 40140,
    CapOperands = 40141,
    CapGroup = 40142,
    CapOwnGroup = 40143,
    CapChosenGroup = 40144,
    CapFirstOperand = 40145,
    CapLinkCount = 40146,
    CapSteps = 40147,
    CapOutputsQ = 40148,
    CapOutputsY = 40149,
    CapFrom = 40150,
    CapTo = 40151,
    CapNow = 40152,
    CapSetting = 40153,
    CapWidth = 40154,
    CapPeriod = 40155,
    CapDescription = 40158,
    CapOn = 40160,
    CapOff = 40161,
};

// Short conversions used throughout: std::string to QString, QString to std::string (both as
// UTF-8), and a control number to the decimal text that serves as its object name.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
QString id(int n) { return QString::number(n); }

QString floatText(double v)
{
    // Six decimals are printed, so 2.5 reads "2.500000".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return QString::fromLatin1(buf);
}

// The caption of each operand dialog and which controls carry its comment and value.
struct OperandForm {
    // Compared with the type in the dialog's data to pick the row.
    int type;
    int title;
    // Control numbers are not unique across rows: 1007 names the value field for type 3 but the
    // comment for types 4 and 9.
    int commentId;
    int valueId; // 0: no value
};
// The first row also serves as the fallback for a type that is not listed, so its place in the
// array matters.
constexpr std::array<OperandForm, 8> OperandForms = {{
    {2, 61561, 1004, 0},
    {3, 61562, 1093, 1007},
    {4, 62144, 1007, 1003},
    {5, 61563, 1093, 0},
    {6, 61514, 1093, 0},
    {7, 61515, 1093, 0},
    {8, 61525, 1093, 0},
    {9, 61571, 1007, 0},
}};

} // namespace

// ----- base -----

BlockDialogBase::BlockDialogBase(const platform::StringTable& strings, platform::MessageSink& messages,
                                 QWidget* parent)
    : QDialog(parent), strings_(strings), messages_(messages), form_(new QFormLayout)
{
}

// Looks a caption, title or description up by its number in the string table.
QString BlockDialogBase::Text(int number) const { return q(strings_.text(number)); }

// Like the other Add functions, this makes the control a child of the dialog, which then deletes
// it, names it after its control number and appends it as the next form row. The order of the
// calls is therefore the order on screen.
QComboBox* BlockDialogBase::AddCombo(int controlId, int caption)
{
    auto* c = new QComboBox(this);
    c->setObjectName(id(controlId));
    AddRow(caption, c);
    return c;
}

CMaskEdit* BlockDialogBase::AddMaskEdit(int controlId, int caption, const QString& mask)
{
    auto* e = new CMaskEdit(mask, this);
    e->setObjectName(id(controlId));
    AddRow(caption, e);
    return e;
}

QLineEdit* BlockDialogBase::AddEdit(int controlId, int caption)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(id(controlId));
    AddRow(caption, e);
    return e;
}

QLabel* BlockDialogBase::AddText(int controlId, int caption)
{
    auto* l = new QLabel(this);
    l->setObjectName(id(controlId));
    l->setWordWrap(true);
    AddRow(caption, l);
    return l;
}

void BlockDialogBase::AddRow(int caption, QWidget* field)
{
    // With caption 0 the field takes a row of its own and has no label. labelForField then returns
    // null, which is why callers test its result.
    if (caption) form_->addRow(Text(caption), field);
    else form_->addRow(field);
}

void BlockDialogBase::AddRow(QWidget* captionWidget, QWidget* field) { form_->addRow(captionWidget, field); }

// Must follow the last AddRow call of a constructor. Until addLayout runs, form_ belongs to no
// widget, and the caption labels it created have no parent; code that shows or hides captions has
// to come after this.
void BlockDialogBase::FinishLayout()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons carry the object names "1" and "2", so they can be found by name like the other
    // controls.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    // accept is virtual, so OK reaches the derived dialog's accept(), which may refuse; Cancel
    // closes without reading the controls.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form_);
    top->addWidget(buttons);
}

// Shows the message but does not touch the dialog's state. The caller has to return without
// calling QDialog::accept, which is what keeps the window open. The args are for messages with
// placeholders, such as the limits in MsgIntegerRange.
void BlockDialogBase::Refuse(int message, std::vector<std::string> args)
{
    platform::Message m;
    m.textId = message;
    m.icon = platform::MessageIcon::Warning;
    m.beep = true;
    m.args = std::move(args);
    messages_.show(m);
}

void BlockDialogBase::FillLabels(QComboBox* combo, const LabelChoice& labels, bool enabled)
{
    for (const std::string& name : labels.names) combo->addItem(q(name));
    // Index -1 leaves an empty list without a selection; accept() hands it to Chosen, which then
    // gives back the old label.
    combo->setCurrentIndex(labels.names.empty() ? -1 : labels.selection);
    combo->setEnabled(enabled);
}

// ----- operand blocks -----

OperandBlockDialog::OperandBlockDialog(OperandDlgData& data, const platform::StringTable& strings,
                                       platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    // The row found by type decides the title, the control numbers and whether there is a value
    // field at all. label_ and comment_ exist for each type, value_ just for rows with a value id.
    const OperandForm* form = &OperandForms[0];
    for (const OperandForm& f : OperandForms)
        if (f.type == data.type) form = &f;
    setWindowTitle(Text(form->title));
    label_ = AddCombo(1002, CapLabel);
    FillLabels(label_, d_.labels, d_.labelEnabled);
    if (form->valueId) {
        // One value field serves two kinds of data: the analog input edits d_.value as a decimal
        // number, the other type with a value edits d_.frequency as a whole number.
        const bool analog = data.type == ItemType::AnalogInput;
        value_ = AddMaskEdit(form->valueId, analog ? CapVoltage : CapFrequency,
                             analog ? QStringLiteral("#.##") : QStringLiteral("####"));
        value_->SetText(analog ? floatText(d_.value) : QString::number(d_.frequency));
    }
    comment_ = AddEdit(form->commentId, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();
}

void OperandBlockDialog::accept()
{
    // value_ also acts as the flag for "this type has a value". The frequency is checked before
    // anything is stored, so a refusal leaves the data as they were.
    if (value_ && d_.type == ItemType::HsInput) {
        const int frequency = AtoI(s(value_->GetText()));
        if (const int refused = CheckHsFrequency(frequency)) {
            Refuse(refused);
            return;
        }
        d_.frequency = frequency;
    } else if (value_) {
        d_.value = AtoF(s(value_->GetText()));
    }
    d_.labels.selection = label_->currentIndex();
    // The old label is passed in as the fallback and then overwritten by the result.
    d_.label = d_.labels.Chosen(d_.label);
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- text display -----

TextDisplayBlockDialog::TextDisplayBlockDialog(HmiDlgData& data, const platform::StringTable& strings,
                                               platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    setWindowTitle(Text(61516));
    label_ = AddCombo(1002, CapLabel);
    option_ = AddCombo(1006, CapDisplay);
    // The entries stand in the order of the option values, 0 for shown and 1 for hidden, so the
    // index can be stored directly.
    option_->addItems({Text(CapShown), Text(CapHidden)});
    optionText_ = AddText(1093);
    comment_ = AddEdit(1094, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();
    // The signal is not connected yet, so the handler is called by hand on the next line to set
    // the explanatory text. It would not run by itself for the opening value.
    option_->setCurrentIndex(d_.option != 0 ? 1 : 0);
    OnOptionChanged(option_->currentIndex());
    connect(option_, &QComboBox::currentIndexChanged, this, &TextDisplayBlockDialog::OnOptionChanged);
    FillLabels(label_, d_.labels, d_.labelEnabled);
}

void TextDisplayBlockDialog::OnOptionChanged(int index)
{
    // The choice goes into the data at once, not at OK. That is why accept() does not read
    // option_, and why the data count only when the dialog was accepted.
    d_.option = index != 0 ? 1 : 0;
    optionText_->setText(Text(d_.option ? 61534 : 61533));
}

void TextDisplayBlockDialog::accept()
{
    d_.labels.selection = label_->currentIndex();
    d_.label = d_.labels.Chosen(d_.label);
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- data link -----

LinkBlockDialog::LinkBlockDialog(LinkDlgData& data, const CModelInfo& model, const platform::StringTable& strings,
                                 platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data), model_(model)
{
    setWindowTitle(Text(62139));
    kind_ = AddCombo(1006, CapOperands);
    // The positions in this list are the kind numbers LinkKindCount switches on: five names from
    // consecutive strings, then "N" as kind 5. Reordering the entries would give a kind the
    // operand count of another.
    for (int k = 0; k < 5; ++k) kind_->addItem(Text(61540 + k));
    kind_->addItem(QStringLiteral("N"));
    label_ = AddCombo(1002, CapLabel);
    own_ = new QRadioButton(Text(CapOwnGroup), this);
    own_->setObjectName(id(1011));
    chosen_ = new QRadioButton(Text(CapChosenGroup), this);
    chosen_->setObjectName(id(1016));
    auto* radios = new QWidget(this);
    // The layout makes both radio buttons children of this widget. Radio buttons with a common
    // parent exclude each other, so checking one clears the other.
    auto* rl = new QHBoxLayout(radios);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(own_);
    rl->addWidget(chosen_);
    AddRow(CapGroup, radios);
    group_ = AddCombo(1009, 0);
    // The entries run from "1-8" for g = 0 to "57-64" for g = 7; the index is the group number
    // used by OnGroupChanged.
    for (int g = 0; g < 8; ++g) group_->addItem(QStringLiteral("%1-%2").arg(g * 8 + 1).arg(g * 8 + 8));
    first_ = AddEdit(1237, CapFirstOperand);
    count_ = AddEdit(1008, CapLinkCount);
    // A first operand or a count past its limit falls back to the limit, as a step of the
    // field's own undo.
    const auto fallBack = [](const std::function<int()>& limit) {
        // The pattern lets any text through, and the function does the limiting: with a limit of
        // 16, "17" turns into "16" and "12" stays. The limit is passed as a function because it is
        // asked for at the time of the edit.
        return platform::ShapeRule(QStringLiteral(".*"), [limit](const QString&, const QString& t) {
            return AtoI(s(t)) > limit() ? QString::number(limit()) : t;
        });
    };
    // m_nLargest changes with the operand kind, so it is read through the dialog instead of being
    // copied now.
    platform::SetEditRule(first_, fallBack([this] { return d_.link.m_nLargest; }));
    platform::SetEditRule(count_, fallBack([] { return 8; }));
    comment_ = AddEdit(1093, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();

    FillLabels(label_, d_.labels, d_.labelEnabled);
    // Sets m_nLargest for the stored kind; the limit of the first operand and Check both depend on
    // it.
    d_.link.OnKindChanged(model_, d_.link.m_nKindIndex);
    if (d_.link.m_nGroupMode == 1) {
        chosen_->setChecked(true);
    } else {
        own_->setChecked(true);
        // The own group overrides a stored first bit, which returns to the start of the default
        // group. A chosen group keeps the bit it was stored with.
        d_.link.OnGroupModeChanged(0);
    }
    // Writes the adjusted model into the controls before the signals below are connected, so the
    // opening values cause no handler calls.
    Refresh();

    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int k) {
        // Ignores changes made by Refresh and the index -1 of a list without a selection.
        if (refreshing_ || k < 0) return;
        d_.link.OnKindChanged(model_, k);
    });
    // One connection covers both buttons: own_ is toggled off exactly when chosen_ is taken.
    // Refresh then enables or disables the group list and shows the group that now applies.
    connect(own_, &QRadioButton::toggled, this, [this](bool on) {
        if (refreshing_) return;
        d_.link.OnGroupModeChanged(on ? 0 : 1);
        Refresh();
    });
    connect(group_, &QComboBox::currentIndexChanged, this, [this](int g) {
        if (refreshing_ || g < 0) return;
        d_.link.OnGroupChanged(g);
    });
    // textEdited is emitted for input by the user and not for setText, so the Refresh inside
    // cannot call this handler again.
    connect(count_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (d_.link.OnCountChanged(AtoI(s(t)))) {
            Refresh();
            // The field now holds the single digit "8"; with it selected, the next key replaces
            // it.
            count_->setSelection(0, 1);
        }
    });
    connect(first_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (d_.link.OnFirstOperandChanged(AtoI(s(t)))) {
            Refresh();
            first_->selectAll();
        }
    });
}

void LinkBlockDialog::Refresh()
{
    // Holds back the kind and group handlers while the controls are written. A first bit of 20
    // lies in group 2, and the group handler would otherwise replace it with 17, the start of that
    // group.
    refreshing_ = true;
    kind_->setCurrentIndex(d_.link.m_nKindIndex);
    // The list has eight entries, so a group outside 0..7 is shown as the nearest one. The model's
    // first bit is not changed by this, and Check still judges the real value.
    group_->setCurrentIndex(std::clamp(d_.link.Group(), 0, 7));
    group_->setEnabled(d_.link.m_nGroupMode == 1);
    first_->setText(QString::number(d_.link.m_nFirstOperand));
    count_->setText(QString::number(d_.link.m_nCount));
    refreshing_ = false;
}

void LinkBlockDialog::accept()
{
    // The fields are read again so that Check works on the texts as they stand at OK, independent
    // of which edit handler ran last.
    d_.link.m_nFirstOperand = AtoI(s(first_->text()));
    d_.link.m_nCount = AtoI(s(count_->text()));
    d_.labels.selection = label_->currentIndex();
    d_.label = d_.labels.Chosen(d_.label);
    d_.comment = s(comment_->text());
    // The check comes after the values have been stored because it works on d_.link itself. After
    // a refusal the window stays open and the next OK writes them anew.
    if (const int refused = d_.link.Check()) {
        Refuse(refused);
        return;
    }
    QDialog::accept();
}

// ----- shift register -----

ShiftBlockDialog::ShiftBlockDialog(ShiftDlgData& data, const platform::StringTable& strings,
                                   platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    setWindowTitle(Text(62169));
    label_ = AddCombo(1002, CapLabel);
    FillLabels(label_, d_.labels, d_.labelEnabled);
    steps_ = AddEdit(1326, CapSteps);
    steps_->setText(QString::number(d_.steps));
    outputsQ_ = new QRadioButton(Text(CapOutputsQ), this);
    outputsQ_->setObjectName(id(1011));
    outputsY_ = new QRadioButton(Text(CapOutputsY), this);
    // Both buttons stand for the same control number, and the suffix keeps their object names
    // distinct.
    outputsY_->setObjectName(QStringLiteral("1011.1"));
    (d_.outputKind == 0 ? outputsQ_ : outputsY_)->setChecked(true);
    auto* radios = new QWidget(this);
    auto* rl = new QHBoxLayout(radios);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(outputsQ_);
    rl->addWidget(outputsY_);
    AddRow(0, radios);
    comment_ = AddEdit(1008, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();
}

void ShiftBlockDialog::accept()
{
    const QString text = steps_->text().trimmed();
    bool ok = false;
    // toInt fails on an empty text, on trailing letters and on a number too large for int, so
    // those cases get the same message as 0 or 9.
    const int steps = text.toInt(&ok);
    if (!ok || steps < ShiftStepsMin || steps > ShiftStepsMax) {
        // The two limits fill the placeholders of the message, so its text follows the constants.
        Refuse(MsgIntegerRange, {std::to_string(ShiftStepsMin), std::to_string(ShiftStepsMax)});
        return;
    }
    d_.steps = steps;
    d_.outputKind = outputsQ_->isChecked() ? 0 : 1;
    d_.labels.selection = label_->currentIndex();
    d_.label = d_.labels.Chosen(d_.label);
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- plain blocks -----

PlainBlockDialog::PlainBlockDialog(PlainDlgData& data, const platform::StringTable& strings,
                                   platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    // Two types have titles of their own, and the rest share the general one. The info text is for
    // reading; the comment is the one thing this dialog changes.
    setWindowTitle(Text(data.type == ItemType::HighInput ? 62145 : data.type == ItemType::LowInput ? 62146 : StrBlockDialogTitle));
    AddText(1106)->setText(q(d_.info));
    comment_ = AddEdit(1093, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();
}

void PlainBlockDialog::accept()
{
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- PWM -----

PwmBlockDialog::PwmBlockDialog(PwmDlgData& data, const platform::StringTable& strings,
                               platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    setWindowTitle(Text(61517));
    label_ = AddCombo(1002, CapLabel);
    FillLabels(label_, d_.labels, d_.labelEnabled);
    auto* grid = new QWidget(this);
    auto* gl = new QGridLayout(grid);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(new QLabel(Text(CapSetting), grid), 0, 0);
    gl->addWidget(new QLabel(Text(CapPeriod), grid), 0, 1);
    gl->addWidget(new QLabel(Text(CapWidth), grid), 0, 2);
    // Row 0 of the grid holds the headings, so channel k sits in row k + 1. Its period field is
    // named 1007 + k and its width field 1095 + k, which for k = 7 gives 1014 and 1102.
    for (std::size_t k = 0; k < 8; ++k) {
        const int row = static_cast<int>(k) + 1;
        gl->addWidget(new QLabel(QString::number(row), grid), row, 0);
        periods_[k] = new CMaskEdit(QStringLiteral("#####"), grid);
        periods_[k]->setObjectName(id(1007 + static_cast<int>(k)));
        periods_[k]->SetText(QString::number(d_.periods[k]));
        widths_[k] = new CMaskEdit(QStringLiteral("#####"), grid);
        widths_[k]->setObjectName(id(1095 + static_cast<int>(k)));
        widths_[k]->SetText(QString::number(d_.widths[k]));
        gl->addWidget(periods_[k], row, 1);
        gl->addWidget(widths_[k], row, 2);
    }
    AddRow(0, grid);
    comment_ = AddEdit(1093, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();
}

void PwmBlockDialog::accept()
{
    // The input goes into local arrays first. The data receive them after the eight pairs have
    // passed together, so one bad pair leaves the stored settings untouched.
    std::array<int, 8> widths{};
    std::array<int, 8> periods{};
    for (std::size_t k = 0; k < 8; ++k) {
        widths[k] = AtoI(s(widths_[k]->GetText()));
        periods[k] = AtoI(s(periods_[k]->GetText()));
    }
    if (const int refused = CheckPwm(widths, periods)) {
        Refuse(refused);
        return;
    }
    d_.widths = widths;
    d_.periods = periods;
    d_.labels.selection = label_->currentIndex();
    d_.label = d_.labels.Chosen(d_.label);
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- timer -----

TimerBlockDialog::TimerBlockDialog(TimerDlgData& data, const platform::StringTable& strings,
                                   platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    setWindowTitle(Text(61557));
    mode_ = AddCombo(1002, CapMode);
    // The list shows "1" to "7" while d_.mode counts from 0: entry "7" is mode 6.
    for (int m = 1; m <= 7; ++m) mode_->addItem(QString::number(m));
    description_ = AddText(1094);
    // The order is that of the time bases 0 to 3, since the index is used as the base. The first
    // three share one unit text, and the fourth has its own.
    const QStringList bases = {QStringLiteral("0.01 ") + Text(61471), QStringLiteral("0.1 ") + Text(61471),
                               QStringLiteral("1 ") + Text(61471), QStringLiteral("1 ") + Text(61479)};
    constexpr std::array<int, 2> BaseIds = {1006, 1009};
    constexpr std::array<int, 2> PresetIds = {1008, 1011};
    constexpr std::array<int, 2> CurrentIds = {1007, 1004};
    // units_ is laid out in pairs: 2 * i is the label beside preset i, 2 * i + 1 the one beside
    // current value i.
    constexpr std::array<int, 4> UnitIds = {1096, 1097, 1098, 1099};
    constexpr std::array<int, 2> SecondIds = {1343, 1344};
    for (std::size_t i = 0; i < 2; ++i) {
        // The form appends rows in call order, so the heading of the second pair has to be made
        // before the second pair's controls.
        if (i == 1) {
            secondCaptions_[0] = AddText(SecondIds[0]);
            secondCaptions_[0]->setText(Text(61470));
        }
        base_[i] = AddCombo(BaseIds[i], i == 0 ? CapTimeBase1 : CapTimeBase2);
        base_[i]->addItems(bases);
        auto* presetRow = new QWidget(this);
        auto* pl = new QHBoxLayout(presetRow);
        pl->setContentsMargins(0, 0, 0, 0);
        // The mask is a starting value; the OnTimeBaseChanged calls further down put in the one
        // for the actual base.
        preset_[i] = new CMaskEdit(q(TimeBaseMask(0)), presetRow);
        preset_[i]->setObjectName(id(PresetIds[i]));
        units_[2 * i] = new QLabel(presetRow);
        units_[2 * i]->setObjectName(id(UnitIds[2 * i]));
        pl->addWidget(preset_[i]);
        pl->addWidget(units_[2 * i]);
        AddRow(i == 0 ? CapPreset1 : CapPreset2, presetRow);
        auto* currentRow = new QWidget(this);
        auto* cl = new QHBoxLayout(currentRow);
        cl->setContentsMargins(0, 0, 0, 0);
        current_[i] = new QLineEdit(currentRow);
        current_[i]->setObjectName(id(CurrentIds[i]));
        units_[2 * i + 1] = new QLabel(currentRow);
        units_[2 * i + 1]->setObjectName(id(UnitIds[2 * i + 1]));
        cl->addWidget(current_[i]);
        cl->addWidget(units_[2 * i + 1]);
        AddRow(i == 0 ? CapCurrent1 : CapCurrent2, currentRow);
    }
    secondCaptions_[1] = AddText(SecondIds[1]);
    comment_ = AddEdit(1093, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();

    // Bases and presets are edited in working copies and reach the data in accept(), so Cancel
    // leaves those fields of d_ alone. The mode, by contrast, is written to d_ on each change.
    workBase_ = {d_.timeBase1, d_.timeBase2};
    workPreset_ = {d_.preset1, d_.preset2};
    // The current values read as their presets do ("03.50" beside "05.00").
    for (std::size_t i = 0; i < 2; ++i) {
        // The shown text is remembered so that accept() can tell an untouched field from an edited
        // one.
        shownCurrent_[i] = q(FormatPreset(i == 0 ? d_.current1 : d_.current2, std::clamp(workBase_[i], 0, 3)));
        current_[i]->setText(shownCurrent_[i]);
    }
    base_[0]->setCurrentIndex(std::clamp(d_.timeBase1, 0, 3));
    base_[1]->setCurrentIndex(std::clamp(d_.timeBase2, 0, 3));
    mode_->setCurrentIndex(std::clamp(d_.mode, 0, 6));
    // The handlers are run by hand because nothing is connected yet. For a base in 0..3 the old
    // and new base are equal here, so the conversion factor is 10^0 = 1, and the calls just set
    // unit, mask and padded text.
    OnModeChanged(mode_->currentIndex());
    OnTimeBaseChanged(0, base_[0]->currentIndex());
    OnTimeBaseChanged(1, base_[1]->currentIndex());
    mode_->setEnabled(d_.modeEnabled);
    preset_[0]->setEnabled(!d_.lock1);
    preset_[1]->setEnabled(!d_.lock2);

    connect(mode_, &QComboBox::currentIndexChanged, this, &TimerBlockDialog::OnModeChanged);
    for (int i = 0; i < 2; ++i) {
        connect(base_[static_cast<std::size_t>(i)], &QComboBox::currentIndexChanged, this,
                [this, i](int b) { OnTimeBaseChanged(i, b); });
        // textChanged also fires when the program sets the text, unlike textEdited, so writing_
        // separates the dialog's own writes from the user's.
        connect(preset_[static_cast<std::size_t>(i)], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            if (!writing_) workPreset_[static_cast<std::size_t>(i)] = AtoF(s(t));
        });
    }
}

void TimerBlockDialog::OnModeChanged(int mode)
{
    if (mode < 0) return;
    d_.mode = mode;
    description_->setText(Text(ModeNameText(ItemType::Timer, mode)));
    // Mode 6 is the one mode that has a second timer stage on screen; in the others its controls
    // are hidden but keep their contents.
    const bool two = mode == 6;
    for (QWidget* w : std::initializer_list<QWidget*>{base_[1], current_[1], preset_[1], secondCaptions_[0],
                                                      secondCaptions_[1], units_[2], units_[3]}) {
        w->setVisible(two);
        // A caption is found in one of two ways. base_[1] is itself the field of its form row, so
        // this line finds its label. preset_[1] and current_[1] sit inside a row widget, and the
        // next line looks up the label through that parent.
        if (QWidget* caption = form_->labelForField(w)) caption->setVisible(two);
        if (QWidget* caption = form_->labelForField(w->parentWidget())) caption->setVisible(two);
    }
    // The row widgets are hidden as well as the controls inside them, because they are the fields
    // the form lays out.
    preset_[1]->parentWidget()->setVisible(two);
    current_[1]->parentWidget()->setVisible(two);
}

void TimerBlockDialog::OnTimeBaseChanged(int which, int base)
{
    if (base < 0) return;
    const auto i = static_cast<std::size_t>(which);
    // The old base must be saved before workBase_ is overwritten, since both conversions below
    // need it.
    const int previous = workBase_[i];
    workBase_[i] = base;
    const QString unit = Text(base == 3 ? 61479 : 61471);
    units_[2 * i]->setText(unit);
    units_[2 * i + 1]->setText(unit);
    // From base 0 to 1, a preset of 5.00 becomes 50.0 and is later shown as "050.0": the same
    // digits with the point moved.
    workPreset_[i] = ConvertPreset(workPreset_[i], previous, base);
    // The current value is in the same unit: its digits stay and the point moves too.
    if (IsNumberText(s(current_[i]->text()))) {
        // A text that is not a number is left for the user to correct, and accept() refuses it if
        // it is still shown. Otherwise the converted text becomes the new reference for
        // "unchanged".
        shownCurrent_[i] = q(FormatPreset(ConvertPreset(AtoF(s(current_[i]->text())), previous, base), base));
        current_[i]->setText(shownCurrent_[i]);
    }
    const std::string text = FormatPreset(workPreset_[i], base);
    // Without the flag, texts passing through the field while mask and text are replaced would be
    // read into workPreset_ as if typed.
    writing_ = true;
    preset_[i]->SetMask(q(TimeBaseMask(base)));
    preset_[i]->SetText(q(text));
    writing_ = false;
    // Taking the value back from the text keeps the stored preset equal to the shown one. It also
    // removes rounding noise: 0.29 * 100 is slightly below 29 in binary, but prints as "0029" and
    // reads back as 29.
    workPreset_[i] = AtoF(text);
}

void TimerBlockDialog::accept()
{
    for (QLineEdit* e : current_) {
        // The second field is tested just when it is visible, that is, in mode 6. The first is
        // tested whether or not the window is on screen.
        if (e->isVisible() || e == current_[0]) {
            if (!IsNumberText(s(e->text()))) {
                Refuse(MsgNotANumber);
                e->setFocus();
                return;
            }
        }
    }
    // A current value left as it was shown in its own base keeps its exact value.
    if (current_[0]->text() != shownCurrent_[0] || workBase_[0] != d_.timeBase1)
        d_.current1 = AtoF(s(current_[0]->text()));
    // The second field may be hidden and was then not tested above, so it is tested here; a text
    // that is no number leaves the old value. As for the first, a value of 3.456 shown as "03.46"
    // stays 3.456 unless text or base changed.
    if (IsNumberText(s(current_[1]->text())) &&
        (current_[1]->text() != shownCurrent_[1] || workBase_[1] != d_.timeBase2))
        d_.current2 = AtoF(s(current_[1]->text()));
    // These already match the shown texts, as the change handlers keep them up to date.
    d_.preset1 = workPreset_[0];
    d_.preset2 = workPreset_[1];
    d_.timeBase1 = workBase_[0];
    d_.timeBase2 = workBase_[1];
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- counter -----

CounterBlockDialog::CounterBlockDialog(CounterDlgData& data, const platform::StringTable& strings,
                                       platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    setWindowTitle(Text(61558));
    mode_ = AddCombo(1006, CapMode);
    description_ = AddText(1094);
    presetCaptions_[0] = AddText(3003);
    preset_ = AddMaskEdit(1007, CapPreset, QStringLiteral("######"));
    presetCaptions_[1] = AddText(3004);
    presetCaptions_[2] = AddText(3005);
    gate_ = AddMaskEdit(1144, CapGateTime, QStringLiteral("##.##"));
    upper_ = AddMaskEdit(1010, CapUpper, QStringLiteral("######"));
    lower_ = AddMaskEdit(1008, CapLower, QStringLiteral("######"));
    count_ = AddEdit(1100, CapCount);
    count_->setText(QString::number(d_.count));
    comment_ = AddEdit(1093, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();

    for (const std::string& item : CounterModeItems(d_.modelCode, d_.hsCounters, d_.mode)) mode_->addItem(q(item));
    // A stored mode may be missing from the list, for example 7 on a model that offers "1" to "6".
    // The list then has no selection, and OnModeChanged(-1) leaves d_.mode as it is.
    mode_->setCurrentIndex(d_.mode < mode_->count() ? d_.mode : -1);
    previousMode_ = d_.mode;
    OnModeChanged(mode_->currentIndex());
    // From here on a mode change reads the fields first. Set earlier, it would have made the
    // opening call overwrite the block's data with empty fields.
    opened_ = true;
    mode_->setEnabled(d_.modeEnabled);
    connect(mode_, &QComboBox::currentIndexChanged, this, &CounterBlockDialog::OnModeChanged);
}

void CounterBlockDialog::ReadControls()
{
    // The preset field is disabled when it is locked and in mode 7; its text is then not taken
    // over.
    if (preset_->isEnabled()) d_.preset = AtoI(s(preset_->GetText()));
    // isHidden tells whether the field itself was hidden, independent of the window being on
    // screen. gate_ stands for the three fields of mode 7, which are shown and hidden together.
    if (!gate_->isHidden()) {
        d_.fixedTime = AtoF(s(gate_->GetText()));
        d_.upper = AtoI(s(upper_->GetText()));
        d_.lower = AtoI(s(lower_->GetText()));
    }
}

void CounterBlockDialog::OnModeChanged(int index)
{
    // Remember the old mode and read the fields before anything below changes their state, because
    // ReadControls decides by enabled and hidden flags that still belong to the old mode.
    previousMode_ = d_.mode;
    // At opening the fields are still empty: the data are the block's.
    if (opened_) ReadControls();
    if (index >= 0) d_.mode = index;
    description_->setText(Text(ModeNameText(ItemType::Counter, d_.mode)));
    // Mode 7, the entry "8", works with gate time and two limits instead of the preset.
    const bool gated = d_.mode == 7;
    for (QWidget* w : std::initializer_list<QWidget*>{gate_, upper_, lower_}) {
        w->setVisible(gated);
        if (QWidget* caption = form_->labelForField(w)) caption->setVisible(gated);
    }
    if (gated) {
        // The meaning of the locks depends on the mode: here 0, 1 and 2 guard gate time, upper and
        // lower limit, while in the other modes lock 0 guards the preset.
        gate_->setEnabled(!d_.locks[0]);
        upper_->setEnabled(!d_.locks[1]);
        lower_->setEnabled(!d_.locks[2]);
        preset_->setEnabled(false);
        for (QLabel* l : presetCaptions_) l->setEnabled(false);
        gate_->SetText(q(FormatGateTime(d_.fixedTime)));
        upper_->SetText(QString::number(d_.upper));
        lower_->SetText(QString::number(d_.lower));
    } else {
        preset_->setEnabled(!d_.locks[0]);
        // The preset is formatted again on each change because its text depends on the mode: 42
        // shows as "000042", and mode 6 alone may exceed six characters.
        preset_->SetText(q(FormatCounterPreset(d_.preset, d_.mode)));
    }
}

void CounterBlockDialog::accept()
{
    const QString count = count_->text().trimmed();
    bool ok = false;
    // An empty text, "1.5" or a number beyond int is refused before the data are written by this
    // function, and the focus returns to the field.
    const int value = count.toInt(&ok);
    if (!ok) {
        Refuse(MsgNotANumber);
        count_->setFocus();
        return;
    }
    d_.count = value;
    d_.preset = AtoI(s(preset_->GetText()));
    d_.fixedTime = AtoF(s(gate_->GetText()));
    d_.upper = AtoI(s(upper_->GetText()));
    d_.lower = AtoI(s(lower_->GetText()));
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- real-time clock -----

ClockBlockDialog::ClockBlockDialog(RtcDlgData& data, std::function<QDateTime()> now,
                                   const platform::StringTable& strings, platform::MessageSink& messages,
                                   QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data), now_(std::move(now))
{
    // An empty function would throw when called, so the system clock takes its place. A caller can
    // pass its own source of the time.
    if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
    setWindowTitle(Text(61560));
    mode_ = AddCombo(1002, CapMode);
    for (int m = 1; m <= 3; ++m) mode_->addItem(QString::number(m));
    description_ = AddText(1094);
    dayFrom_ = AddCombo(1006, CapFrom);
    dayTo_ = AddCombo(1009, CapTo);
    for (int d = 0; d < 7; ++d) {
        // Seven consecutive strings name the days; the index 0 to 6 is the value kept in
        // d_.dayFrom and d_.dayTo.
        dayFrom_->addItem(Text(61483 + d));
        dayTo_->addItem(Text(61483 + d));
    }
    // The order of the ids fixes what an index means: times_ holds on hour, on minute, off hour,
    // off minute; dates_ holds year, month and day for on, then the same for off. ReadControls and
    // WriteControls rely on it.
    constexpr std::array<int, 4> TimeIds = {1007, 1010, 1135, 1012};
    constexpr std::array<int, 6> DateIds = {1134, 1011, 1013, 1008, 1138, 1014};
    constexpr std::array<int, 2> SepIds = {1136, 1137};
    constexpr std::array<int, 2> CaptionIds = {1139, 1140};
    captions_[0] = AddText(CaptionIds[0]);
    captions_[1] = AddText(CaptionIds[1]);
    // Each row holds the two time fields and the three date fields side by side; OnModeChanged
    // makes one of the two sets visible.
    for (std::size_t row = 0; row < 2; ++row) {
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (std::size_t k = 0; k < 2; ++k) {
            times_[row * 2 + k] = new CMaskEdit(QStringLiteral("##"), w);
            times_[row * 2 + k]->setObjectName(id(TimeIds[row * 2 + k]));
            l->addWidget(times_[row * 2 + k]);
        }
        separators_[row] = new QLabel(w);
        separators_[row]->setObjectName(id(SepIds[row]));
        // Index 1 places the separator between the hour and the minute, which were added just
        // before.
        l->insertWidget(1, separators_[row]);
        for (std::size_t k = 0; k < 3; ++k) {
            dates_[row * 3 + k] = new CMaskEdit(QStringLiteral("##"), w);
            dates_[row * 3 + k]->setObjectName(id(DateIds[row * 3 + k]));
            l->addWidget(dates_[row * 3 + k]);
        }
        AddRow(row == 0 ? CapOn : CapOff, w);
    }
    nowText_ = AddText(1101, CapNow);
    comment_ = AddEdit(1093, CapComment);
    comment_->setText(q(d_.comment));
    FinishLayout();

    mode_->setCurrentIndex(std::clamp(d_.mode, 0, 2));
    OnModeChanged(mode_->currentIndex());
    mode_->setEnabled(d_.modeEnabled);
    connect(mode_, &QComboBox::currentIndexChanged, this, &ClockBlockDialog::OnModeChanged);
}

void ClockBlockDialog::ReadControls()
{
    // Reads the set of fields that belongs to d_.mode and leaves the other half of the data alone.
    // The caller must therefore call it while d_.mode is still the mode on screen.
    if (d_.mode == 2) {
        d_.onYear = s(dates_[0]->GetText());
        d_.onMonth = AtoI(s(dates_[1]->GetText()));
        d_.onDay = AtoI(s(dates_[2]->GetText()));
        d_.offYear = s(dates_[3]->GetText());
        d_.offMonth = AtoI(s(dates_[4]->GetText()));
        d_.offDay = AtoI(s(dates_[5]->GetText()));
    } else {
        // Index -1, a list without a selection, is stored as day 0.
        d_.dayFrom = std::max(0, dayFrom_->currentIndex());
        d_.dayTo = std::max(0, dayTo_->currentIndex());
        d_.onHour = AtoI(s(times_[0]->GetText()));
        d_.onMinute = AtoI(s(times_[1]->GetText()));
        d_.offHour = AtoI(s(times_[2]->GetText()));
        d_.offMinute = AtoI(s(times_[3]->GetText()));
    }
}

// Writes both sets, visible or not, so the hidden fields already hold the block's values when a
// mode change brings them up.
void ClockBlockDialog::WriteControls()
{
    dates_[0]->SetText(q(d_.onYear));
    dates_[1]->SetText(QString::number(d_.onMonth));
    dates_[2]->SetText(QString::number(d_.onDay));
    dates_[3]->SetText(q(d_.offYear));
    dates_[4]->SetText(QString::number(d_.offMonth));
    dates_[5]->SetText(QString::number(d_.offDay));
    dayFrom_->setCurrentIndex(std::clamp(d_.dayFrom, 0, 6));
    dayTo_->setCurrentIndex(std::clamp(d_.dayTo, 0, 6));
    times_[0]->SetText(QString::number(d_.onHour));
    times_[1]->SetText(QString::number(d_.onMinute));
    times_[2]->SetText(QString::number(d_.offHour));
    times_[3]->SetText(QString::number(d_.offMinute));
}

void ClockBlockDialog::OnModeChanged(int mode)
{
    if (mode < 0) return;
    // The constructor makes the first call while the fields are still unwritten, so reading has to
    // be skipped then. Later calls save what was typed under the old mode before d_.mode changes
    // and WriteControls overwrites the fields.
    if (changing_) ReadControls();
    changing_ = true;
    d_.mode = mode;
    const bool dates = mode == 2;
    description_->setText(Text(ModeNameText(ItemType::Rtc, mode)));
    captions_[0]->setText(Text(dates ? 62205 : 61570));
    captions_[1]->setText(Text(dates ? 62236 : 62208));
    for (QLabel* sep : separators_) sep->setText(dates ? QStringLiteral(".") : QStringLiteral(":"));
    // The time is taken once per mode change and does not run on while the window is open.
    nowText_->setText(now_().toString(dates ? QStringLiteral("yy.MM.dd") : QStringLiteral("HH:mm")));
    for (CMaskEdit* e : times_) e->setVisible(!dates);
    for (CMaskEdit* e : dates_) e->setVisible(dates);
    // The two day lists are form fields with captions, which have to be hidden along with them;
    // the date and time fields share their row's caption, which stays.
    for (QComboBox* c : {dayFrom_, dayTo_}) {
        c->setVisible(!dates);
        if (QWidget* caption = form_->labelForField(c)) caption->setVisible(!dates);
    }
    WriteControls();
}

void ClockBlockDialog::accept()
{
    ReadControls();
    if (d_.mode == 2) {
        char year[8];
        // The year is brought to two digits, so "5" becomes "05". The result goes back into the
        // data as text and is what the date check reads.
        std::snprintf(year, sizeof year, "%02d", AtoI(d_.onYear) % 100);
        d_.onYear = year;
        std::snprintf(year, sizeof year, "%02d", AtoI(d_.offYear) % 100);
        d_.offYear = year;
        if (const int refused =
                CheckRtcDates(AtoI(d_.onYear), d_.onMonth, d_.onDay, AtoI(d_.offYear), d_.offMonth, d_.offDay)) {
            Refuse(refused);
            return;
        }
    } else if (const int refused = CheckRtcTimes(d_.onHour, d_.onMinute, d_.offHour, d_.offMinute)) {
        Refuse(refused);
        return;
    }
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- analog comparator -----

ComparatorBlockDialog::ComparatorBlockDialog(ComparatorDlgData& data, const platform::StringTable& strings,
                                             platform::MessageSink& messages, QWidget* parent)
    : BlockDialogBase(strings, messages, parent), d_(data)
{
    setWindowTitle(Text(61559));
    mode_ = AddCombo(1002, CapMode);
    for (int m = 1; m <= 5; ++m) mode_->addItem(QString::number(m));
    description_ = AddText(1094);
    reference_ = AddMaskEdit(1008, CapReference, QStringLiteral("##.##"));
    param_ = AddMaskEdit(1133, CapParameter, QStringLiteral("###"));
    current1_ = AddEdit(1102, CapCurrent1);
    // The caption is a widget of its own with a control number, which lets OnModeChanged show and
    // hide it directly instead of asking the form for it.
    current2Caption_ = new QLabel(Text(CapCurrent2), this);
    current2Caption_->setObjectName(id(1297));
    current2_ = new QLineEdit(this);
    current2_->setObjectName(id(1007));
    AddRow(current2Caption_, current2_);
    comment_ = AddEdit(1093, CapComment);
    FinishLayout();

    param_->SetText(QString::number(d_.param));
    // The reference is passed through the mask format, so 1.5 appears as "01.50", whereas the two
    // current values below show six decimals.
    reference_->SetText(q(FormatReference(d_.reference)));
    current1_->setText(floatText(d_.current1));
    current2_->setText(floatText(d_.current2));
    comment_->setText(q(d_.comment));
    mode_->setCurrentIndex(std::clamp(d_.mode, 0, 4));
    OnModeChanged(mode_->currentIndex());
    mode_->setEnabled(d_.modeEnabled);
    connect(mode_, &QComboBox::currentIndexChanged, this, &ComparatorBlockDialog::OnModeChanged);
}

void ComparatorBlockDialog::OnModeChanged(int mode)
{
    if (mode < 0) return;
    d_.mode = mode;
    description_->setText(Text(ModeNameText(ItemType::Comparator, mode)));
    // The second current value is shown in modes 0 to 2, the entries "1" to "3".
    current2_->setVisible(mode <= 2);
    current2Caption_->setVisible(mode <= 2);
    // The lock was worked out for the block's mode at opening and stays.
    reference_->setEnabled(!d_.lock);
}

void ComparatorBlockDialog::accept()
{
    // Both texts are tested before the numbers below are stored, so a refusal changes none of
    // them. The focus goes to the first field that failed.
    for (QLineEdit* e : {current1_, current2_}) {
        if (!IsNumberText(s(e->text()))) {
            Refuse(MsgNotANumber);
            e->setFocus();
            return;
        }
    }
    d_.param = AtoI(s(param_->GetText()));
    d_.reference = AtoF(s(reference_->GetText()));
    d_.current1 = AtoF(s(current1_->text()));
    d_.current2 = AtoF(s(current2_->text()));
    d_.comment = s(comment_->text());
    QDialog::accept();
}

// ----- one-line text -----

TextInputDialog::TextInputDialog(const QString& text, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(text, this))
{
    // This dialog does not derive from BlockDialogBase and does its own title, object names and
    // button connections. It has no accept() of its own, so OK takes whatever text was typed,
    // including none.
    setWindowTitle(QString::fromStdString(strings.text(StrTextInputTitle)));
    edit_->setObjectName(id(1004));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(edit_);
    l->addWidget(buttons);
}

// Gives the text as it stands in the field, so the caller should use it after the dialog was
// accepted.
QString TextInputDialog::Text() const { return edit_->text(); }

void TextInputDialog::showEvent(QShowEvent* event)
{
    // A position, when one is set, is applied before the base class handles the event; without one
    // the placement is left to Qt.
    if (position_) move(*position_);
    QDialog::showEvent(event);
}

// ----- running them -----

QtBlockDialogRunner::QtBlockDialogRunner(const CModelInfo& model, const platform::StringTable& strings,
                                         platform::MessageSink& messages, QWidget* parent,
                                         std::function<QDateTime()> now)
    : model_(model), strings_(strings), messages_(messages), parent_(parent), now_(std::move(now))
{
}

// Every dialog is shown the same way: made on the data, run modally, true on OK. The
// arguments that differ (the model of the link dialog, the clock of the clock dialog)
// come between the data and the common ones.
template <class Dialog, class Data, class... Extra>
bool QtBlockDialogRunner::Run(Data& d, Extra&... extra)
{
    // The dialog lives on the stack for the length of the modal run and holds a reference to d, so
    // the edited values are in d when this returns. On false, d may still carry changes that
    // handlers wrote directly, and the caller should drop it.
    Dialog dlg(d, extra..., strings_, messages_, parent_);
    return dlg.exec() == QDialog::Accepted;
}

bool QtBlockDialogRunner::RunOperand(OperandDlgData& d) { return Run<OperandBlockDialog>(d); }
bool QtBlockDialogRunner::RunHmi(HmiDlgData& d) { return Run<TextDisplayBlockDialog>(d); }
bool QtBlockDialogRunner::RunPwm(PwmDlgData& d) { return Run<PwmBlockDialog>(d); }
bool QtBlockDialogRunner::RunShift(ShiftDlgData& d) { return Run<ShiftBlockDialog>(d); }
// The link dialog needs the model for the operand count of each kind.
bool QtBlockDialogRunner::RunLink(LinkDlgData& d) { return Run<LinkBlockDialog>(d, model_); }
bool QtBlockDialogRunner::RunPlain(PlainDlgData& d) { return Run<PlainBlockDialog>(d); }
bool QtBlockDialogRunner::RunTimer(TimerDlgData& d) { return Run<TimerBlockDialog>(d); }
bool QtBlockDialogRunner::RunCounter(CounterDlgData& d) { return Run<CounterBlockDialog>(d); }
// now_ may be empty; the clock dialog replaces an empty function itself.
bool QtBlockDialogRunner::RunRtc(RtcDlgData& d) { return Run<ClockBlockDialog>(d, now_); }
bool QtBlockDialogRunner::RunComparator(ComparatorDlgData& d) { return Run<ComparatorBlockDialog>(d); }

// Returns true when the edit was finished, and just then marks the document as changed. A null
// pins or runner selects the default made here, so a caller can put in its own pin operations or
// run the edit without these windows.
bool OpenBlockDialog(CMirelPCDoc& doc, int blockIndex, QWidget* parent, const platform::StringTable& strings,
                     platform::MessageSink& messages, BlockEditState state, BlockPinOps* pins,
                     BlockDialogRunner* runner)
{
    const CModelInfo* model = doc.Model();
    if (!model) return false;
    // Both defaults are created even when the caller brought its own. As locals they outlive the
    // EditBlockParameters call that uses them.
    DiagramPinOps ownPins(doc.m_diagram);
    QtBlockDialogRunner windows(*model, strings, messages, parent);
    // The members are filled by position, so the order here has to match the declaration of
    // BlockEditContext.
    BlockEditContext ctx{doc.m_diagram,
                         *model,
                         doc.m_nModelCode,
                         pins ? *pins : ownPins,
                         messages,
                         strings,
                         state.simulating,
                         state.monitoring,
                         state.run};
    // Any result other than Finished leaves before the undo step, so a cancelled edit adds no
    // entry and does not mark the document as modified.
    if (EditBlockParameters(ctx, blockIndex, runner ? *runner : windows) != BlockEditResult::Finished) return false;
    doc.PushUndo();
    doc.m_bModified = true;
    return true;
}

} // namespace dorvik
