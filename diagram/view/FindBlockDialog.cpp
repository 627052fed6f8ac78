/*
 * Builds the find-block dialog and passes its input to a CBlockSearch made on the block list of
 * the view's document. The radio buttons set the search's field and direction as they are clicked,
 * while the texts are read afresh at each Find Next. A match goes to the view to be shown, and the
 * dialog stays open for the next one. When nothing further matches, a message is sent through the
 * view's message sink.
 */
#include "diagram/view/FindBlockDialog.h"

#include "diagram/model/MessageDialogs.h"
#include "diagram/view/DiagramView.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dorvik {

namespace {
constexpr int StrFindTitle = 40080;
constexpr int StrFindLabel = 40081;
constexpr int StrFindComment = 40082;
constexpr int StrFindByLabel = 40083;
constexpr int StrFindByComment = 40084;
constexpr int StrFindUp = 40085;
constexpr int StrFindDown = 40086;
constexpr int StrFindNext = 40087;
constexpr int StrFindDirection = 40088;
constexpr int StrNoFurtherBlock = 62134;
} // namespace

CFindBlockDlg::CFindBlockDlg(DiagramView& view, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), m_view(view), m_search(view.GetDocument().m_diagram.m_blockList)
{
    const auto t = [&strings](int n) { return QString::fromStdString(strings.text(n)); };
    setWindowTitle(t(StrFindTitle));
    m_editLabel = new QLineEdit(this);
    m_editComment = new QLineEdit(this);
    m_byLabel = new QRadioButton(t(StrFindByLabel), this);
    m_byComment = new QRadioButton(t(StrFindByComment), this);
    m_up = new QRadioButton(t(StrFindUp), this);
    m_down = new QRadioButton(t(StrFindDown), this);
    m_findNext = new QPushButton(t(StrFindNext), this);
    m_findNext->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(t(StrFindLabel), m_editLabel);
    form->addRow(t(StrFindComment), m_editComment);
    auto* field = new QHBoxLayout;
    field->addWidget(m_byLabel);
    field->addWidget(m_byComment);
    auto* directionBox = new QGroupBox(t(StrFindDirection), this);
    auto* direction = new QHBoxLayout(directionBox);
    // Adding the two direction buttons to the group box's layout makes the box their parent. Radio
    // buttons exclude each other per parent, so direction and field stay two independent choices.
    direction->addWidget(m_up);
    direction->addWidget(m_down);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // ActionRole emits neither accepted nor rejected, so Find Next leaves the dialog open.
    buttons->addButton(m_findNext, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(field);
    layout->addWidget(directionBox);
    layout->addWidget(buttons);

    // Labels by default, downwards.
    m_editComment->setEnabled(false);
    // setChecked does not emit clicked, so no handler runs for these defaults: the search's own
    // starting field and direction have to agree with them.
    m_byLabel->setChecked(true);
    m_down->setChecked(true);
    connect(m_byLabel, &QRadioButton::clicked, this, &CFindBlockDlg::OnByLabel);
    connect(m_byComment, &QRadioButton::clicked, this, &CFindBlockDlg::OnByComment);
    connect(m_up, &QRadioButton::clicked, this, &CFindBlockDlg::OnSearchUp);
    connect(m_down, &QRadioButton::clicked, this, &CFindBlockDlg::OnSearchDown);
    connect(m_findNext, &QPushButton::clicked, this, &CFindBlockDlg::OnFindNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CFindBlockDlg::OnByLabel()
{
    // Field 0 is the label, 1 the comment. The edit being disabled keeps its text for a later
    // switch back.
    m_search.SetField(0);
    m_editComment->setEnabled(false);
    m_editLabel->setEnabled(true);
}

void CFindBlockDlg::OnByComment()
{
    m_search.SetField(1);
    m_editLabel->setEnabled(false);
    m_editComment->setEnabled(true);
}

void CFindBlockDlg::OnSearchUp() { m_search.SearchUp(); }
void CFindBlockDlg::OnSearchDown() { m_search.SearchDown(); }

void CFindBlockDlg::OnFindNext()
{
    // Both texts are passed, including that of the disabled edit.
    const auto found = m_search.FindNext(m_editLabel->text().toStdString(), m_editComment->text().toStdString());
    if (found) {
        m_view.ShowFoundBlock(*found);
        return;
    }
    CMessageDlg dlg;
    dlg.m_nText = StrNoFurtherBlock;
    dlg.DoModal(m_view.Messages());
}

} // namespace dorvik
