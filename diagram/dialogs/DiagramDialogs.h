#pragma once
// The two small dialogs of a diagram window: the page count (modeless, one per view)
// and the program information texts with the print sections (modal).
#include "diagram/model/DiagramInfo.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace dorvik {

class CPageCountDlg : public QDialog {
    Q_OBJECT
public:
    // `pages`: the diagram's page count now; `setPageCount` applies the chosen one on OK.
    // `highestPage`: the highest page on which anything of the diagram lies (a block, a
    // comment or a point of a wire's route).
    CPageCountDlg(int pages, std::function<void(int)> setPageCount, int highestPage, const platform::StringTable& strings,
                  platform::MessageSink& messages, QWidget* parent = nullptr);

    QComboBox* pageList() const { return combo_; }
    void accept() override;

private:
    void OnSelChangePages(int position);

    std::function<void(int)> setPageCount_;
    platform::MessageSink& messages_;
    QComboBox* combo_;
    int m_nSel = 0;
    int m_nHighestPage = 1;
    int m_nPages = 1;
    bool restoring_ = false;
};

class CProgramInfoDlg : public QDialog {
    Q_OBJECT
public:
    CProgramInfoDlg(const ProgramInfo& info, const platform::StringTable& strings, QWidget* parent = nullptr);

    ProgramInfo Info() const;
    QLineEdit* textEdit(int index) const { return edits_[static_cast<std::size_t>(index)]; }

private:
    std::array<QLineEdit*, 6> edits_{};
    std::array<QCheckBox*, 3> sections_{};
};

} // namespace dorvik
