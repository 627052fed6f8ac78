#pragma once
// The emulated relay panel's screen routines: the language texts, the home pages, the
// INITIAL and PASSWORD screens, the RUN item's word, the ANALOG SET values, and the
// text displays through the one text-screen renderer and its live-value fill. The
// editor's hub calls them as PanelRoutines, the program set-up as PanelSetup.
#include "ladder/editor/HubInterfaces.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"
#include "ladder/sim/TextScreenLiveFill.h"

namespace selvan {

// The run-time values that a text display shows, taken from the run-time tables.
TextScreenLiveValues TextScreenLiveValuesOf(const RunTimeTables& run);

// The program runs as the panel shows it: the simulation's RunState while simulating,
// otherwise the relay's reported run state.
bool PanelProgramRunning(const ModeFlags& mode);

class EmulatedPanel : public PanelRoutines, public PanelSetup {
public:
    EmulatedPanel(ProgramTables& tables, RunTimeTables& run, PanelState& panel, RunningDigitSource& digits)
        : t_(tables), run_(run), p_(panel), digits_(digits)
    {
    }

    // PanelRoutines.
    // LcdScreen = home page PanelHomePage (0..8; another page leaves the LCD blank).
    void ShowPanelHomeScreen() override;
    // The INITIAL screen in the current language with the tick on the current choice;
    // shown on the LCD in the INITIAL state.
    void ShowInitialScreen() override;
    // Cells 1..4 of the RUN item: the stop word while the program runs, else the run word.
    void SetPanelRunStopWord() override;
    // Every language-dependent buffer for DeviceLanguage (an unknown one becomes 0),
    // and the screen shown refreshed when it holds such a text.
    void LoadDeviceLanguageTexts() override;
    void RenderTextScreen(int n) override;
    void FillTextScreenLiveValues(int n) override;

    // PanelSetup.
    void WritePanelTextTables() override { WritePanelTemplates(p_); }
    // Monday of the current language into the home screen, which the LCD then shows.
    void ShowHomeScreen() override;

    // Cells 0..9 of the PASSWORD screen's row 0 in the current language.
    void ShowPasswordWord();
    // The gain and offset of the two channels of the ANALOG SET screen (their numbers
    // in cell 1 of rows 0 and 2 of PanelWorkScreen) into it and into the LCD.
    void ShowAnalogSetValues();

private:
    ProgramTables& t_;
    RunTimeTables& run_;
    PanelState& p_;
    RunningDigitSource& digits_;
};

} // namespace selvan
