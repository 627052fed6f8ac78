// The 400 ms tick of the editor's command hub.
#include "ladder/editor/EditorCommandHub.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/sim/AnalogDerivedInputs.h"
#include "ladder/sim/SimClock.h"

#include <algorithm>

namespace selvan {

void EditorCommandHub::ShowSelHoldText()
{
    for (int n = 1; n <= BlockRecordsPerKind; ++n) {
        if (!TextDisplayView{t_.block(BlockKind::H, n)}.mayStartUp()) continue;
        run_.StartupTextScreen = n;
        ShowTextScreen(n);
        const ModeFlags& m = t_.Mode;
        if ((m.SimulationMode || m.MonitorMode) && m.RunState) p_.PanelLiveValues = true;
        p_.PanelMenuState = PanelStates::StartupText;
        p_.LcdScreen = p_.PanelWorkScreen;
        return;
    }
}

void EditorCommandHub::Tick()
{
    ModeFlags& m = t_.Mode;

    // 1. The emulated clock runs always, simulating, monitoring or idle.
    AdvanceSimClock(run_.Clock);

    // 2. SEL held at the home screen with no text display on: after 2.4 s the first
    //    display in start-up mode is shown.
    const auto& words = run_.Blocks.TextCoilWord;
    if (e_.SelHoldActive && p_.PanelMenuState == PanelStates::Home
        && std::all_of(words.begin() + 1, words.end(), [](std::int32_t w) { return w == 0; })) {
        if (++e_.SelHoldTicks >= SelHoldShowTicks) {
            e_.SelHoldShown = true;
            e_.SelHoldTicks = SelHoldShowTicks;
            ShowSelHoldText();
        }
    }

    // The inputs that simulated analog values drive, before a scan reads them.
    ApplyAnalogDerivedInputs(t_, run_);

    // 3. One scan while simulating; while monitoring a running relay only the power
    //    flow of its own states, where it is drawn.
    ScanContext ctx{t_, run_, e_};
    if (m.SimulationMode && m.RunState) {
        RunSimulationScan(ctx, with_.scan);
    } else if (m.MonitorMode && m.RunState) {
        if (p_.PanelMenuState == PanelStates::LcdProgram || m.LadderView) with_.scan.SimSolveRungs(ctx);
    }

    // 4. Blink phase of the emulated LCD.
    p_.PanelBlinkPhase = !p_.PanelBlinkPhase;

    // 5. The monitored relay's active text display on the emulated LCD.
    const int state = p_.PanelMenuState;
    if (!m.LadderView && m.MonitorMode && m.RunState && !isNoDisplayModel(t_.ModelCode())
        && (state == PanelStates::Home || state == PanelStates::CoilText || state == PanelStates::StartupText))
        RunTextDisplays(ctx, with_.scan);

    // 6, 7. Repaint: the panel view whole (its LCD follows the panel at each tick), of
    // the ladder view what the tick changed in it (states, power flow, the status list,
    // the balloon's live values).
    if (!m.LadderView) with_.view.Repaint(false);
    else with_.view.RepaintChanges();

    // 8, 9. The simulation dialogs follow the states.
    if (m.MonitorMode && m.RunState && m.SimInShown) with_.dialogs.ShowStates();
    if (m.LadderView && m.SimulationMode && m.RunState) {
        if (m.SimInShown) with_.dialogs.ShowStates();
        if (isAnalogModel(t_.ModelCode()) && m.SimAnaInShown) with_.dialogs.ShowValues();
    }

    // 10. A linked, idle relay is asked for its clock at every tick.
    if (m.Linked && !p_.PanelEditActive && !m.MonitorMode && !m.RequestPending) Send(EditorCode::ecReqClock);
}

} // namespace selvan
