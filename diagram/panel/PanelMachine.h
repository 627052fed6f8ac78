#pragma once
// The emulated relay front panel without a window: the menu state machine behind the
// eight keys, the screens it writes into the LCD buffer, the text displays and the
// calendar of the clock screen. The window calls the key, tick and scan functions and
// paints the state; the diagram is read for its blocks and settings.
#include "diagram/model/Diagram.h"
#include "diagram/panel/PanelGeometry.h"
#include "diagram/panel/PanelHost.h"
#include "diagram/panel/PanelState.h"
#include "diagram/panel/PanelScreenBase.h"
#include "diagram/panel/PanelTextDisplays.h"
#include "diagram/panel/TextDisplayEditor.h"

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include <string_view>

namespace dorvik {

class CItemBase;
class CHMI;

// Calendar of the clock screen (two-digit years stand for 2000..2099).
int LeapYearsBefore(int year);
int ClampDayToMonth(int year, int month, int day);
int LimitDayOfMonth(int year, int month, int day);

// v with at least `integerDigits` integer digits (never cut) and exactly `decimals`
// decimals, after adding 0.001.
std::string FormatFixedDigits(double v, int integerDigits, int decimals);
// A timer preset stored in one time base as shown in another: the four digits stay and
// the point moves.
std::string ConvertTimePreset(double preset, int storedBase, int shownBase);

// The number of a text display by its label: 10..15 for a last character 'A'..'F',
// else the number of the last two characters; 0 when they are no number.
int TextDisplayNumber(std::string_view label);

class PanelMachine : public PanelScreenBase {
public:
    PanelMachine(Diagram& diagram, PanelHost& host);

    const PanelState& state() const { return state_; }
    PanelState& state() { return state_; }

    // The screen families, each over the shared state.
    PanelTextDisplays& textDisplays() { return textDisplays_; }
    const PanelTextDisplays& textDisplays() const { return textDisplays_; }
    TextDisplayEditor& textEdit() { return textEdit_; }
    const TextDisplayEditor& textEdit() const { return textEdit_; }

    void Press(PanelKey key);
    void OnPanelKeyDel() {}
    void OnPanelKeySel();
    void OnPanelKeyEsc();
    void OnPanelKeyOk();
    void OnPanelKeyUp();
    void OnPanelKeyDown();
    void OnPanelKeyLeft();
    void OnPanelKeyRight();
    // A key click while the password notice shows only dismisses it; true when it did.
    bool DismissNotice();
    void MousePress(const PanelGeometry& g, int x, int y);
    void MouseRelease(const PanelGeometry& g, int x, int y);
    void MouseMove(const PanelGeometry& g, int x, int y, bool leftButton);
    void RightButton();
    // The analog button j (0 digit select, 1 down, 2 up) of channel k (0..3).
    void AnalogButton(int k, int j);
    // timer 10
    void OnBlinkTick();
    // timer 8
    void OnPasswordNoticeTick();
    // timer 7
    void OnLongPressTick();
    // after each simulation scan: pick and build the display
    void OnScan();
    // the home screen of a freshly shown panel
    void EnterPanel();
    // The simulation was started or stopped; `panelShown` while the panel view shows.
    void OnSimulationToggled(bool started, bool panelShown);
    // Monitoring of a running relay started or ended.
    void OnMonitoringToggled(bool started, bool panelShown);
    // A program read from the relay replaced the diagram: an open menu starts again at
    // the main menu's first line.
    void OnProgramRead();
    void LeavePanel();
    void OpenMainMenu();
    void BackToMainMenu(int line);
    void ShowMainMenu();
    void ShowHomeScreen();
    void ShowClockScreen();
    void ShowPasswordScreen();
    void ShowLanguageScreen();
    void ShowRunStopScreen();
    void ShowClearScreen();
    void ShowYesNoScreen();
    void StartParameterPages();
    void StepClockField(bool up);
    void RememberBitFieldState() { textEdit().RememberBitFieldState(); }
    void BeginFieldEdit() { textEdit().BeginFieldEdit(); }
    void CycleFieldSource() { textEdit().CycleFieldSource(); }
    void ApplyTextDisplayEdit() { textEdit().ApplyTextDisplayEdit(); }
    void MoveTextValueCursor(bool right) { textEdit().MoveTextValueCursor(right); }
    void StepTextValueField(bool up) { textEdit().StepTextValueField(up); }
    // The SEL key on a shown text display: field walk, edit, source cycle.
    void TextDisplaySel() { textEdit().TextDisplaySel(); }
    void StartPanelProgramEdit();
    // The block of a label: the diagram's, else a fresh unlisted one of the type.
    const CItemBase* FindOrCreatePanelBlock(int type, const std::string& label);
    void ShowBlockEditPage(const CItemBase& block);
    std::string GetInputSourceLabel(const CItemBase& block, int lineOffset) const;
    int GetTypeOfLabel(const std::string& label) const;
    const CItemBase* PanelBrowserBlock() const;
    // The parameter page of a block of the diagram, opened from its browser page.
    void OpenParamPageFromBlock(const CItemBase& block);
    void OpenSystemSettings();
    void ShowSystemSettingScreen();
    void ApplySystemSettingToDevice();
    void OpenAnalogSettings();
    void ShowAnalogGainOffsetScreen();
    void ApplyAnalogGainOffsetToDevice();
    // The analog channels were set elsewhere: a shown gain/offset screen shows them.
    void OnAnalogChannelsChanged();
    void ShowBlockParamPage(int blockIndex, int fieldCell, int value);
    // The page of a text display, PWM, shift or data-link block; a value of 0 or more
    // (text display, PWM) or above 0 (shift, data link) replaces the field's shown value.
    void ShowIoBlockPage(int blockIndex, int fieldCell, int value);
    int ReadCellValue(int blockIndex, int cell) const;
    // The cursor stops of the shown page, in order (cell 0 first when opened from the
    // main menu).
    std::vector<int> ParamFieldStops() const;
    void CommitParamEdit();
    // SEL while a timer, counter or comparator field is edited: the field walks between
    // a constant and the reference letters A, T and C.
    void CycleRefLetter();
    void BuildTextDisplayScreen(int n) { textDisplays().BuildTextDisplayScreen(n); }
    void PickTextDisplay() { textDisplays().PickTextDisplay(); }
    void ShowTextDisplay(int n, bool up) { textDisplays().ShowTextDisplay(n, up); }
    // The four glyphs of analog input `channel` (gain and offset applied), or the state
    // of the block `name` in out[0]; out is left alone when nothing matches.
    void ReadFieldValue(std::string_view name, int channel, std::span<int, 4> out) const { textDisplays().ReadFieldValue(name, channel, out); }
    void FormatLcdNumber(int type, int mode, int liveValue, std::span<int, 6> out, double value) const { textDisplays().FormatLcdNumber(type, mode, liveValue, out, value); }
    // The first buffer line that the LCD shows.
    int FirstShownLine() const;
    // The 48 cells the LCD shows now, with the cursor and the blinking colons applied as
    // the painter draws them; `underline` tells whether the cursor cell gets the
    // underline instead of a glyph change.
    std::array<int, LcdShownCells> ShownCells(bool* underline = nullptr) const;

private:
    friend class PanelTextDisplays;
    friend class TextDisplayEditor;
    // The item texts of the main menu from column 1 of a line (the clear and password
    // texts from the given column, 0 where they title a screen) and the question words.
    void WriteProgramItemText();
    void WriteParamItemText(int line);
    void WriteClearItemText(int line, int column);
    void WriteWriteItemText(int line);
    void WriteReadItemText(int line);
    void WriteSetItemText(int line);
    void WriteClockItemText(int line);
    void WriteAnalogItemText(int line);
    void WritePasswordItemText(int line, int column);
    void WriteLanguageItemText(int line);
    void WriteInitialItemText(int line);
    void WriteYesWord(int line);
    void WriteNoWord(int line);
    void WriteLadderChoiceText(int line);
    void WriteBlockChoiceText(int line);
    void MenuUp(int* topLine);
    void MenuDown(int lastLine, int* topLine);
    void QuestionMove(bool up);
    void OpenPasswordEntry();
    void ShowPasswordNotice(int lastBlankCell);
    void PasswordDigitStep(bool up);
    void PasswordDigitMove(bool left);
    void ClockFieldMove(bool left);
    void StartClockEdit();
    int EnteredPassword() const;
    void MainMenuOk();
    void ResetMenuForRunState();
    void RedrawAfterStop();
    void ParamPageKey(PanelKey key);
    void SettingsKey(PanelKey key);
    void ProgramKey(PanelKey key);
    bool StepIoField(bool up);
    bool CommitIoField();
    void AnalogKey(PanelKey key);
    void LoadSettingsEdit();
    void LoadAnalogEdit();
    void StepParamField(bool up);
    void MoveInParamField(bool left);
    std::string ValueSourceText(const CItemBase& block, int pin) const;
    void UnlinkInput(const CItemBase& block, int pin);
    void ItemScreenKey(PanelKey key);
    void HomeKey(PanelKey key);
    void ApplyPassword();
    void ApplyRunStop();
    void ApplyClearProgram();
    void PanelWriteToDevice();
    void PanelReadFromDevice();
    void ApplyLanguage();
    void ApplyYesNo();
    void ApplyClockToDevice();

    std::map<std::string, std::unique_ptr<CItemBase>> unlisted_;
    PanelState state_;
    PanelTextDisplays textDisplays_{*this, d_, host_, state_};
    TextDisplayEditor textEdit_{*this, d_, host_, state_};
};

} // namespace dorvik
