/*
 * Builds a Qt dialog with four channel buttons, a gain edit and an offset edit, and hands the
 * typed texts to an AngDispModel. The model copies the scaling records when the dialog is
 * constructed and collects the edits of each channel that is left. A channel click stores the
 * edits and then loads the texts of the new channel. OK writes the model back to the tables, while
 * Cancel just closes the dialog and drops the copy. The tables are held by reference, so they must
 * outlive the dialog.
 */
#include "ladder/params/AngDispDialog.h"

#include "ladder/program/ShellText.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace selvan {

namespace {
constexpr int TitleText = 44000;
constexpr int ChannelGroupText = 44101;
constexpr int GainLabelText = 44106;
constexpr int OffsetLabelText = 44108;
constexpr int GainRangeText = 44110;
constexpr int OffsetRangeText = 44111;
constexpr int ExplanationText = 44112;
// The edits hold up to 3 characters: 1 to 3 digits for the gain, an optional sign and
// 1 or 2 digits for the offset.
constexpr int EditLength = 3;

QString ControlName(int id) { return QStringLiteral("Control%1").arg(id); }

QLineEdit* NumberEdit(int id, const QString& pattern, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    edit->setMaxLength(EditLength);
    // The edit is the validator's parent and deletes it along with itself.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight);
    // Room for four characters in the edit's own font, one more than it accepts, plus 16 pixels
    // for frame and margins.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-000")) + 16);
    return edit;
}
} // namespace

AngDispDialog::AngDispDialog(ProgramTables& tables, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), tables_(tables), strings_(strings), model_(tables)
{
    setObjectName(QStringLiteral("AngDispDialog"));
    setWindowTitle(shellText(strings_, TitleText));

    auto* group = new QGroupBox(shellText(strings_, ChannelGroupText), this);
    auto* groupLayout = new QHBoxLayout(group);
    auto* buttonGroup = new QButtonGroup(this);
    for (int k = 1; k <= AnalogScalingChannels; ++k) {
        // The text id is 44000 plus the control id: 44102 for channel 1 up to 44105 for channel 4.
        auto* button = new QRadioButton(shellText(strings_, 44000 + FirstChannelId + k - 1), group);
        button->setObjectName(ControlName(FirstChannelId + k - 1));
        buttonGroup->addButton(button, k);
        groupLayout->addWidget(button);
        channels_[static_cast<std::size_t>(k - 1)] = button;
        // clicked is not emitted by setChecked, so LoadChannel can check a button without coming
        // back into CmChannel and storing the edits a second time.
        connect(button, &QRadioButton::clicked, this, [this, k] { CmChannel(k); });
    }

    // Both patterns accept an empty edit, which the model stores as gain 1 or offset +0.
    gain_ = NumberEdit(GainEditId, QStringLiteral("\\d{0,3}"), this);
    offset_ = NumberEdit(OffsetEditId, QStringLiteral("[-+]?\\d{0,2}"), this);
    // Puts the range text to the right of its edit; the stretch takes up the spare width so that
    // both stay at the left.
    const auto withRange = [this](QLineEdit* edit, int rangeText) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(shellText(strings_, rangeText), this));
        row->addStretch(1);
        return row;
    };
    const auto label = [this](int textId, QLineEdit* buddy) {
        auto* l = new QLabel(shellText(strings_, textId), this);
        // The buddy gets the focus when the label's shortcut key is pressed, if the label text
        // defines one.
        l->setBuddy(buddy);
        return l;
    };
    auto* form = new QFormLayout;
    form->addRow(label(GainLabelText, gain_), withRange(gain_, GainRangeText));
    form->addRow(label(OffsetLabelText, offset_), withRange(offset_, OffsetRangeText));

    auto* explanation = new QLabel(shellText(strings_, ExplanationText), this);
    explanation->setWordWrap(true);
    explanation->setForegroundRole(QPalette::PlaceholderText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &AngDispDialog::CmOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addSpacing(4);
    layout->addLayout(form);
    layout->addWidget(explanation);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(320);

    // Has to run last, since it uses the channel buttons and both edits created above.
    SetupWindow();
}

void AngDispDialog::SetupWindow()
{
    // Channels 1 and 2 are offered on every model, so channel 1, with which the model starts,
    // always has an enabled button.
    for (int k = 1; k <= AnalogScalingChannels; ++k)
        channelButton(k)->setEnabled(ScalingChannelOffered(tables_.ModelCode(), k));
    LoadChannel();
}

QRadioButton* AngDispDialog::channelButton(int channel) const
{
    return channels_.at(static_cast<std::size_t>(channel - 1));
}

ScalingTexts AngDispDialog::edits() const { return {gain_->text().toStdString(), offset_->text().toStdString()}; }

void AngDispDialog::showTexts(const ScalingTexts& texts)
{
    gain_->setText(QString::fromStdString(texts.gain));
    offset_->setText(QString::fromStdString(texts.offset));
}

void AngDispDialog::LoadChannel()
{
    // The buttons form an exclusive group, so checking this one unchecks the one before.
    channelButton(model_.Channel())->setChecked(true);
    showTexts(model_.LoadChannel());
}

void AngDispDialog::CmChannel(int channel)
{
    if (channel < 1 || channel > AnalogScalingChannels) return;
    // The returned texts are not needed here, because LoadChannel fetches them again and sets the
    // button as well.
    model_.SelectChannel(channel, edits());
    LoadChannel();
}

void AngDispDialog::CmOk()
{
    // Writes before accept() closes the dialog, so a caller waiting for the result finds the
    // tables up to date.
    model_.WriteBack(tables_, edits());
    accept();
}

} // namespace selvan
