// The mouse of the ladder view: the hovered cell and the pointer shape, clicks with the
// palette tools, double clicks, the right button and the vertical scroll bar.
#include "ladder/editor/CursorColumns.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/editor/LadderInput.h"
#include "ladder/program/DisplayRows.h"

#include <algorithm>
#include <string_view>

namespace selvan {

namespace {

// Element and line tools cannot be used on a comment row; the pointer (0), the eraser
// (12) and the row insertions (13, 14) can.
bool isElementTool(int tool) { return (tool >= 1 && tool <= 11) || (tool >= 15 && tool <= 18); }

// Busy for the whole run of a button handler.
class BusyScope {
public:
    explicit BusyScope(ModeFlags& mode) : mode_(mode) { mode_.Busy = true; }
    ~BusyScope() { mode_.Busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ModeFlags& mode_;
};
} // namespace

void LadderInput::EvMouseMove(int x, int y)
{
    state_.HoverValid = false;
    state_.HoverBlockCoil = false;
    const int rpp = editor_.RowsPerPage();
    const LadderPointerPlace place = LadderPointerAt(originX_, rpp, x, y);
    if (place.Inside) {
        state_.HoverColumn = place.Column;
        state_.HoverRow = place.Row;
        const int row = state_.ScrollOffset / rpp + place.Row;
        const bool comment = IsCommentRow(t_, row);
        // Below the last display row there is no row (the partly visible row at the end
        // of the program).
        const bool belowProgram = row > LastDisplayRow(t_);
        state_.HoverValid = !belowProgram && !(comment && isElementTool(state_.CurrentTool));
        if (t_.Mode.ViewOption402 && place.Column == CoilCursorColumn && !comment && row <= LastDisplayRow(t_)) {
            const int line = editor_.LadderLineOfRow(row);
            if (line >= 0 && line < LadderLineCount) {
                const auto letter =
                    static_cast<char>(t_.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + CoilColumn + 1)]);
                state_.HoverBlockCoil = IsBlockCoilLetter(letter);
            }
        }
    }
    window_.SetPointerShape(HoverPointerShape(state_.CurrentTool, place, state_.HoverValid, state_.LastNcFlag));
}

void LadderInput::cancelSelection()
{
    if (state_.SelectionFirstRow == 0 && state_.SelectionLastRow == 0) return;
    state_.SelectionFirstRow = 0;
    state_.SelectionLastRow = 0;
    t_.Mode.FullRedraw = true;
}

void LadderInput::EvLButtonDown()
{
    BusyScope busy(t_.Mode);
    cancelSelection();
    if (!state_.HoverValid) {
        view_.Repaint(false);
        return;
    }
    const int rpp = editor_.RowsPerPage();
    state_.CursorColumn = state_.HoverColumn;
    state_.CursorRow = state_.HoverRow;
    if (state_.CursorRow >= rpp) {
        // The partly visible row below the page: it becomes the page's last row.
        state_.CursorRow = rpp - 1;
        if (state_.ScrollOffset + rpp <= (ClampedCommentRowCount(t_) + LadderLineCount - rpp) * rpp) {
            state_.ScrollOffset += rpp;
            t_.Mode.FullRedraw = true;
        }
    }
    updateScrollBar();
    view_.Repaint(false);
    const int lastRow = LastDisplayRow(t_);
    applyTool(state_.CurrentTool);
    keepScrollRange(lastRow);
    view_.Repaint(false);
}

// The tool on the cursor's cell, by the cursor's column kind. A tool that does not fit
// the column beeps.
void LadderInput::applyTool(int tool)
{
    if (tool == 0) return;
    const int c = state_.CursorColumn;
    // Tools that act the same in every column.
    switch (tool) {
    case 12: editor_.DeleteAtCursor(); return;        // the selection was cancelled: erases the cell or asks for the row
    case 13: editor_.InsertLine(); return;
    case 14:
        if (t_.CommentRowCount() < MaxCommentRows) insertCommentRow();
        return;
    default: break;
    }
    const char letter = ToolLetter(tool);
    if (IsContactColumn(c)) {
        if ((tool >= 1 && tool <= 8) || tool == 15 || tool == 16) {
            const auto offset = editor_.CursorContactOffset();
            if (!offset) return;
            const int nc = LastNcFlagIndex(letter);
            editor_.EnterContact(*offset, letter, presetNumber(letter),
                                 nc >= 0 && state_.LastNcFlag[static_cast<std::size_t>(nc)] != 0);
        } else if (tool == 10) {
            editor_.PlaceConnectingLine();
        } else {
            window_.WarningBeep();
        }
    } else if (IsLinkColumn(c)) {
        if (tool == 11) editor_.PlaceLinkAtCursor();
        else window_.WarningBeep();
    } else if (c == CoilCursorColumn) {
        if ((tool >= 2 && tool <= 7) || tool == 9 || (tool >= 16 && tool <= 18)) editor_.EditCoil(false, letter, 1);
        else window_.WarningBeep();
    }
}

void LadderInput::EvLButtonDblClk()
{
    BusyScope busy(t_.Mode);
    cancelSelection();
    view_.Repaint(false);
    if (!state_.HoverValid) return;
    const int lastRow = LastDisplayRow(t_);
    const int c = state_.CursorColumn;
    if (IsCommentRow(t_, editor_.CursorDisplayRow())) editCommentRow();
    else if (IsContactColumn(c) && editable()) editor_.EditContact();
    else if (c == CoilCursorColumn) editCoilAtCursor();
    keepScrollRange(lastRow);
    view_.Repaint(false);
}

void LadderInput::EvLButtonUp()
{
    BusyScope busy(t_.Mode);
    view_.Repaint(false);
}

void LadderInput::EvRButtonDown(int x, int y)
{
    if (state_.CurrentTool != 0) {
        state_.CurrentTool = 0;
        window_.SetPointerShape(state_.HoverValid ? Pointer::Hand : Pointer::Arrow);
        return;
    }
    if (state_.HoverValid) window_.TrackRowPopup(x, y);
}

// The cursor one row or one page up or down, and the scroll bar after it; false for
// any other scroll code.
bool LadderInput::stepCursor(int code)
{
    switch (code) {
    case ScrollCode::LineUp: editor_.EditorCursorUp(); break;
    case ScrollCode::LineDown: editor_.EditorCursorDown(); break;
    case ScrollCode::PageUp: editor_.PageUp(); break;
    case ScrollCode::PageDown: editor_.PageDown(); break;
    default: return false;
    }
    updateScrollBar();
    return true;
}

void LadderInput::EvVScroll(int code, int thumb)
{
    if (stepCursor(code)) {
        view_.Repaint(false);
        return;
    }
    switch (code) {
    case ScrollCode::ThumbTrack: {
        // The cursor keeps its page row while the page moves under it.
        const int rpp = editor_.RowsPerPage();
        const int p = std::clamp(thumb, 0, LastDisplayRow(t_));
        int offset = (p - state_.CursorRow) * rpp;
        if (offset != state_.ScrollOffset) t_.Mode.FullRedraw = true;
        const int lastPage = (ClampedCommentRowCount(t_) + LadderLineCount - rpp) * rpp;
        if (offset + rpp > lastPage) offset = lastPage;
        if (offset - rpp < 0) offset = 0;
        state_.ScrollOffset = offset;
        state_.CursorRow = p - offset / rpp;
        view_.SetScrollPos(p);
        break;
    }
    default: break;
    }
    view_.Repaint(false);
}

} // namespace selvan
