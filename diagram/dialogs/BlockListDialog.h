#pragma once
// The block list: every block of the diagram (or of the selection) in a fixed order,
// one item per block with its picture, the description of the selected item, and a
// double click that opens the block's own dialog and then shows the list again.
#include "diagram/dialogs/BlockListRows.h"
#include "diagram/model/Diagram.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace dorvik {

class BlockListDialog : public QDialog {
    Q_OBJECT
public:
    // `selection`: the block indices of the selection, in selection order, for the list
    // of the selected blocks; nothing for every block. `editBlock` opens a block's
    // dialog by its index (the block parameter editing).
    BlockListDialog(Diagram& diagram, const CModelInfo& model, std::optional<std::vector<int>> selection,
                    const platform::StringTable& strings, std::function<void(int)> editBlock,
                    QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QPlainTextEdit* details() const { return details_; }
    const std::vector<BlockListRow>& rows() const { return rows_; }

    void OnItemChanged(int item);
    void OnDblClk(int item);

private:
    void FillList();
    void ShowDetails(int item);

    Diagram& diagram_;
    const platform::StringTable& strings_;
    std::function<void(int)> editBlock_;
    std::vector<int> m_order;
    std::vector<BlockListRow> rows_;
    QListWidget* list_;
    QPlainTextEdit* details_;
};

} // namespace dorvik
