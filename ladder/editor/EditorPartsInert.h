#pragma once
// The editor hub's collaborators for the parts of the editor window that this build
// does not have yet: each does nothing (and the commands that would need it stay
// disabled in the client). The real parts replace them one by one.
#include "ladder/app/ProgramTables.h"
#include "ladder/editor/DefaultParams.h"
#include "ladder/editor/HubInterfaces.h"

namespace selvan {

// Program set-up works (the block defaults of a new program); keys and row edits wait
// for the keyboard and mouse editing.
class BasicEditorOperations : public EditorOperations {
public:
    explicit BasicEditorOperations(ProgramTables& tables) : t_(tables) {}
    void ApplyModelLayout() override {}
    void LoadDefaultParams() override { selvan::LoadDefaultParams(t_); }
    void ApplyPairedTimers() override {}
    void DeleteSelectedRows() override {}
    void PresetCounters() override {}
    void EvKeyDown(int) override {}
    void EvKeyUp(int) override {}
    void PanelEscape() override {}

private:
    ProgramTables& t_;
};

class InertFindReplace : public FindReplace {
public:
    void OpenFindDialog() override {}
    void OpenReplaceDialog() override {}
    void FindNext() override {}
    void ReplaceOperand() override {}
    void CloseFind() override {}
    void CloseReplace() override {}
};

class InertPanelRoutines : public PanelRoutines {
public:
    void ShowPanelHomeScreen() override {}
    void ShowInitialScreen() override {}
    void SetPanelRunStopWord() override {}
    void LoadDeviceLanguageTexts() override {}
    void RenderTextScreen(int) override {}
    void FillTextScreenLiveValues(int) override {}
};

class InertSimulationDialogs : public SimulationDialogs {
public:
    void Create(SimDialog) override {}
    void MakeVisible(SimDialog) override {}
    void Close(SimDialog) override {}
    void ShowStates() override {}
    void ShowValues() override {}
};

} // namespace selvan
