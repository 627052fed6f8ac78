#pragma once
// The emulated relay panel: its keys, its four 48-cell screen buffers and the state
// variables of its menu state machine. Data only; the keys' behaviour lives with the
// panel routines.
//
// Some editor-side code knows a few of these under other names: PanelMenuRow and
// PanelMenuTop are the main-menu row and scroll (MainMenuRow, MainMenuScroll),
// LcdEditBackup is the escape backup (PanelEscBackup), PanelLiveValues the screen's
// live-value flag (PanelScreenDirty), TextFieldSelected the selected value line
// (PanelFieldSelected), PanelBlinkPhase the blink phase (BlinkPhase),
// SettingsScreenStale and AnalogSetRefreshPending the rebuild flags (SettingsRebuild,
// AnalogSetRebuild), HomeScreenTemplate the home screen (PanelHomeScreen) and
// InitialScreenText the INITIAL screen (PanelInitialScreen). The simulation side's
// MainMenuText is PanelMenuBuffer, YesNoScreens copy 0 PanelYesNoScreen,
// SetScreenLines copy 0 PanelSettingsScreen, ClearProgScreen PanelClearProgScreen,
// AnalogSetText PanelAnalogSetScreen, ParamScreenTemplates PanelBlockScreens,
// ModeNoticeScreen PanelLineStatus, RunStopLines PanelRunStopRows, and
// PasswordWordLine row 0 of PanelPasswordScreen.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>

namespace selvan {

struct RunTimeTables;

// The eight front-panel keys. They act when released.
enum class PanelKeyCode : int { Del = 1, Sel = 2, Esc = 3, Ok = 4, Up = 5, Down = 6, Left = 7, Right = 8 };

// 4 rows x 12 LcdCharCode cells, row r column c at 12r + c.
constexpr int LcdRows = 4;
constexpr int LcdColumns = 12;
constexpr int LcdCells = 48;
using LcdScreenBuffer = TextScreenCellsArray;

// The screens of PanelMenuState. No other values occur.
namespace PanelStates {
constexpr int Home = 0;
constexpr int MainMenu = 1;
constexpr int RtcSet = 2;
constexpr int LcdProgram = 3;
constexpr int DeleteLinePrompt = 4;
constexpr int LinkEdit = 5;
constexpr int ParamFirst = 6;            // 6..12: T, C, G, R, H, P, L parameter screens
constexpr int ParamText = 10;            // the H parameter screen
constexpr int ParamLast = 12;
constexpr int ClearProg = 14;
constexpr int Language = 21;
constexpr int Set = 22;
constexpr int Initial = 23;
constexpr int AnalogSet = 24;
constexpr int Password = 25;
constexpr int RunPrompt = 26;
constexpr int ProtectionNotice = 27;
constexpr int TextPassword = 28;
constexpr int CoilText = 30;             // text display of the highest H coil that is on
constexpr int StartupText = 31;          // text display chosen by holding SEL
constexpr int ClearBlockFirst = 46;      // 46..52: clear-block prompt over 6..12
constexpr int ClearBlockLast = 52;
} // namespace PanelStates

struct PanelCursor {
    int Row = 0;
    int Column = 0;
};

struct RtcEditValues {
    int Weekday = 0;                     // 0..6
    int Hour = 0;
    int MinuteTens = 0;
    int MinuteUnits = 0;
    int Year = 0;                        // 0..99
    int Month = 0;
    int Day = 0;
};

// The panel's screen buffers and text templates: written by the panel texts on every
// program set-up, kept when the model layout resets the panel's state variables.
struct PanelScreens {
    LcdScreenBuffer LcdScreen{};         // what the painter draws on the LCD
    LcdScreenBuffer PanelWorkScreen{};   // the composed screen, copied into LcdScreen
    LcdScreenBuffer LcdEditBackup{};     // the screen before an edit; ESC copies it back
    LcdScreenBuffer LcdLinesBackup{};    // the four program lines before an element edit
    LcdScreenBuffer RenderedTextScreen{};  // the text screen rendered last

    // Screens composed by the panel texts that the editor's hub shows directly.
    LcdScreenBuffer HomeScreenTemplate{};
    LcdScreenBuffer InitialScreenText{};

    // The current language's texts (LoadDeviceLanguageTexts) and the fixed templates.
    std::array<std::uint8_t, 12 * LcdColumns> PanelMenuBuffer{};      // 12 main-menu items
    std::array<std::uint8_t, 8 * LcdColumns> PanelSettingsScreen{};   // the SET screen's 8 rows
    LcdScreenBuffer PanelYesNoScreen{};
    LcdScreenBuffer PanelClearProgScreen{};
    LcdScreenBuffer PanelPasswordScreen{};
    LcdScreenBuffer PanelLineStatus{};   // row 3: the status row of the LCD program view
    LcdScreenBuffer PanelDeleteLinePrompt{};
    LcdScreenBuffer PanelClearBlockScreen{};
    LcdScreenBuffer PanelAnalogSetScreen{};
    std::array<std::uint8_t, 2 * LcdColumns> PanelRunStopRows{};      // "RUN PROG.", "STOP PROG."
    std::array<LcdScreenBuffer, 7> PanelBlockScreens{};               // T, C, G, R, H, P, L
};

struct PanelState : PanelScreens {
    // Menu and screen.
    int PanelMenuState = PanelStates::Home;
    int PanelMenuItem = 0;               // 0..11
    int PanelMenuRow = 0;                // LCD row 0..3 of the menu cursor
    int PanelMenuTop = 0;                // byte offset (multiple of 12) of the first item shown
    int PanelHomePage = 0;               // 0..8

    // LCD program view: first line shown as a LadderGrid byte offset (multiple of 12,
    // at most 2352) and the cursor.
    int LcdWindowLine = 0;
    PanelCursor LcdProgramCursor;

    PanelCursor PanelFieldCursor;        // parameter screens and text displays
    PanelCursor RtcCursor;
    RtcEditValues RtcEditFields;

    bool PanelEditActive = false;
    bool PanelSelModifier = false;
    bool PanelFunBlockBrowse = false;
    int PanelOverlayTicks = 0;           // 3 = no notice pending
    bool PanelBlinkPhase = false;
    bool ModeNoticePending = false;
    bool PairedTimerError = false;
    bool DuplicateCoilError = false;
    bool PairedSecondPending = false;
    bool PairedTimerShown = false;
    bool PanelLiveValues = false;
    bool DeleteLineArmed = false;
    std::array<std::uint8_t, 3> SavedCoilCell{};   // CoilCode, letter, number

    int RunChoiceRow = 2;                // 2..3, row 2 = YES
    int ClearChoiceRow = 0;
    int InitialChoiceRow = 0;
    bool RunPromptOffersRun = false;

    PanelCursor LanguageCursor;          // Row: highlighted language 0..6; Column: byte offset of the first line shown
    struct { int Column = 0; int Row = 0; int Top = 0; } SetScreenCursor;
    struct { int Column = 0; int Row = 0; int Page = 1; } AnalogSetCursor;
    int PasswordDigitCursor = 0;         // 4..7 while a password is entered

    int InitialSetting = 0;              // 0/1, the INITIAL screen's choice
    bool TextFieldSelected = false;
    int TextFieldFirstRow = 0;

    // Set when the SET and ANALOG SET screens must be rebuilt at the next paint.
    bool SettingsScreenStale = false;
    bool AnalogSetRefreshPending = false;
};

// The state that applying the model layout leaves: every state variable 0 (state
// home, page 0, cursors 0) except RunChoiceRow 2 and the ANALOG SET page 1, and no
// text display shown. The screen buffers are kept.
void ResetPanelState(PanelState& panel, RunTimeTables& run);

// The 48 bytes of the four program lines from `windowLine` (clamped to a whole line
// within 0..2352) into `screen`.
void CopyLcdWindowLines(const ProgramTables& tables, int windowLine, LcdScreenBuffer& screen);

} // namespace selvan
