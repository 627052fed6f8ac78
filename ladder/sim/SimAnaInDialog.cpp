/*
 * Builds the two analog input dialogs from the same channel boxes and ties each box to a model. A
 * click runs one model step on its channel, then the channel is redrawn from the model, so the
 * widgets only mirror what the model holds. The constructors create and connect the boxes but show
 * no values; SetupWindow has to run afterwards to reset the cursors and fill them in. The first
 * dialog also shows digital input states, the second has values alone.
 */
#include "ladder/sim/SimAnaInDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
// Texts of templates 41 and 47 (string template x 1000 + n).
constexpr int OnText = 903;
constexpr int OffText = 904;
constexpr int CursorText = 905;
constexpr int DownText = 906;
constexpr int UpText = 907;

// The four channel boxes in two columns (A1, A2 | A3, A4) and the Close button below.
std::array<AnalogChannelBox*, AnalogChannelCount> buildChannels(SimDialogBase& dialog, bool withBoxes,
                                                                const AnalogChannelTexts& common, int firstChannel,
                                                                QPushButton* close)
{
    std::array<AnalogChannelBox*, AnalogChannelCount> boxes{};
    auto* grid = new QGridLayout;
    for (int ch = 0; ch < AnalogChannelCount; ++ch) {
        AnalogChannelTexts texts = common;
        texts.title = QStringLiteral("A%1").arg(firstChannel + ch);
        // Base 16 turns 9 + ch into the input's letter: channel 0 gives I9, channel 1 gives Ia,
        // which toUpper makes IA.
        if (withBoxes) texts.title += QStringLiteral(" = I%1").arg(9 + ch, 0, 16).toUpper();
        auto* box = new AnalogChannelBox(SimAnaInControlIds[static_cast<std::size_t>(ch)], withBoxes, texts, &dialog);
        // Fills column by column: channel 1 (A2) lands in row 1 of column 0, channel 2 (A3) in row
        // 0 of column 1.
        grid->addWidget(box, ch % 2, ch / 2);
        boxes[static_cast<std::size_t>(ch)] = box;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog follows the layout's size, so it shrinks when the right column is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return boxes;
}

// A click on a channel's button or box runs the model's step on the channel and shows
// the channel again. The on and off boxes exist where the model has On and Off.
template <typename Model, typename Show>
void connectChannel(QObject* owner, AnalogChannelBox* box, Model& model, int channel, Show show)
{
    // Makes the slot for one model step. The model is held by reference, which works because it is
    // a member of the dialog that also receives the signals; channel and show are copied, since
    // this function returns long before a click. Typing the step on Model also lets members
    // inherited from a base class convert.
    const auto act = [&model, channel, show](void (Model::*step)(int)) {
        return [&model, channel, show, step] {
            (model.*step)(channel);
            show(channel);
        };
    };
    QObject::connect(box, &AnalogChannelBox::CursorClicked, owner, act(&Model::StepCursor));
    QObject::connect(box, &AnalogChannelBox::DownClicked, owner, act(&Model::Down));
    QObject::connect(box, &AnalogChannelBox::UpClicked, owner, act(&Model::Up));
    // Decided at compile time, so a model without On still compiles and its box clicks stay
    // unconnected.
    if constexpr (requires { &Model::On; }) {
        QObject::connect(box, &AnalogChannelBox::OnClicked, owner, act(&Model::On));
        QObject::connect(box, &AnalogChannelBox::OffClicked, owner, act(&Model::Off));
    }
}

} // namespace

// ---- A1..A4 ---------------------------------------------------------------------------

SimAnaInDialog::SimAnaInDialog(QWidget* parent, ProgramTables& tables, RunTimeTables& run,
                               const platform::StringTable& strings)
    : SimDialogBase(parent, tables.Mode.SimAnaInShown, strings, TemplateId), model_(tables, run)
{
    setObjectName(QStringLiteral("SimAnaInDialog"));
    // The title stays empty here, as buildChannels fills it in for each channel.
    const AnalogChannelTexts texts{{}, Text(CursorText), Text(DownText), Text(UpText), Text(OnText), Text(OffText)};
    boxes_ = buildChannels(*this, true, texts, 1, MakeCloseButton());
    for (int ch = 0; ch < AnalogChannelCount; ++ch)
        connectChannel(this, Channel(ch), model_, ch, [this](int c) { Show(c); });
}

// Redraws one channel from the model. An absent channel gets the model's dashes, an empty cursor
// mark and the off state.
void SimAnaInDialog::Show(int channel)
{
    AnalogChannelBox* box = Channel(channel);
    const bool present = model_.Present(channel);
    box->ShowValue(QString::fromStdString(model_.ValueText(channel)),
                   present ? QString::fromStdString(model_.CursorMark(channel)) : QString());
    // The presence test matters: State looks only at the input table, so an absent A3 would
    // otherwise show whatever the digital input I11 holds.
    box->ShowState(present && model_.State(channel));
}

void SimAnaInDialog::SetupWindow()
{
    // Has to come before the redraw, because it resets the cursors and may turn inputs on, and
    // Show reads both.
    model_.SetUp();
    for (int ch = 0; ch < AnalogChannelCount; ++ch) {
        Channel(ch)->SetPresent(model_.Present(ch));
        Show(ch);
    }
    const bool two = model_.TwoChannelLayout();
    // Channels 2 and 3 are A3 and A4, the whole right column.
    Channel(2)->setVisible(!two);
    Channel(3)->setVisible(!two);
}

// Touches only the on/off pairs, leaving the value and cursor mark alone. Absent channels are
// skipped and so keep the off state that Show gave them.
void SimAnaInDialog::ShowValues()
{
    for (int ch = 0; ch < AnalogChannelCount; ++ch)
        if (model_.Present(ch)) Channel(ch)->ShowState(model_.State(ch));
}

// ---- A5..A8 ---------------------------------------------------------------------------

SimExtAnaInDialog::SimExtAnaInDialog(QWidget* parent, ProgramTables& tables, const platform::StringTable& strings)
    : SimDialogBase(parent, tables.Mode.SimExtAnaInShown, strings, TemplateId), model_(tables)
{
    setObjectName(QStringLiteral("SimExtAnaInDialog"));
    // The on and off texts are empty because these channels are built without boxes.
    const AnalogChannelTexts texts{{}, Text(CursorText), Text(DownText), Text(UpText), {}, {}};
    boxes_ = buildChannels(*this, false, texts, 5, MakeCloseButton());
    for (int ch = 0; ch < AnalogChannelCount; ++ch)
        connectChannel(this, Channel(ch), model_, ch, [this](int c) { Show(c); });
}

void SimExtAnaInDialog::Show(int channel)
{
    Channel(channel)->ShowValue(QString::fromStdString(model_.ValueText(channel)),
                                QString::fromStdString(model_.CursorMark(channel)));
}

void SimExtAnaInDialog::SetupWindow()
{
    model_.SetUp();
    for (int ch = 0; ch < AnalogChannelCount; ++ch) Show(ch);
}

} // namespace selvan
