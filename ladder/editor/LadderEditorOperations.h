#pragma once
// The editor hub's operations on the editor window, over the ladder editor's own
// operations: the model layout (with the emulated panel and clock), the program's
// defaults, paired timers, the row selection, the counters' start values and the keys of
// the ladder view. The panel's ESC waits for the emulated panel.
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/editor/LadderInput.h"
#include "ladder/editor/PanelModelLayout.h"
#include "ladder/sim/RunTimeTables.h"

namespace selvan {

class LadderEditorOperations : public EditorOperations {
public:
    LadderEditorOperations(ProgramTables& tables, EditorState& state, RunTimeTables& run, PanelState& panel,
                           platform::MessageSink& messages, ElementDialogs& dialogs,
                           std::function<std::tm()> pcTime);

    LadderEditor& editor() { return editor_; }
    // The keyboard and mouse of the ladder view, which the editor window owns.
    void SetLadderInput(LadderInput* input) { input_ = input; }
    // The window whose scroll bar a new program resets.
    void SetView(EditorView* view) { view_ = view; }

    void ApplyModelLayout() override { editor_.ApplyModelLayout(); }
    // The block defaults of a new program (and, in the ladder view, its scroll bar at
    // the top of the empty program); a loaded program keeps its blocks.
    void LoadDefaultParams() override;
    void ApplyPairedTimers() override { editor_.ApplyPairedTimers(); }
    void DeleteSelectedRows() override { editor_.DeleteSelectedRows(); }
    void PresetCounters() override;
    // The keys of the ladder view; the device-panel view's keys are not handled here.
    void EvKeyDown(int key) override;
    void EvKeyUp(int key) override;
    void PanelEscape() override {}

private:
    ProgramTables& t_;
    RunTimeTables& run_;
    PanelModelLayout panelLayout_;
    LadderEditor editor_;
    LadderInput* input_ = nullptr;
    EditorView* view_ = nullptr;
};

} // namespace selvan
