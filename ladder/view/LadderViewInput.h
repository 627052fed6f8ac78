#pragma once
// The ladder view's mouse on the editor window: pointer movement, clicks, double clicks,
// the right button with the row popup menu (menu 2000), the wheel and the vertical
// scroll bar go to LadderInput while the ladder view is shown; the pointer takes the
// shape LadderInput chooses. Installed on the editor window as an event filter.
#include "ladder/editor/LadderInput.h"
#include "ladder/editor/PointerPictures.h"

#include <QObject>

class QAction;
class QMenu;
class QScrollBar;
class QWidget;

namespace platform {
class StringTable;
}

namespace selvan {

class LadderViewInput : public QObject, public EditorInputWindow {
    Q_OBJECT
public:
    // Row popup commands of menu 2000.
    static constexpr int MarkFirstRowId = 20001;
    static constexpr int MarkLastRowId = 20002;
    static constexpr int CutRowsId = 20003;
    static constexpr int CopyRowsId = 20004;
    static constexpr int PasteRowsId = 20005;

    LadderViewInput(QWidget& window, ProgramTables& tables, EditorState& state, LadderEditor& editor,
                    EditorView& view, const platform::StringTable& strings);
    ~LadderViewInput() override;

    LadderInput& input() { return input_; }
    QScrollBar* scrollBar() const { return scrollBar_; }
    QMenu* rowPopup() const { return popup_; }
    QAction* popupAction(int id) const;
    // The pointer shape last set (0: the default arrow).
    int pointerShape() const { return pointerShape_; }

    // The window's vertical scroll bar (display rows); hidden while its range is empty.
    void SetScrollRange(int first, int last);
    void SetScrollPos(int position);

    // EditorInputWindow.
    void SetPointerShape(int id) override;
    void WarningBeep() override;
    void TrackRowPopup(int x, int y) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeScrollBar();
    void scrollAction(int action);
    void popupCommand(int id);
    bool ladderView() const { return tables_.Mode.LadderView; }
    void updateOrigin();

    QWidget& window_;
    ProgramTables& tables_;
    LadderEditor& editor_;
    EditorView& view_;
    LadderInput input_;
    PointerCursors cursors_;
    QScrollBar* scrollBar_;
    QMenu* popup_;
    int pointerShape_ = 0;
    int wheelRest_ = 0;
};

} // namespace selvan
