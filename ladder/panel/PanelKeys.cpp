/*
 * Turns a key press on the emulated panel into an action of the screen being shown. Press picks
 * the routine of the key, which then chooses a handler by PanelMenuState; handlers change that
 * state, the LCD buffer and the program tables. UP and DOWN share one routine, as do LEFT and
 * RIGHT. Screens that edit in place save their contents in the single LcdEditBackup and set
 * PanelEditActive, so ESC first restores the backup and only a further ESC leaves the screen.
 * Since the backup is shared, one edit must end before another begins.
 */
#include "ladder/panel/PanelKeys.h"

#include "ladder/panel/PanelElementSteps.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/ModelGroups.h"

#include <algorithm>

namespace selvan {

using namespace PanelStates;

PanelKeys::PanelKeys(PanelKeyContext context)
    : t_(context.tables), run_(context.run), p_(context.panel), routines_(context.routines),
      editor_(context.editor), ladder_(context.ladder), modeText_(std::move(context.modeText))
{
}

// The result tells the caller whether to repaint. Only the SEL routine can answer false; an
// unknown key does nothing and still gives true.
bool PanelKeys::Press(int key, int selHoldTicks)
{
    // On the start-up display SEL looks for a value only once SEL is no longer held.
    if (key == static_cast<int>(PanelKeyCode::Sel) && p_.PanelMenuState == StartupText && selHoldTicks != 0
        && !p_.TextFieldSelected)
        return true;
    switch (static_cast<PanelKeyCode>(key)) {
    case PanelKeyCode::Left: PanelKeyLeft(); break;
    case PanelKeyCode::Right: PanelKeyRight(); break;
    case PanelKeyCode::Up: PanelKeyUp(); break;
    case PanelKeyCode::Down: PanelKeyDown(); break;
    case PanelKeyCode::Ok: PanelKeyOk(); break;
    case PanelKeyCode::Esc: PanelEscape(); break;
    case PanelKeyCode::Del: PanelKeyDel(); break;
    case PanelKeyCode::Sel: return PanelKeySel();
    default: break;
    }
    return true;
}

bool PanelKeys::Running() const
{
    // RunState alone is not enough: it counts only while simulating or monitoring.
    const ModeFlags& m = t_.Mode;
    return (m.SimulationMode || m.MonitorMode) && m.RunState;
}

void PanelKeys::ShowMainMenu()
{
    p_.PanelMenuState = MainMenu;
    // Item, row and top go back to 0 together, matching the copy below, which shows the menu
    // buffer from its first cell.
    p_.PanelMenuItem = 0;
    p_.PanelMenuRow = 0;
    p_.PanelMenuTop = 0;
    routines_.SetPanelRunStopWord();
    std::copy_n(p_.PanelMenuBuffer.begin(), LcdCells, p_.LcdScreen.begin());
}

void PanelKeys::PanelKeyOk()
{
    const int state = p_.PanelMenuState;
    switch (state) {
    case MainMenu: MainMenuOk(); break;
    case RtcSet: RtcOk(); break;
    case LcdProgram:
        // The SEL modifier gives OK a second meaning in the program view.
        if (p_.PanelSelModifier) ProgramSelOk();
        else ProgramOk();
        break;
    case DeleteLinePrompt: DeleteLineOk(); break;
    case LinkEdit: LinkEditOk(); break;
    case ClearProg:
        // Row 2 is the choice that clears; any other row just returns to the menu.
        if (p_.ClearChoiceRow == 2) ClearProgram();
        ShowMainMenu();
        break;
    case Language: LanguageOk(); break;
    case Set: SetScreenOk(); break;
    case AnalogSet: AnalogSetOk(); break;
    case CoilText:
    case StartupText: TextDisplayOk(); break;
    case Initial:
        p_.InitialSetting = p_.InitialChoiceRow == 2 ? 0 : 1;
        ShowMainMenu();
        break;
    case Password:
    case TextPassword: PasswordOk(); break;
    case RunPrompt: RunScreenOk(); break;
    default:
        // The block screens and their clear prompts are ranges of states with one state per block
        // kind, so they are tested here instead of being listed as cases.
        if (state >= ParamFirst && state <= ParamLast) BlockScreenOk();
        else if (state >= ClearBlockFirst && state <= ClearBlockLast) ClearBlockOk();
        break;                           // 0, 27 and the screens not handled here
    }
}

void PanelKeys::PanelKeyUp() { PanelKeyStep(true); }

void PanelKeys::PanelKeyDown() { PanelKeyStep(false); }

void PanelKeys::PanelKeyStep(bool up)
{
    switch (p_.PanelMenuState) {
    case Home: HomeStep(up); break;
    case MainMenu: MenuStep(up); break;
    case RtcSet: RtcStep(up); break;
    case LcdProgram:
        // An edit still open when the program runs is dropped before the choice below, so UP and
        // DOWN then move through the program instead of changing it.
        if (Running()) p_.PanelEditActive = false;
        if (p_.PanelEditActive) ProgramStep(up);
        else ProgramMove(up);
        break;
    case LinkEdit: LinkEditMove(up); break;
    case ClearProg:
    case Initial:
    case RunPrompt: ChoiceStep(up); break;
    case Password:
    case TextPassword: PasswordStep(up); break;
    case Language: LanguageStep(up); break;
    case Set: SetStep(up); break;
    case AnalogSet: AnalogSetStep(up); break;
    case CoilText:
    case StartupText: TextDisplayStep(up); break;
    default:
        if (p_.PanelMenuState >= ParamFirst && p_.PanelMenuState <= ParamLast) BlockScreenStep(up);
        break;
    }
}

void PanelKeys::PanelKeyLeft() { PanelKeyMove(false); }

void PanelKeys::PanelKeyRight() { PanelKeyMove(true); }

void PanelKeys::PanelKeyMove(bool right)
{
    switch (p_.PanelMenuState) {
    case RtcSet:
        if (p_.PanelEditActive) {
            // The six fields: year tens and units, month, day, hour, minute.
            static constexpr std::array<PanelCursor, 6> fields{{{1, 1}, {1, 2}, {1, 5}, {1, 8}, {2, 5}, {2, 8}}};
            const auto it = std::find_if(fields.begin(), fields.end(), [&](const PanelCursor& f) {
                return f.Row == p_.RtcCursor.Row && f.Column == p_.RtcCursor.Column;
            });
            // Adding 5 modulo 6 is one step left without a negative index: from the year tens, (0
            // + 5) % 6 = 5 is the minute. A cursor on none of the fields goes to the first.
            const auto i = it == fields.end() ? 0 : (it - fields.begin() + (right ? 1 : 5)) % 6;
            p_.RtcCursor = fields[static_cast<std::size_t>(i)];
        }
        break;
    case LcdProgram:
        // While the SEL modifier is on, LEFT and RIGHT do nothing in the program view.
        if (p_.PanelSelModifier) break;
        if (right) ProgramRight();
        else ProgramLeft();
        break;
    case LinkEdit: LinkEditLeftRight(right); break;
    case Password:
    case TextPassword: PasswordLeftRight(right); break;
    case Set: SetLeftRight(right); break;
    case AnalogSet: AnalogSetLeftRight(right); break;
    case CoilText:
    case StartupText: TextDisplayLeftRight(right); break;
    default:
        if (p_.PanelMenuState >= ParamFirst && p_.PanelMenuState <= ParamLast) BlockScreenLeftRight(right);
        break;
    }
}

void PanelKeys::PanelKeyDel()
{
    const int state = p_.PanelMenuState;
    if (state == LcdProgram) {
        ProgramDel();
    } else if (state >= ParamFirst && state <= ParamLast && !p_.PanelEditActive && p_.PanelSelModifier
               && !t_.Mode.RunState) {
        // The clear-block prompt over the upper half of the block's screen.
        std::copy_n(p_.PanelWorkScreen.begin(), 24, p_.LcdScreen.begin());
        std::copy_n(p_.PanelClearBlockScreen.begin() + 24, 24, p_.LcdScreen.begin() + 24);
        // The modifier must go off here, because a block screen ignores ESC while it is on, and
        // ESC from the prompt returns to that screen.
        p_.PanelSelModifier = false;
        // The offset of 40 keeps the block kind in the state: 6 becomes 46, and PanelEscape
        // subtracts 40 to find the screen again.
        p_.PanelMenuState = state + 40;
    }
}

bool PanelKeys::PanelKeySel()
{
    switch (p_.PanelMenuState) {
    case LcdProgram: return ProgramSel();
    case LinkEdit: LinkEditSel(); break;
    case Set:
        // Without this test a second SEL would save the half-edited screen over the backup, and
        // ESC could no longer restore the old values. The other screens below test for the same
        // reason.
        if (!p_.PanelEditActive) {
            // Top is a cell offset into the longer settings screen. ESC writes the backup to the
            // offset Top gives at that time, so Top must not change during the edit.
            std::copy_n(p_.PanelSettingsScreen.begin() + std::clamp(p_.SetScreenCursor.Top, 0, 48), LcdCells,
                        p_.LcdEditBackup.begin());
            p_.PanelEditActive = true;
        }
        break;
    case AnalogSet:
        if (!p_.PanelEditActive) {
            // Editing starts only with RunState off and the SEL modifier off. The backup is taken
            // either way, which does no harm since ESC reads it only during an edit.
            p_.PanelEditActive = !t_.Mode.RunState && !p_.PanelSelModifier;
            p_.LcdEditBackup = p_.PanelWorkScreen;
        }
        break;
    case Password:
    case TextPassword:
        if (!p_.PanelEditActive) {
            // The backup must come before the digits are set to '0', or ESC would bring back
            // zeros. Both the password screen and the LCD are changed so that they stay alike.
            p_.LcdEditBackup = p_.PanelPasswordScreen;
            p_.PanelEditActive = true;
            for (int c = 4; c <= 7; ++c) {
                p_.PanelPasswordScreen[static_cast<std::size_t>(24 + c)] = '0';
                p_.LcdScreen[static_cast<std::size_t>(24 + c)] = '0';
            }
        }
        break;
    case ParamFirst: case ParamFirst + 1: case ParamFirst + 2: case ParamFirst + 3: case ParamFirst + 4:
    case ParamFirst + 5: case ParamLast: return BlockScreenSel();
    case CoilText:
    case StartupText: return TextDisplaySel();
    case RtcSet:
        // Without a link or on an unknown model SEL leaves the clock screen as it is.
        if (!p_.PanelEditActive && t_.Mode.Linked && isKnownModel(t_.ModelCode())) {
            p_.RtcCursor = {1, 1};
            p_.RtcEditFields = RtcFieldsOf(run_.Clock);
            p_.PanelEditActive = true;
            // Set together with PanelEditActive and cleared with it in PanelEscape; the two have
            // to change as a pair.
            t_.Mode.RequestPending = true;
        }
        break;
    default: break;
    }
    return true;
}

// Each press goes back one level: an open edit is cancelled first, then the screen gives way to
// the one it belongs to, and the main menu to the home screen.
void PanelKeys::PanelEscape()
{
    const int state = p_.PanelMenuState;
    switch (state) {
    case Home:
        if (!p_.PanelSelModifier) ShowMainMenu();
        break;
    case MainMenu:
        p_.PanelMenuState = Home;
        routines_.ShowPanelHomeScreen();
        break;
    case RtcSet:
        if (p_.PanelEditActive) {
            // No backup is used here: the fields are read from the clock again, so the screen
            // shows the present time instead of the time at which the edit began.
            p_.RtcEditFields = RtcFieldsOf(run_.Clock);
            WriteRtcScreen();
            p_.PanelEditActive = false;
            t_.Mode.RequestPending = false;
        } else {
            ShowMainMenu();
        }
        break;
    case LcdProgram: ProgramEscape(); break;
    case DeleteLinePrompt:
        p_.PanelMenuState = LcdProgram;
        // The prompt has overwritten the LCD, so the program lines are copied back from the same
        // window position.
        CopyLcdWindowLines(t_, p_.LcdWindowLine, p_.LcdScreen);
        break;
    case LinkEdit: LinkEditEscape(); break;
    case ClearProg:
    case Language:
    case Initial:
    case RunPrompt:
    case ProtectionNotice: ShowMainMenu(); break;
    case CoilText:
    case StartupText: TextDisplayEscape(); break;
    case Set:
        if (p_.PanelEditActive) {
            // Both copies are restored; with the LCD alone, the settings screen would keep the
            // abandoned values and show them again later.
            std::copy_n(p_.LcdEditBackup.begin(), LcdCells,
                        p_.PanelSettingsScreen.begin() + std::clamp(p_.SetScreenCursor.Top, 0, 48));
            p_.LcdScreen = p_.LcdEditBackup;
            p_.PanelEditActive = false;
        } else {
            ShowMainMenu();
        }
        break;
    case AnalogSet:
        if (p_.PanelEditActive) {
            p_.PanelWorkScreen = p_.LcdEditBackup;
            p_.LcdScreen = p_.LcdEditBackup;
            p_.PanelEditActive = false;
        } else {
            ShowMainMenu();
        }
        break;
    case Password:
    case TextPassword:
        if (p_.PanelEditActive) {
            p_.PanelPasswordScreen = p_.LcdEditBackup;
            p_.LcdScreen = p_.LcdEditBackup;
            // Leaving later depends on the state: the password screen goes to the main menu, the
            // text password screen to the home screen.
            p_.PanelEditActive = false;
        } else if (state == Password) {
            ShowMainMenu();
        } else {
            p_.PanelMenuState = Home;
            routines_.ShowPanelHomeScreen();
        }
        break;
    default:
        if (state >= ClearBlockFirst && state <= ClearBlockLast) {
            p_.PanelMenuState = state - 40;
            p_.LcdScreen = p_.PanelWorkScreen;
        } else if (state >= ParamFirst && state <= ParamLast) {
            if (p_.PanelEditActive) {
                p_.PanelWorkScreen = p_.LcdEditBackup;
                p_.LcdScreen = p_.LcdEditBackup;
                p_.PanelEditActive = false;
            } else if (!p_.PanelSelModifier) {
                p_.PanelLiveValues = false;
                // The browse flag tells where the block screen was opened from: set, ESC returns
                // to the main menu; clear, to the program view.
                if (p_.PanelFunBlockBrowse) {
                    p_.PanelFunBlockBrowse = false;
                    ShowMainMenu();
                } else if (state == ParamFirst && p_.PairedSecondPending) {
                    // A paired timer: its partner first.
                    p_.PairedSecondPending = false;
                    // The number is read from the screen, row 2, column 11: timer '3' leads to 4,
                    // and 'E' (14) to 15. The pending flag is cleared first, so the next ESC does
                    // not open a partner again.
                    ShowBlockParamScreen(ParamFirst, HexDigitOf(p_.PanelWorkScreen[2 * LcdColumns + 11]) + 1);
                } else {
                    // Both pair flags are cleared on the way out, so the next timer screen does
                    // not start as half of a pair.
                    p_.PairedTimerShown = false;
                    p_.PairedSecondPending = false;
                    p_.PanelMenuState = LcdProgram;
                    RefreshWindow();
                }
            }
        }
        break;
    }
}

} // namespace selvan
