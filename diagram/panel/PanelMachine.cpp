// The panel's coordinator: the families over one state, and the events of the window,
// the simulation and the monitor that concern more than one screen family.
#include "diagram/panel/PanelMachine.h"

#include "diagram/editor/LinkChecks.h"
#include "diagram/model/ItemType.h"

#include <algorithm>

namespace dorvik {

// Coordinates the events that touch several screen families: timer ticks, entering and leaving the
// panel, a program read, and the start or stop of simulation and monitoring. The families share
// one PanelState, so each handler sets its flags and then has a family redraw from them. Both
// toggle handlers first reset the menu for the new run state, and on a stop they clear the text
// display flags before redrawing.
PanelMachine::PanelMachine(Diagram& diagram, PanelHost& host) : PanelScreenBase(diagram, host, state_) {}

void PanelMachine::OnPasswordNoticeTick()
{
    // Killing the timer first makes the notice a single event.
    host_.KillTimer(PanelTimer::PasswordNotice);
    s_.m_nPanelPwState = PwBrowsing;
    s_.m_bPanelPwNotice = 0;
    s_.m_nPanelPwTicks = 0;
    menu_.ShowMainMenu();
}

void PanelMachine::OnLongPressTick()
{
    host_.KillTimer(PanelTimer::LongPress);
    s_.m_bTextDisplayMode = 1;
    textDisplays_.ShowTextDisplay(1, true);
    s_.m_nPanelPwState = PwBrowsing;
    host_.SetTimer(PanelTimer::OnlinePoll, 400);
}

void PanelMachine::EnterPanel()
{
    menu_.ShowHomeScreen();
    host_.SetTimer(PanelTimer::Blink, 400);
}

void PanelMachine::LeavePanel()
{
    host_.KillTimer(PanelTimer::Blink);
    s_.m_bPanelPwEntry = 0;
    // Esc goes out before the level returns to home, while the edit it has to end is still the
    // current state.
    if (s_.m_nPanelPwState == PwSourceEdit || s_.m_nPanelPwState == PwFieldEdit) keys_.OnPanelKeyEsc();
    s_.m_bTextDisplayMode = 0;
    s_.m_bFieldSelect = 0;
    s_.m_bFieldEdit = 0;
    s_.m_nActiveDisplays = 0;
    s_.m_lcd[LcdLevel] = LevelHome;
    s_.m_lcd[LcdHomePage] = 0;
}

void PanelMachine::ResetMenuForRunState()
{
    // The main menu shows the item set of the new run state, unless program editing or
    // the parameter pages are open.
    const bool editScreen = s_.Screen() == 1 || s_.Screen() == 2;
    // Screens 1 and 2 stay open unless the state is PwAfterHome; other menu screens fall back to
    // the main menu.
    if (s_.Level() == LevelMenu && !(editScreen && s_.m_nPanelPwState != PwAfterHome)) {
        s_.m_lcd[LcdSubmenu] = 0;
        menu_.ShowMainMenu();
        s_.m_nMenuTopLine = 0;
        s_.m_nLcdCursor = 0;
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
    }
}

void PanelMachine::RedrawAfterStop()
{
    // A password entry is left untouched, and screen 2 is redrawn only if its block number still
    // finds a block.
    if (s_.Level() == LevelHome && !s_.m_bPanelPwEntry) {
        menu_.ShowHomeScreen();
    } else if (s_.Level() == LevelMenu && s_.Screen() == 2 && d_.m_blockList.At(s_.m_nPanelBlock) != nullptr) {
        if (InFamily(d_.m_blockList.At(s_.m_nPanelBlock)->m_nType, family::IoPage)) ioPages_.ShowIoBlockPage(s_.m_nPanelBlock, -1, -1);
        else params_.ShowBlockParamPage(s_.m_nPanelBlock, -1, -1);
        host_.SetTimer(PanelTimer::OnlinePoll, 400);
    }
}

void PanelMachine::OnProgramRead()
{
    if (s_.Level() == LevelMenu) menu_.OpenMainMenu();
}

void PanelMachine::OnMonitoringToggled(bool started, bool panelShown)
{
    // Has to run before the state becomes PwBrowsing below, because it tests for PwAfterHome.
    ResetMenuForRunState();
    s_.m_bTextDisplayMode = 0;
    s_.m_bFieldSelect = 0;
    s_.m_bFieldEdit = 0;
    s_.m_nPanelPwState = PwBrowsing;
    if (!started) {
        s_.m_nActiveDisplays = 0;
        RedrawAfterStop();
        return;
    }
    if (s_.Level() == LevelMenu && s_.Screen() == 0) menu_.ShowMainMenu();
    if (panelShown) {
        // Applies at any level, so even a panel at home or on screen 1 or 2 is sent to the main
        // menu.
        s_.m_lcd[LcdSubmenu] = 0;
        s_.m_nLcdCursor = 0;
        s_.m_nMenuTopLine = 0;
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        menu_.ShowMainMenu();
        // The relay's display blinks slower while it is monitored.
        host_.SetTimer(PanelTimer::Blink, 700);
    }
}

void PanelMachine::OnSimulationToggled(bool started, bool panelShown)
{
    ResetMenuForRunState();
    if (started) {
        if (panelShown) {
            // Screens 1 and 2 can survive the reset above with an edit open, so Esc is sent before
            // the wires are synced.
            if (s_.m_nPanelPwState == PwSourceEdit || s_.m_nPanelPwState == PwFieldEdit) keys_.OnPanelKeyEsc();
            editor::SyncWiresWithLinks(d_);
            RestoreCursorCell();
        }
        return;
    }
    s_.m_nActiveDisplays = 0;
    s_.m_bFieldSelect = 0;
    s_.m_bTextDisplayMode = 0;
    s_.m_bFieldEdit = 0;
    RedrawAfterStop();
    const int under = s_.m_lcd[static_cast<std::size_t>(Cursor())];
    // A full block is the cursor's own image; saving it as the glyph beneath would show a block in
    // both blink phases.
    if (under != Glyph::FullBlock) s_.m_nGlyphUnderCursor = under;
}

} // namespace dorvik
