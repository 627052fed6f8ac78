#pragma once
// The editor hub's operations on the editor window, over the ladder editor's own
// operations: the model layout (with the emulated panel and clock), the program's
// defaults, paired timers, the row selection and the counters' start values. The keys
// wait for the keyboard editing and the panel's ESC for the emulated panel.
#include "ladder/editor/DefaultParams.h"
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/editor/PanelModelLayout.h"
#include "ladder/editor/PanelViewInput.h"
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

    void ApplyModelLayout() override { editor_.ApplyModelLayout(); }
    void LoadDefaultParams() override;
    void ApplyPairedTimers() override { editor_.ApplyPairedTimers(); }
    void DeleteSelectedRows() override { editor_.DeleteSelectedRows(); }
    void PresetCounters() override;
    // In the device-panel view the keys go to the panel's input.
    void EvKeyDown(int key) override
    {
        if (!t_.Mode.LadderView && panelKeys_) panelKeys_->PanelKeyDown(key);
    }
    void EvKeyUp(int key) override
    {
        if (!t_.Mode.LadderView && panelKeys_) panelKeys_->PanelKeyUp(key);
    }
    void SetPanelKeyInput(PanelKeyInput* keys) { panelKeys_ = keys; }
    void PanelEscape() override {}

private:
    ProgramTables& t_;
    RunTimeTables& run_;
    PanelModelLayout panelLayout_;
    LadderEditor editor_;
    PanelSetup* panelSetup_ = nullptr;
    PanelKeyInput* panelKeys_ = nullptr;
};

} // namespace selvan
