// The keys of the ladder view: cursor movement and editing by key, model, column kind
// and run state. A key that is not allowed where it is pressed does nothing, silently.
#include "ladder/editor/CursorColumns.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/editor/LadderInput.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/VirtualKeys.h"

#include <string_view>

namespace selvan {

LadderInput::LadderInput(ProgramTables& tables, EditorState& state, LadderEditor& editor, EditorView& view,
                         EditorInputWindow& window)
    : t_(tables), state_(state), editor_(editor), view_(view), window_(window)
{
}

bool LadderInput::editable() const { return !t_.Mode.RunState && !t_.Mode.MonitorMode; }

bool LadderInput::onLadderRow() const { return editor_.CursorLadderLine().has_value(); }

// The coil letter (byte 10) of the cursor's ladder line, or 0 off a ladder row.
char LadderInput::coilLetter() const
{
    const auto line = editor_.CursorLadderLine();
    if (!line) return 0;
    return static_cast<char>(t_.LadderGrid[static_cast<std::size_t>(*line * LadderLineBytes + CoilColumn + 1)]);
}

void LadderInput::updateScrollBar() { view_.SetScrollPos(editor_.CursorDisplayRow()); }

// After an edit that added or removed display rows (a comment row, rows cut or pasted),
// the scroll bar covers the rows there are now.
void LadderInput::keepScrollRange(int lastRowBefore)
{
    const int last = LastDisplayRow(t_);
    if (last == lastRowBefore) return;
    view_.SetScrollRange(0, last);
    updateScrollBar();
}

void LadderInput::dropTool()
{
    if (state_.CurrentTool == 0) return;
    state_.CurrentTool = 0;
    window_.SetPointerShape(state_.HoverValid ? Pointer::Hand : Pointer::Arrow);
}

// The N key and palette tool 14: a new comment row with its dialog; on OK the scroll
// range grows by the new row.
void LadderInput::insertCommentRow()
{
    const int lastRow = LastDisplayRow(t_);
    editor_.InsertCommentRow();
    keepScrollRange(lastRow);
}

void LadderInput::editCommentRow()
{
    editor_.EditCommentRow();
    updateScrollBar();
}

// Contact entry: the kind's last number and the normally-closed choice from Shift.
void LadderInput::contactEntry(char letter)
{
    const auto offset = editor_.CursorContactOffset();
    if (!offset) return;
    const int nc = LastNcFlagIndex(letter);
    if (nc >= 0) state_.LastNcFlag[static_cast<std::size_t>(nc)] = state_.ShiftDown ? 1 : 0;
    editor_.EnterContact(*offset, letter, presetNumber(letter), state_.ShiftDown);
}

// The number a new contact of a kind is offered: the kind's last number, 0 for D.
int LadderInput::presetNumber(char letter) const
{
    const int k = LastNumberIndex(letter);
    return letter == 'D' || k < 0 ? 0 : state_.LastNumber[static_cast<std::size_t>(k)];
}

// Coil entry: a new coil of the kind, number 1.
void LadderInput::coilEntry(char letter) { editor_.EditCoil(false, letter, 1); }

// A letter that places a contact in a contact column and a coil in the coil column.
void LadderInput::placeByColumn(char letter, bool contactKind, bool coilKind)
{
    if (!onLadderRow()) return;
    const int c = state_.CursorColumn;
    if (contactKind && IsContactColumn(c)) contactEntry(letter);
    else if (coilKind && c == CoilCursorColumn) coilEntry(letter);
}

// A: the connecting line, then on to the next contact cell or the coil.
void LadderInput::lineKey()
{
    if (!onLadderRow() || !IsContactColumn(state_.CursorColumn)) return;
    editor_.PlaceConnectingLine();
    editor_.CursorRight();
    editor_.CursorRight();
}

void LadderInput::editCoilAtCursor()
{
    if (!t_.Mode.RunState || IsBlockCoilLetter(coilLetter())) editor_.EditCoil(true, ' ', 0);
}

void LadderInput::spaceKey()
{
    const int row = editor_.CursorDisplayRow();
    if (IsCommentRow(t_, row)) {
        editCommentRow();                             // whatever the run state
        return;
    }
    const int c = state_.CursorColumn;
    if (IsContactColumn(c)) {
        if (editable()) editor_.EditContact();
    } else if (IsLinkColumn(c)) {
        if (editable()) editor_.ToggleLinkAtCursor();
    } else if (c == CoilCursorColumn) {
        editCoilAtCursor();                           // MonitorMode makes no difference here
    }
}

// The letter keys. Each acts on the key code alone: with Ctrl held, only C, D, V and X
// mean something else.
void LadderInput::letterKey(int key)
{
    if (!editable()) return;
    const int model = t_.ModelCode();
    const bool ctrl = state_.EditorCtrlDown;
    const int c = state_.CursorColumn;
    switch (key) {
    case vk::letter('A'): lineKey(); break;
    case vk::letter('C'):
        if (ctrl) editor_.CmCopyRows();               // nothing without a row selection
        else placeByColumn('C', true, true);
        break;
    case vk::letter('D'):
        if (ctrl) editor_.DeleteSelectedRows();
        else placeByColumn('D', true, false);
        break;
    case vk::letter('G'):
        if (ModelHasComparators(model)) placeByColumn('G', true, true);
        break;
    case vk::letter('H'):
        if (ModelHasTextDisplays(model)) placeByColumn('H', false, true);
        break;
    case vk::letter('I'): placeByColumn('I', true, false); break;
    case vk::letter('L'):
        if (!onLadderRow()) break;
        if (IsLinkColumn(c)) editor_.ToggleLinkAtCursor();
        else if (c == CoilCursorColumn && ModelHasDataLinks(model)) coilEntry('L');
        break;
    case vk::letter('M'): placeByColumn('M', true, true); break;
    case vk::letter('N'):
        if (t_.CommentRowCount() < MaxCommentRows) insertCommentRow();
        break;
    case vk::letter('P'):
        if (ModelHasPwm(model)) placeByColumn('P', false, true);
        break;
    case vk::letter('Q'): placeByColumn('Q', true, true); break;
    case vk::letter('R'): placeByColumn('R', true, true); break;
    case vk::letter('T'): placeByColumn('T', true, true); break;
    case vk::letter('V'):
        if (ctrl && state_.RowClip.RowClipboardFull) editor_.CmPasteRows();
        break;
    case vk::letter('X'):
        if (ctrl) editor_.CmCutRows();
        else placeByColumn('X', true, false);
        break;
    case vk::letter('Y'): placeByColumn('Y', true, true); break;
    default: break;
    }
}

void LadderInput::EvKeyDown(int key)
{
    const int lastRow = LastDisplayRow(t_);
    dropTool();                                       // any key drops the palette tool
    switch (key) {
    case vk::Back:
        if (editable()) editor_.DeleteElement();
        break;
    case vk::Return:
        if (!t_.Mode.RunState) {
            editor_.EditorCursorDown();
            updateScrollBar();
            editor_.InsertLine();
        }
        break;
    case vk::Shift: state_.ShiftDown = true; break;
    case vk::Control: state_.EditorCtrlDown = true; break;
    case vk::Space: spaceKey(); break;
    case vk::Prior: stepCursor(ScrollCode::PageUp); break;
    case vk::Next: stepCursor(ScrollCode::PageDown); break;
    case vk::End: state_.CursorColumn = CoilCursorColumn; break;
    case vk::Home: state_.CursorColumn = 0; break;
    case vk::Left: editor_.CursorLeft(); break;
    case vk::Up: stepCursor(ScrollCode::LineUp); break;
    case vk::Right: editor_.CursorRight(); break;
    case vk::Down: stepCursor(ScrollCode::LineDown); break;
    case vk::Insert:
        if (editable()) editor_.InsertLine();
        break;
    case vk::Delete:
        if (editable()) editor_.DeleteAtCursor();
        break;
    default:
        if (key >= vk::letter('A') && key <= vk::letter('Z')) letterKey(key);
        break;
    }
    keepScrollRange(lastRow);
    view_.Repaint(false);
}

void LadderInput::EvKeyUp(int key)
{
    if (key == vk::Shift) state_.ShiftDown = false;
    else if (key == vk::Control) state_.EditorCtrlDown = false;
    view_.Repaint(false);
}

} // namespace selvan
