#pragma once
// The operand-name grid: every block's label with its comment, the comments edited in
// place and written back on OK to every block that bears the row's label. Closing with
// unsaved changes asks whether to keep them; the discard button writes nothing.
#include "diagram/dialogs/NameGridModel.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace dorvik {

inline constexpr int MsgKeepNameChanges = 62241;

class NameGridDialog : public QDialog {
    Q_OBJECT
public:
    // `applied` runs after comments were written back (the view repaints).
    NameGridDialog(CItemList& blocks, const platform::StringTable& strings, platform::MessageSink& messages,
                   std::function<void()> applied, QWidget* parent = nullptr);
    ~NameGridDialog() override;

    QTableWidget* grid() const { return grid_; }
    bool IsModified() const { return m_bModified; }
    void accept() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CItemList& blocks_;
    platform::MessageSink& messages_;
    std::function<void()> applied_;
    QTableWidget* grid_;
    std::vector<NameGridRow> original_;
    bool m_bModified = false;
    bool discarding_ = false;
};

} // namespace dorvik
