#pragma once
// The editor hub's operations on the editor window, over the ladder editor's own
// operations: the model layout (with the emulated panel and clock), the program's
// defaults, paired timers, the row selection and the counters' start values. The keys
// wait for the keyboard editing; the panel's ESC is the emulated panel's.
#include "ladder/editor/DefaultParams.h"
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/editor/PanelModelLayout.h"
#include "ladder/sim/PanelKeys.h"
#include "ladder/sim/RunTimeTables.h"

namespace selvan {

class LadderEditorOperations : public EditorOperations {
public:
    LadderEditorOperations(ProgramTables& tables, EditorState& state, RunTimeTables& run, PanelState& panel,
                           platform::MessageSink& messages, ElementDialogs& dialogs,
                           std::function<std::tm()> pcTime);

    LadderEditor& editor() { return editor_; }
    // The emulated panel's part of the program set-up (none: the panel texts are left).
    void SetPanelSetup(PanelSetup* panel) { panelSetup_ = panel; }
    // The emulated panel's keys, whose ESC the hub's panel reset runs (none: nothing).
    void SetPanelKeys(PanelKeys* keys) { panelKeys_ = keys; }

    void ApplyModelLayout() override { editor_.ApplyModelLayout(); }
    void LoadDefaultParams() override;
    void ApplyPairedTimers() override { editor_.ApplyPairedTimers(); }
    void DeleteSelectedRows() override { editor_.DeleteSelectedRows(); }
    void PresetCounters() override;
    void EvKeyDown(int) override {}
    void EvKeyUp(int) override {}
    void PanelEscape() override
    {
        if (panelKeys_) panelKeys_->PanelEscape();
    }

private:
    ProgramTables& t_;
    RunTimeTables& run_;
    PanelModelLayout panelLayout_;
    LadderEditor editor_;
    PanelSetup* panelSetup_ = nullptr;
    PanelKeys* panelKeys_ = nullptr;
};

} // namespace selvan
