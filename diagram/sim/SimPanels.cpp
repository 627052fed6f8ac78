/*
 * Builds the simulation's tool windows and ties their widgets to the panel models. A user action
 * goes from a widget's signal into the model, the panels that mirror the state then show it again,
 * and `changed` tells the owner. Writing a spin box makes it signal a new value, so the panels
 * with linked controls raise `showing_` while they write, and their slider and spin handlers
 * return while it is up. The owner can assign `changed` only after construction, so it is tested
 * for being empty before each call. Constructors make the widgets before the first refresh,
 * because a refresh dereferences them.
 */
#include "diagram/sim/SimPanels.h"

#include "diagram/model/NamePool.h"
#include "diagram/model/StringIds.h"
#include "platform/LineEditRule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dorvik {

namespace {

const char* const LampOn = "background:#e02020;border:1px solid #600;";
const char* const LampOff = "background:#404040;border:1px solid #202020;";
const char* const ButtonOn = "background:#30c030;";
const char* const ButtonOff = "";

// The captions of the I/O panel's groups that the other panels do not share.
constexpr int StrSimXInputs = 40258;
constexpr int StrSimNMarkers = 40259;
constexpr int StrSimYOutputs = 40260;

// Captions count in one hexadecimal digit, so that they stay one character wide up to 15: input 10
// is shown as A, marker 15 as F.
QString Hex(int n) { return QString::number(n, 16).toUpper(); }

// A style sheet set again restyles and repaints its widget though it shows the same: it
// is set only when it changes.
void SetSheet(QWidget* w, const char* sheet)
{
    const QLatin1String wanted(sheet);
    if (w->styleSheet() != wanted) w->setStyleSheet(wanted);
}

void SetLit(QPushButton* b, bool on) { SetSheet(b, on ? ButtonOn : ButtonOff); }

// Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one.
// Without a focus policy a click also leaves the keyboard focus where it was.
QPushButton* SmallButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFixedSize(30, 24);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The title comes from a string that may be written as a menu entry. Everything from the tab on is
// cut and each & is removed, so "&Panel\tF3" becomes "Panel". A string without a tab is kept
// whole.
SimPanelBase::SimPanelBase(const platform::StringTable& strings, int titleString, QWidget* parent)
    : QDialog(parent, Qt::Tool), strings_(strings)
{
    setModal(false);
    QString title = Text(titleString);
    const int tab = title.indexOf(QLatin1Char('\t'));
    if (tab >= 0) title.truncate(tab);
    setWindowTitle(title.remove(QLatin1Char('&')));
}

QString SimPanelBase::Text(int number) const { return QString::fromStdString(strings_.text(number)); }

// QDialog itself would close the window on Esc and press a default button on Enter. Accepting the
// event here keeps it from reaching that code; other keys still go there.
void SimPanelBase::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc are swallowed.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------

SimIoPanel::SimIoPanel(DiagramSimulation& sim, int modelCode, const platform::StringTable& strings, QWidget* parent)
    : SimPanelBase(strings, 32821, parent), sim_(sim), model_(sim, modelCode)
{
    auto* layout = new QVBoxLayout(this);
    // Builds one group of buttons for an array of whatever size and wires each to the model method
    // given as a member pointer. Numbers start at 1 while the array starts at 0, so buttons[0] is
    // operand 1.
    const auto row = [this, layout](int title, auto& buttons, const QString& prefix, auto click) {
        auto* box = new QGroupBox(Text(title), this);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(2);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            buttons[i] = SmallButton(prefix + Hex(n), box);
            grid->addWidget(buttons[i], 0, static_cast<int>(i));
            // `n` and `click` are captured by value because both are gone when the button is
            // pressed. The model acts first, then the panel shows the outcome, and only then does
            // the owner hear of it.
            connect(buttons[i], &QPushButton::clicked, this, [this, n, click] {
                (model_.*click)(n);
                Refresh();
                if (changed) changed();
            });
        }
        layout->addWidget(box);
    };
    row(StrSimInputs, inputs_, QStringLiteral("I"), &SimIoPanelModel::ClickInput);
    row(StrSimXInputs, xs_, QStringLiteral("X"), &SimIoPanelModel::ClickX);
    row(StrSimMarkers, markers_, QStringLiteral("M"), &SimIoPanelModel::ClickMarker);
    row(StrSimNMarkers, nmarkers_, QStringLiteral("N"), &SimIoPanelModel::ClickNMarker);
    // Each lamp with its own output's name centred above it.
    const auto lamps = [this, layout](int title, auto& list, const QString& prefix) {
        auto* box = new QGroupBox(Text(title), this);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(2);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int column = static_cast<int>(i);
            auto* caption = new QLabel(prefix + Hex(column + 1), box);
            caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            // The lamp is a label without text. Its colour comes solely from the style sheet that
            // Refresh sets.
            list[i] = new QLabel(box);
            list[i]->setFixedSize(14, 14);
            grid->addWidget(caption, 0, column, Qt::AlignHCenter | Qt::AlignBottom);
            grid->addWidget(list[i], 1, column, Qt::AlignHCenter | Qt::AlignTop);
        }
        layout->addWidget(box);
    };
    lamps(StrSimOutputs, outputs_, QStringLiteral("Q"));
    lamps(StrSimYOutputs, youts_, QStringLiteral("Y"));
    // Runs last, since it writes to the buttons and lamps of all six groups and their pointers are
    // null until the calls above have filled them.
    Refresh();
}

// Reads the simulation's I/O arrays directly, not the model, so it also shows changes made
// elsewhere, such as outputs set by a scan.
void SimIoPanel::Refresh()
{
    const SimIoArrays& io = sim_.m_io;
    // The I/O arrays are indexed by operand number, hence i + 1. One loop serves inputs, X inputs
    // and Y outputs because their three arrays all hold 12 entries; a change to one size needs a
    // loop of its own.
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        SetLit(inputs_[i], io.I[i + 1] != 0);
        SetLit(xs_[i], io.X[i + 1] != 0);
        SetSheet(youts_[i], io.Y[i + 1] ? LampOn : LampOff);
    }
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        SetLit(markers_[i], io.M[i + 1] != 0);
        SetLit(nmarkers_[i], io.N[i + 1] != 0);
    }
    for (std::size_t i = 0; i < outputs_.size(); ++i) SetSheet(outputs_[i], io.Q[i + 1] ? LampOn : LampOff);
}

// ---------------------------------------------------------------------------------

namespace {

// Fills one grid row with the caption, edit, slider and spin box. Slider and spin box count
// hundredths, so their range of 0 to 999 matches the 0.00 to 9.99 that the edit's mask admits.
// `on` and `off` stay null here; only AnalogSliderPanel adds them.
AnalogChannelControls MakeChannel(QWidget* parent, QGridLayout* grid, int row, const QString& caption)
{
    AnalogChannelControls c;
    grid->addWidget(new QLabel(caption, parent), row, 0);
    c.edit = new QLineEdit(parent);
    c.edit->setInputMask(QStringLiteral("9.99"));
    c.edit->setFixedWidth(50);
    c.slider = new QSlider(Qt::Horizontal, parent);
    c.slider->setRange(0, 999);
    c.slider->setPageStep(100);
    c.slider->setMinimumWidth(160);
    c.spin = new QSpinBox(parent);
    c.spin->setRange(0, 999);
    c.spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    grid->addWidget(c.edit, row, 1);
    grid->addWidget(c.slider, row, 2);
    grid->addWidget(c.spin, row, 3);
    return c;
}

// toFloat gives 0 when the text is no number, so a field whose digits are all deleted reads as 0.
float EditValue(const QLineEdit* edit) { return edit->text().toFloat(); }

} // namespace

AnalogSliderPanel::AnalogSliderPanel(DiagramSimulation& sim, int modelCode, const platform::StringTable& strings,
                                     QWidget* parent)
    : SimPanelBase(strings, 2022, parent), model_(sim)
{
    auto* grid = new QGridLayout(this);
    // All four channels are built even where the last two are then hidden, so Show can dereference
    // the controls of any channel on every model.
    for (int k = 0; k < 4; ++k) {
        AnalogChannelControls& c = channels_[static_cast<std::size_t>(k)];
        // Channel k carries two names, the analog input k + 1 and the digital input k + 9: the
        // first row reads "Ai01 / I09", the last "Ai04 / I0C".
        c = MakeChannel(this, grid, k, QStringLiteral("Ai0%1 / I0%2").arg(k + 1).arg(Hex(k + 9)));
        c.on = new QPushButton(Text(StrSimOn), this);
        c.off = new QPushButton(Text(StrSimOff), this);
        for (QPushButton* b : {c.on, c.off}) b->setAutoDefault(false);
        grid->addWidget(c.on, k, 4);
        grid->addWidget(c.off, k, 5);
        // Narrow models show only the first two channels.
        if (k >= 2 && (modelCode & ModelWidePanel) == 0)
            for (QWidget* w : {static_cast<QWidget*>(c.edit), static_cast<QWidget*>(c.slider),
                               static_cast<QWidget*>(c.spin), static_cast<QWidget*>(c.on), static_cast<QWidget*>(c.off),
                               grid->itemAtPosition(k, 0)->widget()})
                w->hide();
        // textEdited comes from typing and not from setText, so this handler needs no test of
        // `showing_`.
        connect(c.edit, &QLineEdit::textEdited, this, [this, k] {
            model_.EditChange(k, EditValue(channels_[static_cast<std::size_t>(k)].edit));
        });
        connect(c.slider, &QSlider::actionTriggered, this, [this, k](int action) {
            if (showing_) return;
            const QSlider* s = channels_[static_cast<std::size_t>(k)].slider;
            using A = AnalogSliderModel::SliderAction;
            // Jumps to the slider's minimum or maximum match none of the cases below and reach the
            // model as Other.
            A a = A::Other;
            if (action == QAbstractSlider::SliderPageStepSub) a = A::PageDown;
            else if (action == QAbstractSlider::SliderPageStepAdd) a = A::PageUp;
            else if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderSingleStepAdd ||
                     action == QAbstractSlider::SliderSingleStepSub)
                a = A::Track;
            // While actionTriggered is being sent, the slider has updated sliderPosition() but not
            // yet value(), which would still give the old place.
            model_.Slider(k, a, s->sliderPosition());
        });
        // editingFinished comes on Enter or loss of focus even when the number is unchanged, while
        // valueChanged comes with each arrow step or typed change. Both end in SpinEnd with the
        // position in hundredths.
        connect(c.spin, &QSpinBox::editingFinished, this, [this, k] {
            if (!showing_) model_.SpinEnd(k, channels_[static_cast<std::size_t>(k)].spin->value());
        });
        connect(c.spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, k](int value) {
            if (!showing_) model_.SpinEnd(k, value);
        });
        connect(c.on, &QPushButton::clicked, this, [this, k] { model_.OnButton(k); });
        connect(c.off, &QPushButton::clicked, this, [this, k] { model_.OffButton(k); });
    }
    // The callbacks are set once all channels exist and before LoadFromState, so that whatever the
    // load reports finds its widgets. The handlers above rely on them too: they neither show the
    // value nor call `changed` themselves.
    model_.onShown = [this](int k) { Show(k); };
    model_.onCommitted = [this] {
        if (changed) changed();
    };
    model_.LoadFromState();
}

// Brings all controls of channel k in line with the model. It is reached through the model's
// onShown.
void AnalogSliderPanel::Show(int k)
{
    AnalogChannelControls& c = channels_[static_cast<std::size_t>(k)];
    showing_ = true;
    const float v = model_.Value(k);
    // The cast cuts off decimals, so 0.1 is added first: a product that lands at 28.9999 gives 29
    // and not 28, and 1.23 gives 123.
    const int position = static_cast<int>(v * 100.0f + 0.1f);
    // A field being typed in is left alone, since setText would replace the half-typed number and
    // move the cursor.
    if (!c.edit->hasFocus()) c.edit->setText(QString::asprintf("%.2f", static_cast<double>(v)));
    c.slider->setValue(position);
    c.spin->setValue(position);
    // Exactly one of the two is lit: off for state 0, on for any other state.
    SetLit(c.on, model_.State(k) != 0);
    SetLit(c.off, model_.State(k) == 0);
    showing_ = false;
}

// ---------------------------------------------------------------------------------

AnalogPanel::AnalogPanel(DiagramSimulation& sim, const platform::StringTable& strings, QWidget* parent)
    : SimPanelBase(strings, 33046, parent), model_(sim)
{
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < 4; ++k) {
        AnalogChannelControls& c = channels_[static_cast<std::size_t>(k)];
        c = MakeChannel(this, grid, k, QStringLiteral("Ai0%1").arg(k + 5));
        // No callbacks are set on this model, so every handler of this panel goes through the same
        // steps itself: store the value, show it on the other controls, call `changed`.
        connect(c.edit, &QLineEdit::textEdited, this, [this, k] {
            const float v = EditValue(channels_[static_cast<std::size_t>(k)].edit);
            model_.EditChange(k, v);
            Show(k, v);
            if (changed) changed();
        });
        connect(c.slider, &QSlider::actionTriggered, this, [this, k](int action) {
            if (showing_) return;
            using A = AnalogPanelModel::SliderAction;
            A a = A::Other;
            if (action == QAbstractSlider::SliderPageStepSub) a = A::PageDown;
            else if (action == QAbstractSlider::SliderPageStepAdd) a = A::PageUp;
            else if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderSingleStepAdd ||
                     action == QAbstractSlider::SliderSingleStepSub)
                a = A::Track;
            // SliderValue turns the action and position into a value, and EditChange then stores
            // it just as if it had been typed.
            const float v = model_.SliderValue(k, a, channels_[static_cast<std::size_t>(k)].slider->sliderPosition());
            model_.EditChange(k, v);
            Show(k, v);
            if (changed) changed();
        });
        connect(c.spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, k](int position) {
            if (showing_) return;
            // The spin box counts hundredths, so position 123 becomes 1.23.
            const float v = static_cast<float>(position) * 0.01f;
            model_.EditChange(k, v);
            Show(k, v);
            if (changed) changed();
        });
        // Fills the row from the model. The handlers are already connected, but `showing_` inside
        // Show keeps the spin box's signal from storing the value again.
        Show(k, model_.Value(k));
    }
}

// Takes the value from the caller and leaves a focused edit untouched, so typing goes on
// undisturbed while slider and spin box follow it.
void AnalogPanel::Show(int k, float value)
{
    AnalogChannelControls& c = channels_[static_cast<std::size_t>(k)];
    showing_ = true;
    if (!c.edit->hasFocus()) c.edit->setText(QString::asprintf("%4.2f", static_cast<double>(value)));
    c.slider->setValue(AnalogPanelModel::Position(value));
    c.spin->setValue(AnalogPanelModel::Position(value));
    showing_ = false;
}

// ---------------------------------------------------------------------------------

HsFreqPanel::HsFreqPanel(DiagramSimulation& sim, const platform::StringTable& strings, QWidget* parent)
    : SimPanelBase(strings, 33039, parent), model_(sim)
{
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(Text(StrSimHsInput).replace(QStringLiteral("%d"), QString::number(i + 1)), this), i, 0);
        auto* field = new QSpinBox(this);
        // The range must be set before the value: a new QSpinBox ends at 99 and would cut a higher
        // frequency down to that.
        field->setRange(HsFreqPanelModel::MinFrequency, HsFreqPanelModel::MaxFrequency);
        field->setValue(sim.diagram().m_nHsFreq[static_cast<std::size_t>(i)]);
        grid->addWidget(field, i, 1);
        fields_[static_cast<std::size_t>(i)] = field;
    }
    apply_ = new QPushButton(Text(StrSimApply), this);
    apply_->setAutoDefault(false);
    grid->addWidget(apply_, 2, 1);
    connect(apply_, &QPushButton::clicked, this, &HsFreqPanel::Apply);
}

// Hands both frequencies to the model together. The owner is told only when the model returns
// true.
void HsFreqPanel::Apply()
{
    if (model_.Apply(fields_[0]->value(), fields_[1]->value()) && changed) changed();
}

// Here Enter applies the fields instead of being swallowed. Moving the focus to the button first
// ends an edit still open in a spin box, before Apply reads the values. Esc still goes to the base
// class and does nothing.
void HsFreqPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply_->setFocus();
        Apply();
        event->accept();
        return;
    }
    SimPanelBase::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------

LinkBitPanel::LinkBitPanel(DiagramSimulation& sim, const platform::StringTable& strings, QWidget* parent)
    : SimPanelBase(strings, 32970, parent), model_(sim)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    // `bits_` has room for 64 buttons, so CLinkBitTable::Count must not exceed that.
    for (int bit = 1; bit <= CLinkBitTable::Count; ++bit) {
        auto* b = SmallButton(QString(), this);
        b->setToolTip(QString::number(bit));
        // Eight bits to a row, counted from 1: bit 8 ends the first row, and bit 10 lands in row
        // 1, column 1.
        grid->addWidget(b, (bit - 1) / 8, (bit - 1) % 8);
        bits_[static_cast<std::size_t>(bit - 1)] = b;
        // When Toggle returns false, neither the captions nor the owner are touched.
        connect(b, &QPushButton::clicked, this, [this, bit] {
            if (model_.Toggle(bit)) {
                Refresh();
                if (changed) changed();
            }
        });
    }
    Refresh();
}

// Rewrites every caption from the model, so the panel also picks up bits changed elsewhere.
void LinkBitPanel::Refresh()
{
    for (int bit = 1; bit <= CLinkBitTable::Count; ++bit)
        bits_[static_cast<std::size_t>(bit - 1)]->setText(model_.Bit(bit) ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------

InputValueDialog::InputValueDialog(DiagramSimulation& sim, int blockIndex, int frequency,
                                   const platform::StringTable& strings, QWidget* parent)
    : SimPanelBase(strings, StrSimFrequency, parent), model_(sim, blockIndex, frequency)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(StrSimFrequency), this), 0, 0);
    edit_ = new QLineEdit(this);
    // Up to four digits; a frequency above 1000 keeps its first three, as a step of the
    // field's own undo.
    edit_->setMaxLength(4);
    platform::SetEditRule(edit_, platform::ShapeRule(QStringLiteral("[0-9]{0,4}"), [](const QString&, const QString& text) {
                              return QString::fromStdString(InputValueModel::ShownText(text.toStdString()));
                          }));
    spin_ = new QSpinBox(this);
    spin_->setRange(0, 1000);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, 1000);
    slider_->setPageStep(100);
    slider_->setMinimumWidth(160);
    grid->addWidget(edit_, 0, 1);
    grid->addWidget(spin_, 0, 2);
    grid->addWidget(slider_, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("1000"), this), 1, 2);
    connect(slider_, &QSlider::actionTriggered, this, [this](int action) {
        if (showing_) return;
        using A = InputValueModel::SliderAction;
        A a = A::Other;
        if (action == QAbstractSlider::SliderPageStepSub) a = A::PageDown;
        else if (action == QAbstractSlider::SliderPageStepAdd) a = A::PageUp;
        else if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderSingleStepAdd ||
                 action == QAbstractSlider::SliderSingleStepSub)
            a = A::Track;
        // The model may settle on another position than the slider's, so ShowPosition writes its
        // answer back to all three controls.
        model_.Slider(a, slider_->sliderPosition());
        ShowPosition();
        if (changed) changed();
    });
    connect(spin_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int position) {
        if (showing_) return;
        model_.SpinEnd(position);
        ShowPosition();
        if (changed) changed();
    });
    // Only slider and spin box follow the typing. ShowPosition would also rewrite and select the
    // text, and the next digit would then replace the whole number.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.EditChange(text.trimmed().toStdString());
        showing_ = true;
        slider_->setValue(model_.Position());
        spin_->setValue(model_.Position());
        showing_ = false;
        if (changed) changed();
    });
    // SetupRange prepares the model before its position is first shown.
    model_.SetupRange();
    ShowPosition();
}

// Selecting the text lets the next typed digit start a new number. `showing_` stops the spin box's
// handler from passing the position back to the model.
void InputValueDialog::ShowPosition()
{
    showing_ = true;
    slider_->setValue(model_.Position());
    spin_->setValue(model_.Position());
    edit_->setText(QString::number(model_.Position()));
    edit_->selectAll();
    showing_ = false;
}

} // namespace dorvik
