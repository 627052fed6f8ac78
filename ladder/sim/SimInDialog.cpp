/*
 * Builds an on and an off box for each entry of SimInOperands and keeps the pair in step with the
 * run-time tables. The index into that array is the shared key: it picks the boxes, is captured by
 * the click handlers and is what the model takes. A click goes through Click to the model's
 * Switch, and ShowState then reads the stored state back into the pair. SetupWindow must run after
 * construction, since the constructor neither disables boxes nor shows states.
 */
#include "ladder/sim/SimInDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
// Texts of template 40 (string 40000 + n).
constexpr int InputsGroupText = 900;
constexpr int MarkersGroupText = 901;
constexpr int ExpansionGroupText = 902;
constexpr int OnText = 903;
constexpr int OffText = 904;

char rowLetter(StateRow row) { return row == StateRow::I ? 'I' : row == StateRow::M ? 'M' : 'X'; }
} // namespace

SimInDialog::SimInDialog(QWidget* parent, ProgramTables& tables, RunTimeTables& run,
                         const platform::StringTable& strings)
    : SimDialogBase(parent, tables.Mode.SimInShown, strings, TemplateId), model_(tables, run)
{
    setObjectName(QStringLiteral("SimInDialog"));
    auto* groups = new QHBoxLayout;
    QGridLayout* grid = nullptr;
    // No operand has row Q, so the first one opens a group. A new group box then starts wherever
    // the row changes, which needs the operands of a row to stand together.
    StateRow current = StateRow::Q;
    for (int k = 0; k < SimInOperandCount; ++k) {
        const SimInOperand& op = SimInOperands[static_cast<std::size_t>(k)];
        if (op.row != current) {
            current = op.row;
            const int title = op.row == StateRow::I ? InputsGroupText
                              : op.row == StateRow::M ? MarkersGroupText : ExpansionGroupText;
            auto* group = new QGroupBox(Text(title), this);
            grid = new QGridLayout(group);
            grid->setHorizontalSpacing(10);
            grid->setVerticalSpacing(2);
            grid->setColumnStretch(3, 1);
            // The 15 markers fill rows 0..14. Row 15 takes the spare height, so the 12-row groups
            // stay packed at the top.
            grid->setRowStretch(15, 1);
            groups->addWidget(group);
        }
        const int row = op.number - 1;
        // The number is written in base 16, so input 10 is labelled "IA".
        auto* name = new QLabel(QStringLiteral("%1%2").arg(QLatin1Char(rowLetter(op.row))).arg(op.number, 0, 16).toUpper(), this);
        name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QStringLiteral("MM")));
        auto* on = new QCheckBox(Text(OnText), this);
        auto* off = new QCheckBox(Text(OffText), this);
        on->setObjectName(ControlName("Box", op.onBox));
        off->setObjectName(ControlName("Box", op.offBox));
        // The pair is switched by the dialog: a click always checks the clicked box.
        connect(on, &QCheckBox::clicked, this, [this, k] { Click(k, true); });
        connect(off, &QCheckBox::clicked, this, [this, k] { Click(k, false); });
        grid->addWidget(name, row, 0);
        grid->addWidget(on, row, 1);
        grid->addWidget(off, row, 2);
        onBoxes_[static_cast<std::size_t>(k)] = on;
        offBoxes_[static_cast<std::size_t>(k)] = off;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(MakeCloseButton());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QCheckBox* SimInDialog::Box(int id) const
{
    const auto box = simInBoxOfId(id);
    if (!box) return nullptr;
    const auto k = static_cast<std::size_t>(box->operand);
    return box->on ? onBoxes_[k] : offBoxes_[k];
}

void SimInDialog::SetupWindow()
{
    for (int k = 0; k < SimInOperandCount; ++k) {
        const bool enabled = model_.Enabled(k);
        onBoxes_[static_cast<std::size_t>(k)]->setEnabled(enabled);
        offBoxes_[static_cast<std::size_t>(k)]->setEnabled(enabled);
    }
    // setChecked does not emit clicked, so showing the states switches nothing and sets no change
    // flags.
    ShowStates();
    model_.SetUp();
}

void SimInDialog::ShowState(int operand)
{
    const bool on = model_.State(operand);
    onBoxes_[static_cast<std::size_t>(operand)]->setChecked(on);
    offBoxes_[static_cast<std::size_t>(operand)]->setChecked(!on);
}

void SimInDialog::ShowStates()
{
    for (int k = 0; k < SimInOperandCount; ++k) ShowState(k);
}

void SimInDialog::Click(int operand, bool on)
{
    // Qt has already toggled the clicked box. Reading the state back checks it again if it was
    // already on, unchecks its partner, and restores the old pair if Switch refused.
    model_.Switch(operand, on);
    ShowState(operand);
}

} // namespace selvan
