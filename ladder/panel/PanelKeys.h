#pragma once
// The key state machine of the emulated relay panel: what each of the eight panel keys
// does in each panel state. The keys work on the panel's state and screen buffers, on
// the program tables and on the run-time tables; the screens' fixed texts are read from
// the panel's buffers, which the panel texts fill. Device requests are sent to the
// editor as editor codes (the editor posts them as client requests).
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"
#include "ladder/sim/SimulationRun.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace selvan {

struct PanelKeyContext {
    ProgramTables& tables;
    RunTimeTables& run;
    PanelState& panel;
    PanelRoutines& routines;
    EditorCodeReceiver& editor;
    LadderEditor& ladder;               // the line edits of the program view
    // Shows a string of the language library (ModeTextRunning, ModeTextStopped) as the
    // status bar's mode text; may be empty.
    std::function<void(int)> modeText;
};

// The RTC SET fields of a clock.
RtcEditValues RtcFieldsOf(const SimClock& clock);

class PanelKeys {
public:
    explicit PanelKeys(PanelKeyContext context);

    // One released panel key (PanelKeyCode 1..8); another code does nothing.
    // `selHoldTicks` is the editor's count of ticks SEL has been held (SEL on the
    // start-up display selects nothing while it is not 0). Returns false only when the
    // editor must not repaint (SEL in the program view while the program runs).
    bool Press(int key, int selHoldTicks = 0);

    void PanelKeyOk();
    void PanelKeyUp();
    void PanelKeyDown();
    void PanelKeyLeft();
    void PanelKeyRight();
    void PanelEscape();
    void PanelKeyDel();
    // Returns false when the press is ignored without a repaint.
    bool PanelKeySel();

    // ComputeWeekday: the weekday of the RTC SET fields from their year, month and day.
    static int ComputeWeekday(int year, int month, int day);

    // The LANGUAGE screen's cursor row (0..3).
    int LanguageRow() const { return languageRow_; }

private:
    // Menu and settings screens.
    void ShowMainMenu();
    void MainMenuOk();
    void OpenRunScreen();
    void OpenSetScreen();
    void OpenRtcScreen();
    void OpenPasswordScreen();
    void OpenLanguageScreen();
    void OpenInitialScreen();
    void OpenAnalogSetScreen();
    void ClearProgram();
    void RunScreenOk();
    void SetScreenOk();
    void PasswordOk();
    void LanguageOk();
    void RtcOk();
    void HomeStep(bool up);
    void MenuStep(bool up);
    void ChoiceStep(bool up);
    void SetStep(bool up);
    void LanguageStep(bool up);
    void ShowLanguageList();
    void WriteRtcScreen();
    void RtcStep(bool up);
    void PasswordStep(bool up);
    void PasswordLeftRight(bool right);
    void SetLeftRight(bool right);
    void ShowRunStopMode();
    void FillAnalogChannels(int first);
    void AnalogSetStep(bool up);
    void AnalogSetLeftRight(bool right);
    void AnalogSetOk();

    // LCD program view.
    bool Running() const;
    int CursorOffset() const;
    void RefreshWindow();
    void ProgramMove(bool up);
    // One line up or down: the cursor row, or at its end the window.
    void StepProgramCursor(bool up);
    void ProgramStep(bool up);
    void ProgramOk();
    void ProgramSelOk();
    void DeleteLineOk();
    void LinkEditOk();
    void ProgramLeft();
    // LEFT and RIGHT begin: the window refreshed, an edit dropped while the program
    // runs; returns the coil letter of the cursor's line.
    std::uint8_t StartProgramMove();
    void ProgramRight();
    void NextLine();
    void PreviousLine();
    // The coil under the cursor confirmed: false when the edit stays open (a block
    // driven twice; with `pairedCheck` a paired-timer coil on T15).
    bool ConfirmCoil(bool pairedCheck);

    // Shown text displays.
    int ShownTextScreen() const;          // 1..15, or 0
    void ShowRenderedTextScreen(int n);
    void TextDisplayEscape();
    void StartupTextStep(bool up);
    void TextDisplayOk();
    bool TextDisplaySel();
    void TextDisplayStep(bool up);
    void TextDisplayLeftRight(bool right);
    // LEFT and RIGHT during an edit of the value line; `clock` on a clock-switch value.
    void TextEditRight(int n, bool clock);
    void TextEditLeft(int n, bool clock);
    // Row `row` of screen n is a line of a clock-switch value.
    bool IsClockSwitchTextRow(int n, int row) const;
    // The next (or previous) row of the clock-switch value selected from
    // TextFieldFirstRow, wrapping between its first and its last row.
    int ClockSwitchValueRow(int n, int row, bool next) const;
    // Cell of stored text screen n (1..15); a blank for another n.
    std::uint8_t StoredTextCell(int n, int row, int column) const;
    // The column the field cursor takes on an editable row of screen n, or -1.
    int EditableTextColumn(int n, int row) const;
    // The marker states M1..MF as the working copy a text display edits.
    void TakeMarkerStates();
    void ProgramDel();
    bool ProgramSel();
    void LinkEditSel();
    void LinkEditMove(bool up);
    void LinkEditLeftRight(bool right);
    void ProgramEscape();
    void LinkEditEscape();
    void EndElementEdit();
    void CompleteLcdWindowJoins();
    void OpenCoilBlockScreen(std::uint8_t letter, std::uint8_t number);

    // Block parameter screens.
    // The parameter screen of block `number` of the kind of `state` (6..12).
    void ShowBlockParamScreen(int state, int number);
    void BlockScreenOk();
    void ClearBlockOk();
    bool BlockScreenSel();
    void BlockScreenStep(bool up);
    void BlockScreenLeftRight(bool right);
    void ClockSwitchLeftRight(bool right);
    void PwmLeftRight(bool right);
    void DataLinkLeftRight(bool right);
    void MoveBlockField(int kind, bool up);
    void StepBlockValue(int kind, bool up);
    void StepClockSwitchValue(bool up);
    void StepPwmValue(bool up);
    void StepDataLinkValue(bool up);
    void PanelKeyStep(bool up);
    void PanelKeyMove(bool right);
    // The field cursor kept on the screen, its LCD cell rewritten from PanelWorkScreen.
    PanelCursor& RestoreFieldCursorCell();
    // The cell of PanelWorkScreen (row and column kept on the screen).
    std::uint8_t& Work(int row, int column);
    // Letter (`letter`) or number stepping of the operand at `column`, `column` + 1.
    void StepOperandPair(int row, int column, bool letter, bool up);
    // SEL on a value field: constant, A1, T1, C1, constant.
    void CycleReference(int row, int first, int last, std::string_view zero, bool noAnalog);

    ProgramTables& t_;
    RunTimeTables& run_;
    PanelState& p_;
    PanelRoutines& routines_;
    EditorCodeReceiver& editor_;
    LadderEditor& ladder_;
    std::function<void(int)> modeText_;

    void Send(EditorCode code) { editor_.EditorCommand(static_cast<int>(code), EditorCodeTag); }

    // State of the keys themselves.
    int languageRow_ = 0;
    std::array<std::uint8_t, PanelLanguageCount * LcdColumns> languageList_{};
    std::array<std::uint8_t, LadderGridBytes> gridBackup_{};
    std::array<std::uint8_t, LadderGridBytes> linkBackup_{};
    struct { int Window = 0; PanelCursor Cursor; } linkEditSaved_;
};

} // namespace selvan
