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
#include "diagram/panel/PanelIoBlockPages.h"
#include "diagram/panel/PanelKeys.h"
#include "diagram/panel/PanelLcdRefresh.h"
#include "diagram/panel/PanelMenuScreens.h"
#include "diagram/panel/PanelMouse.h"
#include "diagram/panel/PanelParamPages.h"
#include "diagram/panel/PanelProgramBrowser.h"
#include "diagram/panel/PanelSettingsScreens.h"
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
    PanelParamPages& params() { return params_; }
    const PanelParamPages& params() const { return params_; }
    PanelIoBlockPages& ioPages() { return ioPages_; }
    const PanelIoBlockPages& ioPages() const { return ioPages_; }
    PanelProgramBrowser& browser() { return browser_; }
    const PanelProgramBrowser& browser() const { return browser_; }
    PanelSettingsScreens& settings() { return settings_; }
    const PanelSettingsScreens& settings() const { return settings_; }
    PanelMenuScreens& menu() { return menu_; }
    const PanelMenuScreens& menu() const { return menu_; }
    PanelKeys& keys() { return keys_; }
    const PanelKeys& keys() const { return keys_; }
    PanelLcdRefresh& lcd() { return lcd_; }
    const PanelLcdRefresh& lcd() const { return lcd_; }
    PanelMouse& mouse() { return mouse_; }
    const PanelMouse& mouse() const { return mouse_; }

    void Press(PanelKey key) { keys().Press(key); }
    void OnPanelKeyDel() { keys().OnPanelKeyDel(); }
    void OnPanelKeySel() { keys().OnPanelKeySel(); }
    void OnPanelKeyEsc() { keys().OnPanelKeyEsc(); }
    void OnPanelKeyOk() { keys().OnPanelKeyOk(); }
    void OnPanelKeyUp() { keys().OnPanelKeyUp(); }
    void OnPanelKeyDown() { keys().OnPanelKeyDown(); }
    void OnPanelKeyLeft() { keys().OnPanelKeyLeft(); }
    void OnPanelKeyRight() { keys().OnPanelKeyRight(); }
    // A key click while the password notice shows only dismisses it; true when it did.
    bool DismissNotice() { return keys().DismissNotice(); }
    void MousePress(const PanelGeometry& g, int x, int y) { mouse().MousePress(g, x, y); }
    void MouseRelease(const PanelGeometry& g, int x, int y) { mouse().MouseRelease(g, x, y); }
    void MouseMove(const PanelGeometry& g, int x, int y, bool leftButton) { mouse().MouseMove(g, x, y, leftButton); }
    void RightButton() { mouse().RightButton(); }
    // The analog button j (0 digit select, 1 down, 2 up) of channel k (0..3).
    void AnalogButton(int k, int j) { mouse().AnalogButton(k, j); }
    // timer 10
    void OnBlinkTick() { lcd().OnBlinkTick(); }
    // timer 8
    void OnPasswordNoticeTick();
    // timer 7
    void OnLongPressTick();
    // after each simulation scan: pick and build the display
    void OnScan() { lcd().OnScan(); }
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
    void OpenMainMenu() { menu().OpenMainMenu(); }
    void BackToMainMenu(int line) { menu().BackToMainMenu(line); }
    void ShowMainMenu() { menu().ShowMainMenu(); }
    void ShowHomeScreen() { menu().ShowHomeScreen(); }
    void ShowClockScreen() { menu().ShowClockScreen(); }
    void ShowPasswordScreen() { menu().ShowPasswordScreen(); }
    void ShowLanguageScreen() { menu().ShowLanguageScreen(); }
    void ShowRunStopScreen() { menu().ShowRunStopScreen(); }
    void ShowClearScreen() { menu().ShowClearScreen(); }
    void ShowYesNoScreen() { menu().ShowYesNoScreen(); }
    void StartParameterPages() { menu().StartParameterPages(); }
    void StepClockField(bool up) { menu().StepClockField(up); }
    void RememberBitFieldState() { textEdit().RememberBitFieldState(); }
    void BeginFieldEdit() { textEdit().BeginFieldEdit(); }
    void CycleFieldSource() { textEdit().CycleFieldSource(); }
    void ApplyTextDisplayEdit() { textEdit().ApplyTextDisplayEdit(); }
    void MoveTextValueCursor(bool right) { textEdit().MoveTextValueCursor(right); }
    void StepTextValueField(bool up) { textEdit().StepTextValueField(up); }
    // The SEL key on a shown text display: field walk, edit, source cycle.
    void TextDisplaySel() { textEdit().TextDisplaySel(); }
    void StartPanelProgramEdit() { browser().StartPanelProgramEdit(); }
    // The block of a label: the diagram's, else a fresh unlisted one of the type.
    const CItemBase* FindOrCreatePanelBlock(int type, const std::string& label) { return browser().FindOrCreatePanelBlock(type, label); }
    void ShowBlockEditPage(const CItemBase& block) { browser().ShowBlockEditPage(block); }
    std::string GetInputSourceLabel(const CItemBase& block, int lineOffset) const { return browser().GetInputSourceLabel(block, lineOffset); }
    int GetTypeOfLabel(const std::string& label) const { return browser().GetTypeOfLabel(label); }
    const CItemBase* PanelBrowserBlock() const { return browser().PanelBrowserBlock(); }
    // The parameter page of a block of the diagram, opened from its browser page.
    void OpenParamPageFromBlock(const CItemBase& block) { browser().OpenParamPageFromBlock(block); }
    void OpenSystemSettings() { settings().OpenSystemSettings(); }
    void ShowSystemSettingScreen() { settings().ShowSystemSettingScreen(); }
    void ApplySystemSettingToDevice() { settings().ApplySystemSettingToDevice(); }
    void OpenAnalogSettings() { settings().OpenAnalogSettings(); }
    void ShowAnalogGainOffsetScreen() { settings().ShowAnalogGainOffsetScreen(); }
    void ApplyAnalogGainOffsetToDevice() { settings().ApplyAnalogGainOffsetToDevice(); }
    // The analog channels were set elsewhere: a shown gain/offset screen shows them.
    void OnAnalogChannelsChanged() { settings().OnAnalogChannelsChanged(); }
    void ShowBlockParamPage(int blockIndex, int fieldCell, int value) { params().ShowBlockParamPage(blockIndex, fieldCell, value); }
    // The page of a text display, PWM, shift or data-link block; a value of 0 or more
    // (text display, PWM) or above 0 (shift, data link) replaces the field's shown value.
    void ShowIoBlockPage(int blockIndex, int fieldCell, int value) { ioPages().ShowIoBlockPage(blockIndex, fieldCell, value); }
    int ReadCellValue(int blockIndex, int cell) const { return params().ReadCellValue(blockIndex, cell); }
    // The cursor stops of the shown page, in order (cell 0 first when opened from the
    // main menu).
    std::vector<int> ParamFieldStops() const { return params().ParamFieldStops(); }
    void CommitParamEdit() { params().CommitParamEdit(); }
    // SEL while a timer, counter or comparator field is edited: the field walks between
    // a constant and the reference letters A, T and C.
    void CycleRefLetter() { params().CycleRefLetter(); }
    void BuildTextDisplayScreen(int n) { textDisplays().BuildTextDisplayScreen(n); }
    void PickTextDisplay() { textDisplays().PickTextDisplay(); }
    void ShowTextDisplay(int n, bool up) { textDisplays().ShowTextDisplay(n, up); }
    // The four glyphs of analog input `channel` (gain and offset applied), or the state
    // of the block `name` in out[0]; out is left alone when nothing matches.
    void ReadFieldValue(std::string_view name, int channel, std::span<int, 4> out) const { textDisplays().ReadFieldValue(name, channel, out); }
    void FormatLcdNumber(int type, int mode, int liveValue, std::span<int, 6> out, double value) const { textDisplays().FormatLcdNumber(type, mode, liveValue, out, value); }
    // The first buffer line that the LCD shows.
    int FirstShownLine() const { return lcd().FirstShownLine(); }
    // The 48 cells the LCD shows now, with the cursor and the blinking colons applied as
    // the painter draws them; `underline` tells whether the cursor cell gets the
    // underline instead of a glyph change.
    std::array<int, LcdShownCells> ShownCells(bool* underline = nullptr) const { return lcd().ShownCells(underline); }

private:
    void ResetMenuForRunState();
    void RedrawAfterStop();

    PanelState state_;
    PanelTextDisplays textDisplays_{*this, d_, host_, state_};
    TextDisplayEditor textEdit_{*this, d_, host_, state_};
    PanelParamPages params_{*this, d_, host_, state_};
    PanelIoBlockPages ioPages_{*this, d_, host_, state_};
    PanelProgramBrowser browser_{*this, d_, host_, state_};
    PanelSettingsScreens settings_{*this, d_, host_, state_};
    PanelMenuScreens menu_{*this, d_, host_, state_};
    PanelKeys keys_{*this, d_, host_, state_};
    PanelLcdRefresh lcd_{*this, d_, host_, state_};
    PanelMouse mouse_{*this, d_, host_, state_};
};

} // namespace dorvik
