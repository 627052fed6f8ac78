#pragma once
// The editor's command hub: the single entry through which the rest of Selvan acts on
// the editor window, and the heartbeat of the simulation (ecTick every 400 ms).
//
// Every EditorCode arrives here as a direct call. Device work is never run inside the
// hub: codes that need the relay post a ClientRequest, which runs after the hub has
// returned. Dialogs, painting, the panel and the function-block evaluators are reached
// through the interfaces given at construction.
#include "ladder/editor/EditorState.h"
#include "ladder/editor/HubInterfaces.h"
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"
#include "ladder/sim/ScanSteps.h"

namespace selvan {

// The state the hub reads and writes.
struct HubState {
    ProgramTables& tables;
    EditorState& editor;
    RunTimeTables& run;
    PanelState& panel;
};

// The parts the hub calls.
struct HubCollaborators {
    EditorView& view;
    EditorOperations& ops;
    FindReplace& find;
    PanelRoutines& panel;
    SimulationDialogs& dialogs;
    ScanSteps& scan;                 // BlockScanSteps in the program
    ClientRequestPoster& client;
};

// Ticks that SEL must be held at the home screen before the start-up display shows.
constexpr int SelHoldShowTicks = 6;

class EditorCommandHub : public EditorCodeReceiver {
public:
    EditorCommandHub(HubState state, HubCollaborators with);

    // Handles `code` when `tag` is EditorCodeTag; any other tag, and a code outside
    // 0..67, does nothing. Returns 0 always.
    int EditorCommand(int code, int tag) override;
    int Send(EditorCode code) { return EditorCommand(static_cast<int>(code), EditorCodeTag); }

    // True while a code is being handled (the hub re-enters itself for ecReqClock).
    bool Dispatching() const { return depth_ > 0; }

private:
    void Dispatch(EditorCode code);
    void Refresh();
    void Tick();
    void ShowSelHoldText();
    void RebuildAfterDeviceRead();
    void SetUpProgram();
    void ClearPassword();
    void PanelView();
    void LadderView();
    void TextScreensChanged();
    void Tool12();
    void ShowDialog(SimDialog dialog);
    void CloseDialog(SimDialog dialog);
    void ScrollHome();
    void PanelUpdate();
    void PanelLanguage();
    void Post(ClientRequest request) { with_.client.Post(request); }
    void BackToMainMenu();
    void ShowTextScreen(int n);
    bool& ShownFlag(SimDialog dialog);
    bool DialogAvailable(SimDialog dialog) const;
    void ResetLadderScroll();

    ProgramTables& t_;
    EditorState& e_;
    RunTimeTables& run_;
    PanelState& p_;
    HubCollaborators with_;
    int depth_ = 0;
};

} // namespace selvan
