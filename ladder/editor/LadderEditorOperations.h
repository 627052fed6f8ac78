#pragma once
// The editor hub's operations on the editor window, over the ladder editor's own
// operations: the model layout (with the emulated panel and clock), the program's
// defaults, paired timers, the row selection, the counters' start values and the keys of
// both views, and the panel's ESC.
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/editor/LadderInput.h"
#include "ladder/editor/PanelKeyInterfaces.h"
#include "ladder/editor/PanelModelLayout.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/sim/RunTimeTables.h"

namespace selvan {

class LadderEditorOperations : public EditorOperations {
public:
    // `clearInsteadChosen` reads the password dialog's clear-instead choice (empty: never chosen).
    LadderEditorOperations(ProgramTables& tables, EditorState& state, RunTimeTables& run, PanelState& panel,
                           platform::MessageSink& messages, ElementDialogs& dialogs,
                           std::function<std::tm()> pcTime, std::function<bool()> clearInsteadChosen = {});

    LadderEditor& editor() { return editor_; }
    // The emulated panel's part of the program set-up (none: the panel texts are left).
    void SetPanelSetup(PanelSetup* panel) { panelSetup_ = panel; }
    // The keyboard and mouse of the ladder view, which the editor window owns.
    void SetLadderInput(LadderInput* input) { input_ = input; }
    // The window whose scroll bar a new program resets.
    void SetView(EditorView* view) { view_ = view; }
    // The keys of the device-panel view.
    void SetPanelKeyInput(PanelKeyInput* keys) { panelKeys_ = keys; }
    // The emulated panel's key handling, whose ESC the hub's panel reset runs.
    void SetPanelKeyHandler(PanelKeyHandler* handler) { panelHandler_ = handler; }

    void ApplyModelLayout() override { editor_.ApplyModelLayout(); }
    // The block defaults of a new program (and, in the ladder view, its scroll bar at
    // the top of the empty program); a loaded program keeps its blocks.
    void LoadDefaultParams() override;
    void ApplyPairedTimers() override { editor_.ApplyPairedTimers(); }
    void DeleteSelectedRows() override { editor_.DeleteSelectedRows(); }
    void PresetCounters() override;
    // The keys: the ladder view's editing, or the device-panel view's input.
    void EvKeyDown(int key) override;
    void EvKeyUp(int key) override;
    void PanelEscape() override
    {
        if (panelHandler_) panelHandler_->PanelEscape();
    }

private:
    ProgramTables& t_;
    RunTimeTables& run_;
    PanelModelLayout panelLayout_;
    LadderEditor editor_;
    LadderInput* input_ = nullptr;
    EditorView* view_ = nullptr;
    PanelSetup* panelSetup_ = nullptr;
    PanelKeyInput* panelKeys_ = nullptr;
    PanelKeyHandler* panelHandler_ = nullptr;
};

} // namespace selvan
