// The block parameter screens of the emulated panel: showing a block, OK writing the
// screen back into its record, and the clear-block prompt's OK.
#include "ladder/panel/PanelBlockScreens.h"
#include "ladder/panel/PanelElementSteps.h"
#include "ladder/panel/PanelKeys.h"
#include "ladder/program/BlockRecords.h"

#include <algorithm>

namespace selvan {

using namespace PanelStates;

// Carries a block's parameters between its record and the panel screen. Showing composes the
// record over a fresh copy of the kind's template, OK parses the working screen back into the
// record, and clearing resets the record and then shows it again. PanelMenuState holds the block
// kind as an offset from ParamFirst, so it must still name the shown screen when OK arrives. While
// the program runs, OK writes nothing to the record.
void PanelKeys::ShowBlockParamScreen(int state, int number)
{
    const int kind = std::clamp(state, ParamFirst, ParamLast) - ParamFirst;
    if (number < 1 || number > BlockScreenMaxNumber(kind)) number = 1;
    p_.PanelWorkScreen = p_.PanelBlockScreens[static_cast<std::size_t>(kind)];
    ComposeBlockParamScreen(t_, kind, number, p_.PanelWorkScreen);
    p_.LcdScreen = p_.PanelWorkScreen;
    p_.LcdEditBackup = p_.PanelWorkScreen;
    p_.PanelMenuState = ParamFirst + kind;
    if (Running()) {
        p_.PanelFieldCursor = {2, 10};
        p_.PanelLiveValues = true;
    }
}

void PanelKeys::BlockScreenOk()
{
    p_.LcdScreen = p_.PanelWorkScreen;   // the cursor cells as composed
    if (Running()) {
        p_.PanelEditActive = false;
        return;
    }
    if (p_.PanelEditActive) {
        WriteBackBlockParamScreen(t_, p_.PanelMenuState - ParamFirst, p_.PanelWorkScreen);
        p_.PanelEditActive = false;
        t_.Mode.Modified = true;
    } else {
        p_.LcdEditBackup = p_.PanelWorkScreen;
    }
}

void PanelKeys::ClearBlockOk()
{
    // The prompt's state lies 40 above its parameter screen's state, so the subtraction also gives
    // the screen to return to.
    const int state = p_.PanelMenuState - 40;
    const int kind = state - ParamFirst;
    const int number = HexDigitOf(p_.PanelWorkScreen[2 * LcdColumns + 11]);
    if (number < 1 || number > BlockScreenMaxNumber(kind)) {
        p_.PanelMenuState = state;
        p_.LcdScreen = p_.PanelWorkScreen;
        return;
    }
    // Only a timer can be paired: either the paired view is showing or the record itself is in
    // mode 7.
    const bool paired = kind == 0 && ((p_.PairedTimerShown && !p_.PanelFunBlockBrowse)
                                      || TimerView{t_.block(BlockKind::T, number)}.mode() == 7);
    ClearBlockRecord(t_, kind, number, paired);
    t_.Mode.Modified = true;
    PanelCursor& c = p_.PanelFieldCursor;
    // A cursor on the operand cells or on a later preset cell goes back to the first preset cell.
    if (kind == 0 && ((c.Row == 3 && c.Column <= 1) || (c.Row == 2 && c.Column >= 4 && c.Column <= 7))) c = {2, 3};
    if (kind == 1 && c.Row == 2 && c.Column == 7) c.Column = 3;
    if (kind == 6 && (c.Row == 1 || c.Row == 3) && c.Column >= 3 && c.Column <= 6)
        c = p_.PanelFunBlockBrowse ? PanelCursor{2, 10} : PanelCursor{0, 1};
    ShowBlockParamScreen(state, number);
}

} // namespace selvan
