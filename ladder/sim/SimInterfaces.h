#pragma once
// What the scan and the editor's command hub call in the emulated panel, the
// text-screen renderer and the simulation dialogs. The panel and the editor window
// implement them; tests fake them and record the calls.

namespace selvan {

// Routines of the emulated panel and the text-screen renderer that the hub calls.
class PanelRoutines {
public:
    virtual ~PanelRoutines() = default;
    virtual void ShowPanelHomeScreen() = 0;
    virtual void ShowInitialScreen() = 0;
    virtual void SetPanelRunStopWord() = 0;
    virtual void LoadDeviceLanguageTexts() = 0;
    // Renders stored screen n (1..15) into TextScreenImage n.
    virtual void RenderTextScreen(int n) = 0;
    // Writes the live values of screen n's fields into PanelWorkScreen.
    virtual void FillTextScreenLiveValues(int n) = 0;
};

// The four modeless simulation dialogs. Each is created on its first show, with the
// editor as parent, its template (40, 41, 45, 47) and its position:
// SimIn (1, PanelOriginY + 13), SimAnaIn (LadderOriginX + 476, PanelOriginY + 95),
// SimHighIn (LadderOriginX + 200, PanelOriginY + 240),
// SimExtAnaIn (LadderOriginX + 335, PanelOriginY + 95).
enum class SimDialog : int { SimIn = 0, SimAnaIn, SimHighIn, SimExtAnaIn };

class SimulationDialogs {
public:
    virtual ~SimulationDialogs() = default;
    virtual void Create(SimDialog dialog) = 0;       // create and show a new dialog
    virtual void MakeVisible(SimDialog dialog) = 0;  // show the existing one again
    virtual void Close(SimDialog dialog) = 0;        // close with the cancel result 2
    virtual void ShowStates() = 0;                   // SimInDialog: refresh from the operand states
    virtual void ShowValues() = 0;                   // SimAnaInDialog: refresh the on/off pairs of I9..IC
};

} // namespace selvan
