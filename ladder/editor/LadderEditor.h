#pragma once
// The editing operations of the ladder editor window (EditorWindow) over the program
// tables and the editor state: cursor stepping, element and line edits, comment rows,
// the row selection and row clipboard, and the block usage checks. The keyboard, the
// mouse, the emulated panel, the command hub and the tests all drive these same
// operations. None of them checks the run or monitor state (the callers do); each marks
// the program Modified where it changes it and leaves the repaint to its caller, which
// also sets the vertical scroll bar: range 0 .. LastDisplayRow, position
// CursorDisplayRow().
#include "ladder/editor/EditorServices.h"
#include "ladder/editor/EditorState.h"
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"

#include <optional>

namespace selvan {

class SimulatedCounters;

enum class PasteRoom { Fits, NoRoom };
enum class PasteCheck { Accept, Refuse };

class LadderEditor {
public:
    LadderEditor(ProgramTables& tables, EditorState& state, platform::MessageSink& messages,
                 ElementDialogs& dialogs);

    // The panel and clock part of ApplyModelLayout; may be null (then only the editor's
    // own state is reset).
    void SetModelLayoutPanel(ModelLayoutPanel* panel) { panel_ = panel; }

    // ---- window state ----
    // Panel layout offsets for ModelCode and the reset of the view, cursor, panel and
    // simulated inputs at every new or loaded program. Keeps the row clipboard.
    void ApplyModelLayout();
    int RowsPerPage() const;                 // RowsPerPage, at least 1
    int CursorDisplayRow() const;            // ScrollOffset / RowsPerPage + CursorRow
    int LadderLineOfRow(int row) const;
    // The cursor's ladder line, or nullopt on a comment row or outside the program.
    std::optional<int> CursorLadderLine() const;

    // ---- cursor ----
    void EditorCursorUp();
    void EditorCursorDown();
    void CursorLeft();
    void CursorRight();
    void PageUp();
    void PageDown();

    // ---- cells ----
    // Backspace: CursorLeft, then empty the place under the cursor; a contact takes the
    // vertical link on its right with it.
    void DeleteElement();
    // Delete: the selected rows when there is a selection; otherwise empty the element
    // under the cursor (a contact keeps the vertical link on its right), or, on an empty
    // place or a comment row, DeleteLine.
    void DeleteAtCursor();
    // ContactEdit with these presets on the contact cell at grid offset `offset`.
    void EnterContact(int offset, char letter, int number, bool normallyClosed);
    void EditContact();
    void EditCoil(bool editExisting, char letter, int number);
    // Grid offset of the contact cell under the cursor, or nullopt.
    std::optional<int> CursorContactOffset() const;
    // The L key and Space on a link position: the vertical link to the line above
    // appears when there is none and goes when there is one. Nothing on ladder line 0,
    // off a link position or on a comment row.
    void ToggleLinkAtCursor();
    // Palette tool 11: a vertical link at the cursor's link position; a link already
    // there stays. Nothing on ladder line 0.
    void PlaceLinkAtCursor();
    // The A key and palette tool 10: the connecting line ("--") in the cursor's contact
    // cell. The cell's link bytes stay; the cursor does not move.
    void PlaceConnectingLine();

    // ---- lines and display rows ----
    bool InsertLine();                       // false when refused (line 199 used, last row a comment)
    void DeleteLine();                       // asks, then deletes the cursor's row
    void DeleteRow(int row, bool quiet);
    // The same on a ladder line (0..199) rather than the cursor's row, as the emulated
    // panel edits lines: a blank line opened at `line` (false when refused as by
    // InsertLine), and line `line` removed without asking (paired timers applied).
    bool InsertLadderLineAt(int line);
    void DeleteLadderLineAt(int line);
    bool InsertDisplayRow(bool comment);     // false when refused (600 comment rows)
    void RemoveDisplayRow(bool comment);
    void RemoveDisplayRowAt(int row, bool comment);

    // ---- comment rows ----
    // Space or double click on a comment row: the comment dialog; OK marks the program
    // modified and moves the cursor to column 0 of the next row.
    void EditCommentRow();
    // N key or palette tool 14: a new comment row at the cursor and the dialog on it;
    // Cancel removes the row again. Nothing at 600 comment rows.
    void InsertCommentRow();

    // ---- row selection and row clipboard ----
    void CmMarkFirstRow();
    void CmMarkLastRow();
    void CmCopyRows();
    void CmCutRows();
    void CmPasteRows();
    void DeleteSelectedRows();
    bool CeMarkRows() const;
    bool CeCutCopyRows() const;
    bool CePasteRows() const;
    bool HasRowSelection() const { return state_.SelectionFirstRow != 0 && state_.SelectionLastRow != 0; }

    // ---- block usage checks ----
    // Whether the held rows fit at the cursor: exactly what CmPasteRows would do.
    PasteRoom CanPasteRows() const;
    // Refuses (after showing its message) a paste whose coils reuse blocks or name
    // blocks that the model lacks.
    PasteCheck CheckPasteBlocks();
    bool ReplaceWouldDuplicate(std::uint8_t function, char oldLetter, int oldNumber, char newLetter,
                               int newNumber) const;
    void ApplyPairedTimers();
    void PresetCounters(SimulatedCounters& sim) const;

    // Every 4-line group's junction glyphs from LinkPlane.
    void RebuildAllJunctions();

private:
    bool onLastDisplayRow() const;
    void writeContact(int offset, const ContactChoice& choice);
    void writeCoil(int line, const CoilChoice& choice);
    void refuseMissingOperand(char letter);
    void markRow(bool first);
    void keepPageInsideProgram();
    bool insertHeldRows(const RowClipboard& clip);
    void deleteRowAt(int row);
    void openLadderLine(int line, int row);
    bool insertDisplayRowAt(int row, bool comment);

    ProgramTables& t_;
    EditorState& state_;
    platform::MessageSink* messages_;
    ElementDialogs* dialogs_;
    ModelLayoutPanel* panel_ = nullptr;
};

} // namespace selvan
