/*
 * Shows the blocks' labels and comments in a two-column table and writes the comments back when
 * the dialog is accepted. The constructor keeps the rows as first read in original_, against which
 * edits are compared to set m_bModified. Blocks stay untouched until accept, which OK calls
 * directly and closeEvent calls when the user answers Yes. The discard button goes round both the
 * write-back and the question.
 */
#include "diagram/dialogs/NameGridDialog.h"

#include "diagram/dialogs/ItemViewClicks.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dorvik {

namespace {
inline constexpr int StrNameGridTitle = 40157;
inline constexpr int StrDiscard = 40159;
inline constexpr int StrHeaderComment = 62234;
inline constexpr int StrHeaderLabel = 62235;
} // namespace

NameGridDialog::NameGridDialog(CItemList& blocks, const platform::StringTable& strings,
                               platform::MessageSink& messages, std::function<void()> applied, QWidget* parent)
    : QDialog(parent), blocks_(blocks), messages_(messages), applied_(std::move(applied)),
      grid_(new QTableWidget(this))
{
    setWindowTitle(QString::fromStdString(strings.text(StrNameGridTitle)));
    grid_->setObjectName(QStringLiteral("1116"));
    grid_->setColumnCount(2);
    grid_->setHorizontalHeaderLabels(
        {QString::fromStdString(strings.text(StrHeaderLabel)), QString::fromStdString(strings.text(StrHeaderComment))});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    HoldStillUnderClicks(*grid_);
    original_ = NameGridRows(blocks_);
    grid_->setRowCount(static_cast<int>(original_.size()));
    for (std::size_t r = 0; r < original_.size(); ++r) {
        auto* label = new QTableWidgetItem(QString::fromStdString(original_[r].label));
        // The label is the key by which ApplyNameGrid finds the blocks, so it must stay as it was
        // read.
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        label->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(static_cast<int>(r), 0, label);
        grid_->setItem(static_cast<int>(r), 1, new QTableWidgetItem(QString::fromStdString(original_[r].comment)));
    }
    // Connected only after the cells are filled, so that filling them does not count as editing.
    // The text is compared because the signal also comes for changes other than text. Typing the
    // old comment back does not clear the flag once it is set.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const auto r = static_cast<std::size_t>(item->row());
        if (item->column() == 1 && r < original_.size() && item->text().toStdString() != original_[r].comment)
            m_bModified = true;
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    QPushButton* discard = buttons->addButton(QString::fromStdString(strings.text(StrDiscard)),
                                              QDialogButtonBox::RejectRole);
    discard->setObjectName(QStringLiteral("1338"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(discard, &QPushButton::clicked, this, [this] {
        // Set before reject so that a close event that follows puts no question.
        discarding_ = true;
        reject();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    resize(420, 480);
}

NameGridDialog::~NameGridDialog()
{
    // The grid goes after this dialog's own members, and a cell whose comment is being
    // typed takes the text as it goes: the dialog no longer hears of it.
    grid_->disconnect(this);
}

void NameGridDialog::accept()
{
    // A comment being typed counts: moving the current cell commits it.
    grid_->setCurrentIndex(QModelIndex());
    // All rows are handed over, changed or not, and every cell exists because the constructor
    // filled both columns. Blocks are found by label and not by row number, so their order in the
    // list does not matter here.
    std::vector<NameGridRow> rows;
    for (int r = 0; r < grid_->rowCount(); ++r)
        rows.push_back({grid_->item(r, 0)->text().toStdString(), grid_->item(r, 1)->text().toStdString()});
    ApplyNameGrid(blocks_, rows);
    // Cleared only now, since committing the open cell above can itself set the flag.
    m_bModified = false;
    // The callback runs even when no comment differed, and before the dialog closes; it may be
    // empty.
    if (applied_) applied_();
    QDialog::accept();
}

// Asks only when there are edits that were not discarded. Cancel ignores the event, which keeps
// the window open with its edits; Yes goes through accept, so the comments are written before the
// window closes; any other answer drops the edits and leaves the closing to QDialog.
void NameGridDialog::closeEvent(QCloseEvent* event)
{
    if (m_bModified && !discarding_) {
        platform::Message m;
        m.textId = MsgKeepNameChanges;
        m.icon = platform::MessageIcon::Question;
        m.buttons = platform::MessageButtons::YesNoCancel;
        const platform::MessageAnswer answer = messages_.show(m);
        if (answer == platform::MessageAnswer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == platform::MessageAnswer::Yes) {
            accept();
            event->accept();
            return;
        }
        m_bModified = false;
    }
    QDialog::closeEvent(event);
}

} // namespace dorvik
