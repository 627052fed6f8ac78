/*
 * Builds one group of controls for each high-speed input and keeps it in step with the model.
 * Clicks on Set, On and Off go to the model first, and Show then rewrites the whole group from the
 * model's answer, so the controls never decide the state themselves. SetupWindow prepares the
 * model and draws the groups for the first time; the constructor leaves them unfilled.
 */
#include "ladder/sim/SimHighInDialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
// Texts of template 45 (string 45000 + n); the group titles are 45901 and 45902.
constexpr int GroupText = 900;
constexpr int ValueText = 903;
constexpr int EntryText = 904;
constexpr int SetText = 905;
constexpr int OnText = 906;
constexpr int OffText = 907;
} // namespace

SimHighInDialog::SimHighInDialog(QWidget* parent, ProgramTables& tables, const platform::StringTable& strings)
    : SimDialogBase(parent, tables.Mode.SimHighInShown, strings, TemplateId), model_(tables)
{
    setObjectName(QStringLiteral("SimHighInDialog"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* groups = new QHBoxLayout;
    for (int i = 0; i < HighSpeedInputCount; ++i) {
        const SimHighInControls& ids = SimHighInControlIds[static_cast<std::size_t>(i)];
        Controls& c = controls_[static_cast<std::size_t>(i)];
        auto* group = new QGroupBox(Text(GroupText + 1 + i), this);
        c.shown = new QLineEdit(group);
        c.shown->setObjectName(ControlName("Edit", ids.shownValue));
        c.shown->setReadOnly(true);
        // The read-only field takes no focus, so tabbing goes past it to the entry.
        c.shown->setFocusPolicy(Qt::NoFocus);
        c.shown->setFont(fixed);
        c.entry = new QLineEdit(group);
        c.entry->setObjectName(ControlName("Edit", ids.entry));
        c.entry->setMaxLength(HighSpeedEntryLength);
        c.entry->setFont(fixed);
        // Room for six characters of the fixed font plus 16 pixels for the frame and margins.
        const int width = QFontMetrics(fixed).horizontalAdvance(QStringLiteral("000000")) + 16;
        c.shown->setFixedWidth(width);
        c.entry->setFixedWidth(width);
        c.set = new QPushButton(Text(SetText), group);
        c.set->setObjectName(ControlName("Button", ids.setButton));
        // Keeps Return from pressing Set while the button has the focus.
        c.set->setAutoDefault(false);
        c.on = new QCheckBox(Text(OnText), group);
        c.on->setObjectName(ControlName("Box", ids.onBox));
        c.off = new QCheckBox(Text(OffText), group);
        c.off->setObjectName(ControlName("Box", ids.offBox));

        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(Text(ValueText), group), 0, 0);
        grid->addWidget(c.shown, 0, 1);
        grid->addWidget(new QLabel(Text(EntryText), group), 1, 0);
        grid->addWidget(c.entry, 1, 1);
        grid->addWidget(c.set, 1, 2);
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(c.on);
        boxes->addWidget(c.off);
        boxes->addStretch(1);
        grid->addLayout(boxes, 2, 0, 1, 3);
        groups->addWidget(group);

        // The index is captured by value because the loop variable is gone when a click arrives.
        // The boxes use clicked rather than toggled: setChecked in Show emits toggled but not
        // clicked, so a redraw cannot call back into the model.
        connect(c.set, &QPushButton::clicked, this, [this, i] { Set(i); });
        connect(c.on, &QCheckBox::clicked, this, [this, i] { On(i); });
        connect(c.off, &QCheckBox::clicked, this, [this, i] { Off(i); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(MakeCloseButton());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SimHighInDialog::SetupWindow()
{
    model_.SetUp();
    for (int i = 0; i < HighSpeedInputCount; ++i) Show(i);
}

// Makes two independent check boxes behave as one switch. The box in force is checked and
// disabled, so it cannot be clicked off; only the other one can be chosen. On an active input On
// is checked and greyed while Off is free, and on an inactive one the reverse holds and the value,
// entry and Set are disabled too.
void SimHighInDialog::Show(int input)
{
    const Controls& c = Input(input);
    const bool active = model_.Active(input);
    c.shown->setText(QString::fromStdString(model_.ValueText(input)));
    c.on->setChecked(active);
    c.on->setEnabled(!active);
    c.off->setChecked(!active);
    c.off->setEnabled(active);
    c.shown->setEnabled(active);
    c.entry->setEnabled(active);
    c.set->setEnabled(active);
}

void SimHighInDialog::Set(int input)
{
    // The text goes to the model as typed. Redrawing afterwards shows the value the model now
    // holds, and the entry keeps its text.
    model_.Set(input, Input(input).entry->text().toStdString());
    Show(input);
}

void SimHighInDialog::On(int input)
{
    // The click has already checked the box by itself; Show then sets both boxes by what the model
    // reports.
    model_.On(input);
    Show(input);
}

void SimHighInDialog::Off(int input)
{
    model_.Off(input);
    Show(input);
}

} // namespace selvan
