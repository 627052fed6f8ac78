#pragma once
// The find-block dialog: finds a block of the view's diagram by its label or by its
// comment, downwards or upwards in top-to-bottom order, selecting each match and
// scrolling to it; says so when no further block matches.
#include "diagram/view/BlockSearch.h"
#include "platform/StringTable.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace dorvik {

class DiagramView;

class CFindBlockDlg : public QDialog {
    Q_OBJECT
public:
    CFindBlockDlg(DiagramView& view, const platform::StringTable& strings, QWidget* parent = nullptr);

    void OnByLabel();
    void OnByComment();
    void OnSearchUp();
    void OnSearchDown();
    void OnFindNext();

    QLineEdit* labelEdit() const { return m_editLabel; }
    QLineEdit* commentEdit() const { return m_editComment; }
    QPushButton* findNextButton() const { return m_findNext; }
    QRadioButton* byCommentButton() const { return m_byComment; }
    QRadioButton* upButton() const { return m_up; }
    const CBlockSearch& Search() const { return m_search; }

private:
    DiagramView& m_view;
    CBlockSearch m_search;
    QLineEdit* m_editLabel;
    QLineEdit* m_editComment;
    QRadioButton* m_byLabel;
    QRadioButton* m_byComment;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
};

} // namespace dorvik
