/*
 * Shows one operand kind's symbol names at a time in a fixed set of row widgets and leaves all
 * storing to a SymbolListModel. Typed names live only in the line edits until visibleNames() hands
 * them to the model, so changing the kind, OK and the close box each pass the rows on before the
 * widgets are refilled or the dialog ends. The program tables change on OK, or on Yes in the close
 * box's question; the Cancel button drops the working copy unasked.
 */
#include "ladder/editor/SymbolList.h"

#include "ladder/editor/ByteLimitedEdit.h"
#include "ladder/program/ShellText.h"
#include "platform/Messages.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
// Radio 102, for example, takes text 16102. The highest radio id is 119, so these texts end at
// 16119, below the two group titles.
constexpr int Texts = 16000;                     // the dialog's texts: 16000 + control id (0: the title)
constexpr int KindGroupText = 16200;
constexpr int ModeGroupText = 16201;
constexpr int SaveQuestion = 1043;
constexpr int SaveCaption = 1003;

QString idName(const char* prefix, int id) { return QString::fromLatin1(prefix) + QString::number(id); }
} // namespace

SymbolList::SymbolList(ProgramTables& tables, platform::MessageSink& messages, const platform::StringTable& strings,
                       QWidget* parent)
    : QDialog(parent), model_(tables), messages_(messages)
{
    setObjectName(QStringLiteral("SymbolList"));
    setWindowTitle(shellText(strings, Texts));
    // The system's 3D face colour.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // Has no parent until addLayout below puts it into the dialog's layout; the labels and edits
    // belong to the dialog from the start.
    auto* rows = new QGridLayout;
    for (int r = 0; r < SymbolListRows; ++r) {
        auto* label = new QLabel(this);
        label->setObjectName(idName("Label", LabelIds[static_cast<std::size_t>(r)]));
        // Labels stay empty on rows the kind does not use, so a minimum width keeps the column
        // from changing with the kind.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(idName("Edit", EditIds[static_cast<std::size_t>(r)]));
        // The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 uses up
        // two of them.
        LimitToBytes(edit, SymbolName::maxLength);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
        label->setBuddy(edit);
        rows->addWidget(label, r, 0);
        rows->addWidget(edit, r, 1);
        labels_[static_cast<std::size_t>(r)] = label;
        edits_[static_cast<std::size_t>(r)] = edit;
    }

    auto* kindBox = new QGroupBox(shellText(strings, KindGroupText), this);
    auto* kindLayout = new QGridLayout(kindBox);
    auto* kindGroup = new QButtonGroup(this);
    for (int k = 0; k < SymbolListKindCount; ++k) {
        const int id = KindIds[static_cast<std::size_t>(k)];
        auto* radio = new QRadioButton(shellText(strings, Texts + id), kindBox);
        radio->setObjectName(idName("Radio", id));
        kindGroup->addButton(radio);
        // Two columns of six: k = 7 (H) lands in row 1 of column 1.
        kindLayout->addWidget(radio, k % 6, k / 6);
        // clicked, unlike toggled, is not emitted by setChecked, so the setChecked call in CmKind
        // does not start CmKind again.
        connect(radio, &QRadioButton::clicked, this, [this, k] { CmKind(k); });
        kinds_[static_cast<std::size_t>(k)] = radio;
    }
    auto* modeBox = new QGroupBox(shellText(strings, ModeGroupText), this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    for (int mode = 0; mode < 3; ++mode) {
        // The position in ModeIds is the mode, not the order of the ids: mode 0 is Radio115.
        const int id = ModeIds[static_cast<std::size_t>(mode)];
        auto* radio = new QRadioButton(shellText(strings, Texts + id), modeBox);
        radio->setObjectName(idName("Radio", id));
        modeLayout->addWidget(radio);
        // Changes the model's own mode only; the setting follows in Accept.
        connect(radio, &QRadioButton::clicked, this, [this, mode] { model_.SetDisplayMode(mode); });
        modes_[static_cast<std::size_t>(mode)] = radio;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SymbolList::CmOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);   // nothing asked, nothing written

    auto* side = new QVBoxLayout;
    side->addWidget(kindBox);
    side->addWidget(modeBox);
    side->addStretch();
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(side);
    // Must come last, as it uses the label, edit and radio arrays filled above.
    SetupWindow();
}

void SymbolList::SetupWindow()
{
    // Matches the model, which starts with kind 0 (I). No model's list of disabled letters
    // contains I, so the checked button is always enabled.
    kinds_[0]->setChecked(true);
    const auto disabled = DisabledSymbolKinds(model_.Tables().ModelCode());
    for (int k = 0; k < SymbolListKindCount; ++k) kinds_[static_cast<std::size_t>(k)]->setEnabled(!disabled[static_cast<std::size_t>(k)]);
    // The model's constructor has already brought the mode into 0..2, so it is a valid index.
    modes_[static_cast<std::size_t>(model_.DisplayMode())]->setChecked(true);
    FillRows();
}

void SymbolList::FillRows()
{
    const int kind = model_.CurrentKind();
    const std::vector<std::string> names = model_.CurrentNames();
    const int n = static_cast<int>(names.size());
    for (int r = 0; r < SymbolListRows; ++r) {
        QLabel* label = labels_[static_cast<std::size_t>(r)];
        QLineEdit* edit = edits_[static_cast<std::size_t>(r)];
        const bool used = r < n;
        label->setText(used ? QString::fromStdString(SymbolRowLabel(kind, r)) : QString());
        ShowFieldText(edit, used ? QString::fromStdString(names[static_cast<std::size_t>(r)]) : QString());
        edit->setEnabled(used || r == 0);           // the first row is always enabled
    }
}

// Returns a text for every row, unused ones included; the model ignores those past the kind's
// number of names.
std::vector<std::string> SymbolList::visibleNames() const
{
    std::vector<std::string> rows;
    for (const QLineEdit* edit : edits_) rows.push_back(edit->text().toStdString());
    return rows;
}

void SymbolList::CmKind(int kind)
{
    // Must run before FillRows, which overwrites the edits with the new kind's names.
    model_.SelectKind(kind, visibleNames());
    // A click has already checked the button; a direct call of CmKind has not.
    kinds_[static_cast<std::size_t>(kind)]->setChecked(true);
    FillRows();
}

void SymbolList::CmOk()
{
    model_.Accept(visibleNames());
    accept();
}

void SymbolList::closeEvent(QCloseEvent* event)
{
    // The check may copy the visible rows into the working copy, which does no harm on any answer:
    // No discards the copy and Yes stores the same rows again.
    if (!model_.CloseAsks(visibleNames())) {
        event->accept();
        QDialog::reject();
        return;
    }
    platform::Message question;
    question.textId = SaveQuestion;
    question.captionId = SaveCaption;
    question.icon = platform::MessageIcon::Question;
    question.buttons = platform::MessageButtons::YesNoCancel;
    question.defaultAnswer = platform::MessageAnswer::No;
    switch (messages_.show(question)) {
    case platform::MessageAnswer::Yes:
        event->accept();
        CmOk();
        break;
    case platform::MessageAnswer::No:
        event->accept();
        QDialog::reject();
        break;
    default:
        event->ignore();                            // the dialog stays open with its edits
        break;
    }
}

} // namespace selvan
