/*
 * Builds the contact dialog and keeps its widgets in step with a ContactEditModel. User actions go
 * from the widgets' signals into the model; Sync then copies the model's control states back after
 * a tab or list choice. Typed text goes to the model without a Sync, and accept hands it over once
 * more before asking the model whether the dialog may close. The connections are made after the
 * tabs are filled, so building the window does not change the model.
 */
#include "ladder/params/ContactEdit.h"

#include "ladder/params/ContactPictures.h"
#include "ladder/params/ParamWidgets.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace selvan {

namespace {
// String numbers of the window's own captions.
constexpr int TitleText = 5100;
constexpr int NumberText = 5102;
constexpr int OpenText = 5103;
constexpr int ClosedText = 5104;
constexpr int KindNameFirst = 5114;   // I X Q Y M T C R G D - ' ': 5114..5125

// The position in the string gives the caption number: M is at index 4, so its text is 5118. An
// unlisted letter gives 0.
int kindNameOf(char letter)
{
    const std::string_view order = "IXQYMTCRGD- ";
    const auto i = order.find(letter);
    return i == std::string_view::npos ? 0 : KindNameFirst + static_cast<int>(i);
}
} // namespace

ContactEdit::ContactEdit(int modelCode, int tab, int number, bool normallyClosed,
                         const platform::StringTable& strings, platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), model_(modelCode, tab, number, normallyClosed, messages)
{
    setObjectName(QStringLiteral("ContactEdit"));
    setWindowTitle(ResourceText(strings, TitleText));

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("c101"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    for (const auto& caption : model_.TabCaptions()) {
        const int i = tabs_->addTab(QString::fromStdString(caption));
        // A three-character caption is a quoted letter, such as '-' in quotes, so the letter is in
        // the middle. The other captions start with it.
        const char letter = caption.size() == 3 ? caption[1] : caption[0];
        tabs_->setTabToolTip(i, ResourceText(strings, kindNameOf(letter)));
    }

    letter_ = new QLabel(this);
    letter_->setObjectName(QStringLiteral("c106"));
    StyleKindLetter(letter_);
    number_ = new QComboBox(this);
    number_->setObjectName(QStringLiteral("c105"));
    number_->setEditable(true);
    NoInlineCompletion(number_);
    // Text typed by the user must not become a list entry, because SelectNumber takes the index in
    // the list as the number minus 1.
    number_->setInsertPolicy(QComboBox::NoInsert);
    number_->setMinimumContentsLength(3);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("c107"));

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(ResourceText(strings, NumberText), this));
    numberRow->addSpacing(8);
    numberRow->addWidget(letter_);
    numberRow->addWidget(number_);
    numberRow->addWidget(hint_);
    numberRow->addStretch(1);

    auto* kind = new QGroupBox(this);
    auto* kindLayout = new QGridLayout(kind);
    open_ = new QRadioButton(ResourceText(strings, OpenText), kind);
    open_->setObjectName(QStringLiteral("c102"));
    closed_ = new QRadioButton(ResourceText(strings, ClosedText), kind);
    closed_->setObjectName(QStringLiteral("c103"));
    const QColor ink = palette().color(QPalette::WindowText);
    const qreal ratio = devicePixelRatioF();
    auto* openPicture = new QLabel(kind);
    openPicture->setPixmap(ContactPicture(false, ink, ratio));
    auto* closedPicture = new QLabel(kind);
    closedPicture->setPixmap(ContactPicture(true, ink, ratio));
    kindLayout->addWidget(openPicture, 0, 0);
    kindLayout->addWidget(open_, 0, 1);
    kindLayout->setColumnMinimumWidth(2, 24);
    kindLayout->addWidget(closedPicture, 0, 3);
    kindLayout->addWidget(closed_, 0, 4);
    kindLayout->setColumnStretch(5, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ContactEdit::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ContactEdit::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addSpacing(6);
    layout->addLayout(numberRow);
    layout->addWidget(kind);
    layout->addStretch(1);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Selecting a tab changes several controls in the model (number list, hint, radio buttons), so
    // a Sync has to follow.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        model_.SelectTab(i);
        Sync();
    });
    // Qt emits activated for a user's choice and not for a selection set by code, so Sync does not
    // come back through here.
    connect(number_, &QComboBox::activated, this, [this](int i) {
        model_.SelectNumber(i);
        Sync();
    });
    connect(number_, &QComboBox::editTextChanged, this,
            [this](const QString& t) { model_.SetNumberText(t.toStdString()); });
    // clicked, unlike toggled, is not emitted by setChecked, so showing the model's state does not
    // report a new choice to it.
    connect(open_, &QRadioButton::clicked, this, [this] { model_.SetNormallyClosed(false); });
    connect(closed_, &QRadioButton::clicked, this, [this] { model_.SetNormallyClosed(true); });
    Sync();
    number_->setFocus();
}

// Sync relies on this mapping for the identifiers it loops over. An unknown identifier gives a
// null pointer.
QWidget* ContactEdit::control(int id) const
{
    switch (id) {
    case ContactCtl::Tabs: return tabs_;
    case ContactCtl::NormallyOpen: return open_;
    case ContactCtl::NormallyClosed: return closed_;
    case ContactCtl::Number: return number_;
    case ContactCtl::Letter: return letter_;
    case ContactCtl::NumberHint: return hint_;
    default: return nullptr;
    }
}

void ContactEdit::Sync()
{
    {
        // Without the block, setCurrentIndex would emit currentChanged and run SelectTab, which
        // sets the number to 1. A dialog opened on a tab other than the first would then lose the
        // number it was given.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(model_.Tab());
    }
    for (const int id : {ContactCtl::NormallyOpen, ContactCtl::NormallyClosed, ContactCtl::Number, ContactCtl::Letter,
                         ContactCtl::NumberHint})
        ShowControlState(control(id), model_.Control(id));
}

// Overrides the QDialog slot that the OK button triggers. A refused number leaves the dialog open,
// with the text selected so that the next key replaces it.
void ContactEdit::accept()
{
    model_.SetNumberText(number_->currentText().toStdString());
    if (!model_.Ok()) {
        number_->setFocus();
        number_->lineEdit()->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace selvan
