/*
 * Lets the user pick a relay model and an option, holding the edits in choice_ until OK. The
 * constructor builds the widgets, SetupWindow fills them from the tables, and the list signals are
 * connected last. From then on each selection goes through choice_, and a new model also refreshes
 * the description and the enabled state of the option list. The tables, panel and strings are held
 * by reference and must outlive the dialog.
 */
#include "ladder/app/TypeDialog.h"

#include "ladder/program/ShellText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
constexpr int TitleText = 14000;
constexpr int ModelLabelText = 14101;
constexpr int DescriptionGroupText = 14104;
constexpr int OptionLabelText = 14110;

} // namespace

TypeDialog::TypeDialog(ProgramTables& tables, PanelState& panel, const platform::StringTable& strings,
                       QWidget* parent)
    : QDialog(parent), tables_(tables), panel_(panel), strings_(strings), models_(new QComboBox(this)),
      options_(new QComboBox(this)), description_(new QLabel(this))
{
    setObjectName(QStringLiteral("TypeDialog"));
    setWindowTitle(shellText(strings_, TitleText));
    models_->setObjectName(QStringLiteral("ModelList"));
    options_->setObjectName(QStringLiteral("OptionList"));
    description_->setObjectName(QStringLiteral("ModelDescription"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setMinimumSize(340, 64);

    auto* form = new QFormLayout;
    form->addRow(shellText(strings_, ModelLabelText), models_);
    form->addRow(shellText(strings_, OptionLabelText), options_);

    auto* group = new QGroupBox(shellText(strings_, DescriptionGroupText), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(description_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button box just emits signals and closes nothing itself, so both slots have to end the
    // dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &TypeDialog::CmOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &TypeDialog::CmCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addWidget(buttons);

    // Filling must come before the connections: the first item added to an empty combo box becomes
    // current, which would call EvModelChange(0) and replace, say, row 1 (model 0) by row 0 (model
    // 8) in choice_.
    SetupWindow();
    connect(models_, &QComboBox::currentIndexChanged, this, &TypeDialog::EvModelChange);
    connect(options_, &QComboBox::currentIndexChanged, this, &TypeDialog::EvOptionChange);
}

void TypeDialog::SetupWindow()
{
    choice_ = TypeChoiceFor(tables_);
    // Items go in table order, so a list index can serve as the row for selectRow.
    for (const TypeModelRow& row : TypeModelTable) models_->addItem(shellText(strings_, row.listTextId));
    models_->setCurrentIndex(choice_.row);
    for (int option = 0; option < TypeOptionCount; ++option) options_->addItem(QString::number(option));
    options_->setCurrentIndex(choice_.option);
    ShowDescription();
}

void TypeDialog::EvModelChange(int row)
{
    choice_.selectRow(row);
    ShowDescription();
}

void TypeDialog::EvOptionChange(int row) { choice_.selectOption(row); }

void TypeDialog::ShowDescription()
{
    description_->setText(shellText(strings_, choice_.descriptionId));
    options_->setEnabled(choice_.optionEnabled());
}

void TypeDialog::CmOk()
{
    // Stored before accept(), so whoever waits for the dialog's result finds the tables already
    // updated.
    ApplyTypeChoice(tables_, panel_, choice_);
    accept();
}

void TypeDialog::CmCancel() { reject(); }

} // namespace selvan
