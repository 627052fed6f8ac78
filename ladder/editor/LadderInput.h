#pragma once
// The keyboard and mouse of the ladder view (EditorWindow::EvKeyDown and the mouse
// handlers while LadderView is set): every key and click is decided here, by key,
// model, column kind and run state, and carried out by the editing operations of
// LadderEditor. The device-panel view has its own input; the window routes each event
// by LadderView.
#include "ladder/editor/EditorInputWindow.h"
#include "ladder/editor/EditorState.h"
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/editor/PointerShapes.h"
#include "ladder/program/ProgramTables.h"

namespace selvan {

// Scroll-bar codes of EvVScroll.
namespace ScrollCode {
constexpr int LineUp = 0;
constexpr int LineDown = 1;
constexpr int PageUp = 2;
constexpr int PageDown = 3;
constexpr int ThumbPosition = 4;
constexpr int ThumbTrack = 5;
} // namespace ScrollCode

class LadderInput {
public:
    LadderInput(ProgramTables& tables, EditorState& state, LadderEditor& editor, EditorView& view,
                EditorInputWindow& window);

    // LadderOriginX of the window (client pixels); the grid's left edge is 40 further.
    void SetLadderOriginX(int x) { originX_ = x; }
    int LadderOriginX() const { return originX_; }

    // ---- keys (virtual-key codes) ----
    // Drops the palette tool, carries out the key and invalidates the window.
    void EvKeyDown(int key);
    // Shift and Ctrl going up clear the editor's modifier flags.
    void EvKeyUp(int key);

    // ---- mouse (client coordinates) ----
    // Hover: HoverColumn, HoverRow, HoverValid, HoverBlockCoil and the pointer shape.
    // Changes nothing else and does not invalidate.
    void EvMouseMove(int x, int y);
    // Cancels a row selection, moves the cursor to the hovered cell and applies the tool.
    void EvLButtonDown();
    // Opens the editor of the hovered element or comment row.
    void EvLButtonDblClk();
    void EvLButtonUp();
    // Drops the tool, or opens the row popup menu at the point.
    void EvRButtonDown(int x, int y);
    void EvRButtonUp() {}
    // The vertical scroll bar: a ScrollCode and, for ThumbTrack, the thumb's display row.
    void EvVScroll(int code, int thumb);

private:
    bool editable() const;
    bool onLadderRow() const;
    char coilLetter() const;
    void updateScrollBar();
    bool stepCursor(int code);
    void keepScrollRange(int lastRowBefore);
    void dropTool();
    void cancelSelection();
    void insertCommentRow();
    void editCommentRow();
    int presetNumber(char letter) const;
    void contactEntry(char letter);
    void coilEntry(char letter);
    void placeByColumn(char letter, bool contactKind, bool coilKind);
    void lineKey();
    void spaceKey();
    void editCoilAtCursor();
    void letterKey(int key);
    void applyTool(int tool);

    ProgramTables& t_;
    EditorState& state_;
    LadderEditor& editor_;
    EditorView& view_;
    EditorInputWindow& window_;
    int originX_ = 0;
};

} // namespace selvan
