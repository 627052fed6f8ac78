#pragma once
// What the editor's command hub calls in the other parts of Selvan. Each interface is
// implemented by the part that owns the behaviour (the editing operations, the find
// dialogs, the emulated panel, the text-screen renderer, the simulation dialogs, the
// editor window); tests fake them and record the calls. The two that the scan also
// calls (the panel routines and the simulation dialogs) live with the scan.
#include "ladder/sim/SimInterfaces.h"

namespace selvan {

// The editor window itself: painting and scrolling. Positions are display rows.
class EditorView {
public:
    virtual ~EditorView() = default;
    // Invalidate the whole client area; erase the background first when `erase`.
    virtual void Repaint(bool erase) = 0;
    // Invalidate (no erase) what the ladder view would show differently from what it
    // shows: nothing when nothing changed.
    virtual void RepaintChanges() = 0;
    virtual void SetScrollRange(int first, int last) = 0;
    virtual void SetScrollPos(int position) = 0;
    // Close the editor window (its close path returns 0).
    virtual void CloseEditorWindow() = 0;
};

// The editor's own operations on the program and the keys.
class EditorOperations {
public:
    virtual ~EditorOperations() = default;
    virtual void ApplyModelLayout() = 0;     // layout values and every panel variable for the model
    virtual void LoadDefaultParams() = 0;    // block defaults unless LoadedFromFile; panel texts always
    virtual void ApplyPairedTimers() = 0;    // paired-timer records after a program change
    virtual void DeleteSelectedRows() = 0;   // the marked row selection
    virtual void PresetCounters() = 0;       // counter presets at simulation start
    virtual void EvKeyDown(int key) = 0;     // virtual-key code
    virtual void EvKeyUp(int key) = 0;
    virtual void PanelEscape() = 0;          // the emulated panel's ESC
};

// The modeless find and replace dialogs.
class FindReplace {
public:
    virtual ~FindReplace() = default;
    virtual void OpenFindDialog() = 0;
    virtual void OpenReplaceDialog() = 0;
    virtual void FindNext() = 0;
    virtual void ReplaceOperand() = 0;
    virtual void CloseFind() = 0;            // closes the find dialog (FindOpen is set)
    virtual void CloseReplace() = 0;         // closes the replace dialog (ReplaceOpen is set)
};

} // namespace selvan
