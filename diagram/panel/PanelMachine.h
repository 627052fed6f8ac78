#pragma once
// The emulated relay front panel without a window: the menu state machine behind the
// eight keys, the screens it writes into the LCD buffer, the text displays and the
// calendar of the clock screen, each screen family a class of its own reached through
// its accessor (`keys()`, `menu()`, `lcd()`...). The window calls the families' key,
// tick and scan functions and paints the state; the diagram is read for its blocks and
// settings.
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

#include <map>
#include <memory>
#include <string>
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

    // timer 8
    void OnPasswordNoticeTick();
    // timer 7
    void OnLongPressTick();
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

private:
    void ResetMenuForRunState();
    void RedrawAfterStop();

    PanelState state_;
    // Each family is built with the families it calls. A reference to one of a family's
    // bases (MenuNavigation, TextDisplayScreens, BlockEditPages, PresetReferences) may
    // only be taken once the family is built, so such a family comes before those that
    // hold it. The parameter pages return to the menu, the browser and the text display
    // editor, which open them: they come after these, which hold them as the class itself.
    PanelTextDisplays textDisplays_{d_, host_, state_};
    PanelIoBlockPages ioPages_{d_, host_, state_};
    PanelMenuScreens menu_{d_, host_, state_, textDisplays_, params_};
    PanelProgramBrowser browser_{d_, host_, state_, menu_, params_};
    TextDisplayEditor textEdit_{d_, host_, state_, textDisplays_, params_};
    PanelParamPages params_{d_, host_, state_, menu_, browser_, textEdit_, ioPages_};
    PanelSettingsScreens settings_{d_, host_, state_, menu_};
    PanelKeys keys_{d_, host_, state_, menu_, textDisplays_, textEdit_, params_, browser_, settings_};
    PanelLcdRefresh lcd_{d_, host_, state_, menu_, textDisplays_};
    PanelMouse mouse_{d_, host_, state_, keys_, textEdit_};
};

} // namespace dorvik
