/*
 * Builds the two dialogs from string-table texts and moves values between their widgets and the
 * caller. The page-count dialog works on combo positions, one less than the page count. Each
 * change of selection passes through OnSelChangePages, which may ask for confirmation and put the
 * selection back, and only accept hands a count to the callback. The program-information dialog
 * copies a ProgramInfo into its widgets once, and the caller collects the result through Info, as
 * its OK button stores nothing itself.
 */
#include "diagram/dialogs/DiagramDialogs.h"

#include "diagram/model/MessageDialogs.h"
#include "diagram/model/StringIds.h"
#include "diagram/model/ViewGeometry.h"
#include "platform/LineEditRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvik {

namespace {

QString text(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }

QDialogButtonBox* okCancel(QDialog* dlg, const platform::StringTable& s)
{
    auto* buttons = new QDialogButtonBox(dlg);
    buttons->addButton(text(s, StrButtonOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(text(s, StrButtonCancel), QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so for the page-count dialog this connection runs
    // CPageCountDlg::accept, which applies the count before closing.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return buttons;
}

} // namespace

CPageCountDlg::CPageCountDlg(int pages, std::function<void(int)> setPageCount, int highestPage,
                             const platform::StringTable& strings, platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), setPageCount_(std::move(setPageCount)), messages_(messages), m_nHighestPage(highestPage),
      m_nPages(pages)
{
    setWindowTitle(text(strings, StrPagesTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    combo_ = new QComboBox(this);
    for (int p = MinPages; p <= MaxPages; ++p) combo_->addItem(QString::number(p));
    // Positions and counts are converted by adding or taking 1 throughout, which holds only while
    // the list starts at one page: for 3 pages, position 2 is selected.
    combo_->setCurrentIndex(m_nPages - 1);
    m_nSel = m_nPages - 1;
    auto* form = new QFormLayout;
    form->addRow(text(strings, StrPagesLabel), combo_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, strings));
    setMinimumWidth(260);
    // Connected last, because filling the list and selecting the first value also change the
    // current index, and those changes must not bring up the confirmation.
    connect(combo_, &QComboBox::currentIndexChanged, this, &CPageCountDlg::OnSelChangePages);
}

void CPageCountDlg::OnSelChangePages(int position)
{
    if (restoring_) return;
    m_nSel = position;
    if (!PageCountNeedsConfirm(position + 1, m_nHighestPage)) return;
    // Fewer pages than the diagram uses: only after the user's confirmation.
    CConfirmDlg ask;
    ask.m_nText = StrFewerPages;
    if (ask.DoModal(messages_) == IdOk) return;
    // setCurrentIndex emits its signal before it returns and so re-enters this method. The flag
    // makes that inner call return at once; without it the restored selection would be checked as
    // if the user had chosen it and could ask again.
    restoring_ = true;
    m_nSel = RefusedPageCount(m_nPages, m_nHighestPage) - 1;
    combo_->setCurrentIndex(m_nSel);
    restoring_ = false;
}

// Takes the position from the combo box itself, so the count applied is the one on display:
// position 4 calls setPageCount_(5). An empty selection (-1) applies nothing, yet the dialog still
// closes. The callback also runs when the count is unchanged, and it must hold a function, since
// it is called without a test.
void CPageCountDlg::accept()
{
    m_nSel = combo_->currentIndex();
    if (m_nSel >= 0 && m_nSel < MaxPages) setPageCount_(m_nSel + 1);
    QDialog::accept();
}

CProgramInfoDlg::CProgramInfoDlg(const ProgramInfo& info, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(text(strings, StrInfoTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Texts 0 to 3 are the title block's second column, 4 and 5 its fourth.
    constexpr std::array<int, 6> labels = {62198, 62199, 62200, 62201, 62202, 62203};
    auto* fields = new QGroupBox(this);
    auto* form = new QFormLayout(fields);
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* edit = new QLineEdit(QString::fromStdString(info.texts[k]), this);
        edit->setMinimumWidth(ProgramInfoLimits[k] > 25 ? 420 : 200);
        edits_[k] = edit;
        form->addRow(text(strings, labels[k]), edit);
        // A change takes what fits of what it brings, as one undo step of the field.
        platform::SetEditRule(edit, [k](const QString& held, const QString& offered, int cursor) {
            // The field number is captured by value because the rule runs while the user types,
            // long after the loop variable is gone.
            return platform::TakeWhatFits(held, offered, cursor,
                                          [k](const QString& t) { return ProgramInfoFits(k, t.toStdString()); });
        });
    }
    auto* print = new QGroupBox(text(strings, StrInfoPrint), this);
    auto* row = new QHBoxLayout(print);
    const std::array<bool, 3> flags = {info.printDiagram, info.printOperands, info.printHmi};
    for (int i = 0; i < 3; ++i) {
        // The three captions must have consecutive string ids starting at StrInfoPrintDiagram, in
        // the same order as the flags above and the reads in Info.
        auto* box = new QCheckBox(text(strings, StrInfoPrintDiagram + i), print);
        box->setChecked(flags[static_cast<std::size_t>(i)]);
        sections_[static_cast<std::size_t>(i)] = box;
        row->addWidget(box);
    }
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(print);
    layout->addWidget(okCancel(this, strings));
}

// Reads the widgets at the moment of the call, so it gives the edited values even after the dialog
// has closed, as long as the dialog object exists.
ProgramInfo CProgramInfoDlg::Info() const
{
    ProgramInfo info;
    for (std::size_t k = 0; k < edits_.size(); ++k) info.texts[k] = edits_[k]->text().toStdString();
    info.printDiagram = sections_[0]->isChecked();
    info.printOperands = sections_[1]->isChecked();
    info.printHmi = sections_[2]->isChecked();
    return info;
}

} // namespace dorvik
