/*
 * Shows the diagram's blocks, or a selection of them, as a list with a description below, and
 * opens a block's editor on a double click. m_order holds the block indices in display order, and
 * FillList derives rows_ and the widget's rows from it, so a row number serves for all three. An
 * edit can shift indices, so OnDblClk carries the order across it as labels and rebuilds
 * everything afterwards.
 */
#include "diagram/dialogs/BlockListDialog.h"

#include "diagram/dialogs/ItemViewClicks.h"
#include "diagram/model/Commands.h"
#include "diagram/model/DorvikPictures.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvik {

namespace {

inline constexpr int StrBlockListTitle = 40156;

// The picture of a block type: that of its block tool.
QIcon blockIcon(int type)
{
    // The first tool with this item type gives the picture; a type without a tool gets an empty
    // icon and its row shows text alone.
    for (const BlockTool& t : BlockTools)
        if (t.itemType == type) return CommandIcon(t.command);
    return {};
}

} // namespace

BlockListDialog::BlockListDialog(Diagram& diagram, const CModelInfo& model, std::optional<std::vector<int>> selection,
                                 const platform::StringTable& strings, std::function<void(int)> editBlock,
                                 QWidget* parent)
    : QDialog(parent), diagram_(diagram), strings_(strings), editBlock_(std::move(editBlock)),
      list_(new QListWidget(this)), details_(new QPlainTextEdit(this))
{
    setWindowTitle(QString::fromStdString(strings.text(StrBlockListTitle)));
    list_->setObjectName(QStringLiteral("1131"));
    list_->setIconSize(QSize(24, 24));
    HoldStillUnderClicks(*list_);
    details_->setObjectName(QStringLiteral("1132"));
    details_->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 2);
    layout->addWidget(details_, 1);
    layout->addWidget(buttons);
    resize(420, 520);

    std::vector<int> among;
    // No selection at all means every block, while a selection that is present but empty gives an
    // empty list.
    if (selection) {
        among = std::move(*selection);
    } else {
        among.resize(diagram_.m_blockList.Count());
        for (std::size_t i = 0; i < among.size(); ++i) among[i] = static_cast<int>(i);
    }
    m_order = BuildRowOrder(diagram_.m_blockList, among, model);
    FillList();

    // Connected after the first fill, so the description stays blank until a row becomes current.
    connect(list_, &QListWidget::currentRowChanged, this, &BlockListDialog::OnItemChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnDblClk(list_->row(item)); });
}

void BlockListDialog::FillList()
{
    // Clearing the list would otherwise report a change of the current row while rows_ still holds
    // the old contents.
    const QSignalBlocker block(list_);
    list_->clear();
    rows_ = BuildRows(diagram_.m_blockList, m_order, strings_);
    // Passing the list as parent both appends the item and hands its ownership to the list.
    for (const BlockListRow& row : rows_)
        new QListWidgetItem(blockIcon(row.m_nType), QString::fromStdString(row.m_strItemText), list_);
}

void BlockListDialog::ShowDetails(int item)
{
    // Qt reports -1 when no row is current, so this check is reached in normal use.
    if (item < 0 || item >= static_cast<int>(rows_.size())) return;
    details_->setPlainText(QString::fromStdString(RowDetails(rows_[static_cast<std::size_t>(item)], strings_)));
}

void BlockListDialog::OnItemChanged(int item)
{
    // Nothing selected keeps the description shown before.
    ShowDetails(item);
}

void BlockListDialog::OnDblClk(int item)
{
    if (item < 0 || item >= static_cast<int>(rows_.size()) || !editBlock_) return;
    // Copied out before the edit, because FillList replaces rows_.
    const int index = rows_[static_cast<std::size_t>(item)].m_nBlockIndex;
    const CItemBase* edited = diagram_.m_blockList.At(index);
    // The edit may rename the block and remove others (split pairs): the listed blocks
    // are found again by label, the edited one by its new label, each in its place.
    std::vector<std::string> labels = OrderLabels(diagram_.m_blockList, m_order);
    editBlock_(index);
    // The old pointer is only compared with the addresses in the list and is followed once a block
    // there matches, so an edited block that has gone is not read. Its new label replaces the old
    // one in the saved order, where m_order still holds the indices from before the edit.
    for (const CItemBase& b : diagram_.m_blockList) {
        if (&b != edited) continue;
        for (std::size_t k = 0; k < m_order.size(); ++k)
            if (m_order[k] == index) labels[k] = edited->m_strLabel;
    }
    m_order = ResolveOrder(diagram_.m_blockList, labels);
    FillList();
    // The list may have become shorter: with row 7 edited and six rows left, row 5 becomes
    // current.
    list_->setCurrentRow(std::min(item, list_->count() - 1));
    ShowDetails(item);
}

} // namespace dorvik
