#pragma once
// The editor hub's operations on the editor window, over the ladder editor's own
// operations: the model layout (with the emulated panel and clock), the program's
// defaults, paired timers, the row selection and the counters' start values. The keys
// wait for the keyboard editing and the panel's ESC for the emulated panel.
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/editor/PanelModelLayout.h"
#include "ladder/sim/RunTimeTables.h"

namespace selvan {

class LadderEditorOperations : public EditorOperations {
public:
    LadderEditorOperations(ProgramTables& tables, EditorState& state, RunTimeTables& run, PanelState& panel,
                           platform::MessageSink& messages, ElementDialogs& dialogs,
                           std::function<std::tm()> pcTime);

    LadderEditor& editor() { return editor_; }

    void ApplyModelLayout() override { editor_.ApplyModelLayout(); }
    void LoadDefaultParams() override;
    void ApplyPairedTimers() override { editor_.ApplyPairedTimers(); }
    void DeleteSelectedRows() override { editor_.DeleteSelectedRows(); }
    void PresetCounters() override;
    void EvKeyDown(int) override {}
    void EvKeyUp(int) override {}
    void PanelEscape() override {}

private:
    ProgramTables& t_;
    RunTimeTables& run_;
    PanelModelLayout panelLayout_;
    LadderEditor editor_;
};

} // namespace selvan
