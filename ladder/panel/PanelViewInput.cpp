/*
 * Turns mouse and keyboard events on the device panel into one current item, the code in
 * EditorState's PanelKey, and acts on it. Codes above 8 are switches and knobs, which Operate
 * works as soon as the button or key goes down. Codes 1 to 8 are panel keys and wait for the
 * release, when PanelKeyPress is called. The button handlers take no coordinates, so MouseMove
 * must already have run for the place being clicked. PanelSelModifier, kept in PanelState, marks a
 * SEL chord for mouse and keyboard alike.
 */
#include "ladder/panel/PanelViewInput.h"

#include "ladder/program/ModelGroups.h"
#include "ladder/program/VirtualKeys.h"

#include <algorithm>

namespace selvan {

namespace {

constexpr int NumpadKey(int digit) { return vk::Numpad0 + digit; }

// Panel states in which a SEL chord can be started; in other states a right click clears the
// modifier and numeric-pad 9 leaves SelHeld alone.
bool SelChordState(int state)
{
    return state == PanelStates::Home || state == PanelStates::LcdProgram ||
           (state >= PanelStates::ParamFirst && state <= PanelStates::ParamLast);
}

bool SmallAnalogFace(int model) { return (model >= 0 && model <= 7) || model == 64 || model == 66 || model == 67; }

bool IsChordKey(int code)
{
    return code == PanelItem::Del || code == PanelItem::Esc || code == PanelItem::Ok || code == PanelItem::Up ||
           code == PanelItem::Down;
}

} // namespace

PanelFrame PanelViewInput::Frame() const { return MakePanelFrame(t_, e_.Layout, originX_, originY_); }

PanelPointer PanelViewInput::ChordShape(bool overItem) const
{
    if (p_.PanelSelModifier) return PanelPointer::SelChord;
    return overItem ? PanelPointer::Hand : PanelPointer::Arrow;
}

// Any value other than 1 becomes 1; a null from state() means there is nothing to flip.
void PanelViewInput::Toggle(StateRow row, int n)
{
    if (std::uint8_t* s = run_.state(row, n)) *s = *s == 1 ? 0 : 1;
}

// Channel is 1 to 4. Role 0 moves the digit cursor, role 1 lowers the value and role 2 raises it
// by the cursor's step. A step that would leave 0..999 is refused whole: at 995 a step of 10
// changes nothing.
void PanelViewInput::Knob(int channel, int role)
{
    static constexpr std::array<int, 4> Settings = {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4};
    int& cursor = e_.AnalogDigitCursor[static_cast<std::size_t>(channel - 1)];
    std::int32_t& v = t_.setting(Settings[static_cast<std::size_t>(channel - 1)]);
    const int paired = 8 + channel;   // I9..IC
    if (role == 0) {
        cursor = cursor >= 0 && cursor < 2 ? cursor + 1 : 0;
        return;
    }
    static constexpr std::array<int, 3> Steps = {100, 10, 1};
    const int step = Steps[static_cast<std::size_t>(std::clamp(cursor, 0, 2))];
    if (role == 1) {
        // The paired input switches with hysteresis: lowering clears it at 490 or below, raising
        // sets it at 980 or above, and in between it keeps its state. From 500 a step of 10 gives
        // 490 and clears it. The test runs even after a refused step.
        if (v >= step) v -= step;
        if (v <= 490) {
            if (std::uint8_t* s = run_.state(StateRow::I, paired)) *s = 0;
        }
    } else {
        if (v <= 999 - step) v += step;
        if (v >= 980) {
            if (std::uint8_t* s = run_.state(StateRow::I, paired)) *s = 1;
        }
    }
}

// A code that the model does not carry falls through without effect. Subtracting 18 turns 25 to 30
// into inputs 7 to 12; code 19 gives channel 2 with role (19 - 15) % 3 = 1, which lowers the
// value.
void PanelViewInput::Operate(int code)
{
    const int model = t_.ModelCode();
    if (code >= 9 && code <= 14) {
        Toggle(StateRow::I, code - 8);
    } else if ((code == 25 || code == 26) && isWideModel(model)) {
        Toggle(StateRow::I, code - 18);
    } else if (code >= 27 && code <= 30 && model >= 24 && model <= 27) {
        Toggle(StateRow::I, code - 18);
    } else if (code >= 15 && code <= 20 && isAnalogModel(model)) {
        Knob(code <= 17 ? 1 : 2, (code - 15) % 3);
    } else if (code >= 31 && code <= 36 && isFourAnalogModel(model)) {
        Knob(code <= 33 ? 3 : 4, (code - 31) % 3);
    } else if (code >= 41 && code <= 52 && code - 40 <= ExpansionSwitchCount(t_)) {
        Toggle(StateRow::X, code - 40);
    }
}

PanelInputEffect PanelViewInput::MouseMove(int x, int y)
{
    e_.PanelKeyArmed = false;
    e_.PanelKey = 0;
    const PanelFrame f = Frame();
    if (t_.Mode.SimulationMode) {
        if (const int code = SwitchOrKnobAt(f, t_, x, y)) {
            e_.PanelKey = code;
            e_.PanelKeyArmed = true;
        }
    }
    // Tested after the switches and knobs, so that a panel key wins where both report a hit.
    if (const int key = KeyAt(f, x, y)) {
        e_.PanelKey = key;
        e_.PanelKeyArmed = true;
    }
    return {std::nullopt, ChordShape(e_.PanelKey != 0), false};
}

PanelInputEffect PanelViewInput::LeftButtonDown()
{
    if (!isNoDisplayModel(t_.ModelCode())) {
        e_.SelHoldTicks = 0;
        e_.SelHoldShown = false;
        e_.SelHoldActive = true;
    }
    if (e_.PanelKey > 8) Operate(e_.PanelKey);
    e_.PanelKeyPressed = true;
    return {std::nullopt, std::nullopt, true};
}

PanelInputEffect PanelViewInput::LeftButtonUp()
{
    // A key that reached the relay's key handling has repainted, or chosen not to.
    const bool handled = keys_.PanelKeyPress();
    // Cleared after PanelKeyPress, so that during that call the hold and pressed fields still
    // describe the press.
    e_.SelHoldActive = false;
    e_.SelHoldTicks = 0;
    e_.SelHoldShown = false;
    e_.PanelKeyPressed = false;
    return {std::nullopt, std::nullopt, !handled};
}

PanelInputEffect PanelViewInput::DoubleClick()
{
    keys_.PanelKeyPress();
    return {};
}

PanelInputEffect PanelViewInput::RightButtonDown()
{
    if (p_.PanelEditActive) keys_.PanelEscape();
    p_.PanelSelModifier = SelChordState(p_.PanelMenuState) ? !p_.PanelSelModifier : false;
    return RightButtonUp();
}

PanelInputEffect PanelViewInput::RightButtonUp()
{
    return {std::nullopt, p_.PanelSelModifier ? PanelPointer::SelChord : PanelPointer::Arrow, false};
}

// Returns 0 for a known key whose item the model lacks and -1 for an unknown key. It also has side
// effects: chord keys can set the SEL modifier and numeric-pad 9 can set SelHeld.
int PanelViewInput::ChooseKeyCode(int key)
{
    const int modules = std::clamp(t_.DeviceOptions[5], 0, 3);
    const int model = t_.ModelCode();
    const auto x = [&](int needed, int xCode, int iCode) { return modules >= needed && XKeyHeld ? xCode : iCode; };
    const auto chord = [&] {
        if (!SelHeld) return;
        if (p_.PanelEditActive) keys_.PanelEscape();
        p_.PanelSelModifier = true;
    };
    const bool bigModel = model >= 24 && model <= 27;
    if (key >= vk::Digit0 + 1 && key <= vk::Digit0 + 4) return x(1, 41 + key - vk::Digit0 - 1, 9 + key - vk::Digit0 - 1);
    switch (key) {
    case vk::Digit0 + 5: return x(2, 45, 13);
    case vk::Digit0 + 6: return x(2, 46, 14);
    case vk::Digit0 + 7: return x(2, 47, 25);
    case vk::Digit0 + 8: return x(2, 48, 26);
    case vk::Digit0 + 9: return x(3, 49, 27);
    case vk::Digit0:
    case vk::letter('A'): return x(3, 50, 28);
    case vk::letter('B'): return x(3, 51, bigModel ? 29 : 0);
    case vk::letter('C'): return x(3, 52, bigModel ? 30 : 0);
    case NumpadKey(7): chord(); return PanelItem::Del;
    case NumpadKey(9):
        if (SelChordState(p_.PanelMenuState)) SelHeld = true;
        return PanelItem::Sel;
    case NumpadKey(1): chord(); return PanelItem::Esc;
    case NumpadKey(3): chord(); return PanelItem::Ok;
    case NumpadKey(8): chord(); return PanelItem::Up;
    case NumpadKey(2): chord(); return PanelItem::Down;
    case NumpadKey(4): return PanelItem::Left;
    case NumpadKey(6): return PanelItem::Right;
    default: return -1;
    }
}

PanelInputEffect PanelViewInput::KeyDown(int key, PanelPoint pointer)
{
    PanelInputEffect effect;
    effect.repaint = true;
    e_.PanelKeyArmed = false;
    e_.PanelKey = 0;
    e_.PanelKeyPressed = true;
    const bool sim = t_.Mode.SimulationMode;
    const int model = t_.ModelCode();
    const PanelFrame f = Frame();

    // Code 0 differs from -1: it still arms PanelKey, though with no item, while -1 leaves it
    // cleared and unarmed.
    int code = -1;   // -1: no code chosen
    if (key == vk::Tab) {
        if (sim) {
            FocusPanelKey = PanelShiftHeld ? PreviousFocus(FocusPanelKey) : NextFocus(FocusPanelKey);
            effect.movePointer = ItemPointerTarget(f, FocusPanelKey);
            const int fk = FocusPanelKey;
            if ((fk >= 9 && fk <= 14) || (fk >= 41 && fk <= 52) || (fk >= 15 && fk <= 20 && isAnalogModel(model)) ||
                (fk >= 25 && fk <= 36 && isWideModel(model)))
                effect.pointer = PanelPointer::Hand;
        }
        e_.PanelKeyPressed = false;
    } else if (key == vk::Shift) {
        PanelShiftHeld = true;
    } else if (key == vk::Space) {
        if (sim) {
            if (const int item = SwitchOrKnobAt(f, t_, pointer.x, pointer.y, true, true)) FocusPanelKey = item;
            code = FocusPanelKey;
        }
    } else if (key == vk::letter('X')) {
        if (t_.DeviceOptions[5] >= 1) XKeyHeld = true;
    } else {
        code = ChooseKeyCode(key);
    }

    if (code >= 0) {
        // Refused are switches and knobs outside simulation, codes from 25 up on models that are
        // not wide (except X switches with a module fitted), 27 to 30 on analog models while
        // simulating, and 5 to 8 on the monitor's home screen. In simulation, a narrow model with
        // one module accepts 43 but not 27.
        bool filtered = (!sim && code > 8) ||
                        (!isWideModel(model) && code >= 25 && !(code >= 41 && code <= 52 && t_.DeviceOptions[5] != 0)) ||
                        (sim && isAnalogModel(model) && code >= 27 && code <= 30) ||
                        (t_.Mode.MonitorMode && p_.PanelMenuState == PanelStates::Home && code >= 5 && code <= 8);
        if (filtered) {
            e_.PanelKey = 0;
            // Dropping the focus makes the next Tab start again at code 9.
            FocusPanelKey = 0;
        } else {
            e_.PanelKey = code;
        }
        e_.PanelKeyArmed = true;
    }
    const int chosen = e_.PanelKey;
    if (chosen >= 1 && chosen <= 8) effect.movePointer = KeyPointerTarget(f, chosen);
    e_.SelHoldActive = chosen == PanelItem::Sel && p_.PanelMenuState == PanelStates::Home && !isNoDisplayModel(model);
    if (chosen > 8) {
        if (const auto target = ItemPointerTarget(f, chosen)) effect.movePointer = target;
        Operate(chosen);
    }
    return effect;
}

PanelInputEffect PanelViewInput::KeyUp(int key)
{
    PanelInputEffect effect;
    effect.repaint = true;
    bool skip = false;
    if (key == vk::Shift) PanelShiftHeld = false;
    if (key == vk::letter('X')) XKeyHeld = false;
    if (key == NumpadKey(9)) {
        SelHeld = false;
        // Releasing numeric-pad 9 must not perform the chord key still held in PanelKey; without
        // this flag PanelKeyPress would run for it on this release too.
        skip = IsChordKey(e_.PanelKey);
    }
    if (!e_.PanelKeyPressed && !e_.PanelKeyArmed) e_.PanelKey = 0;
    // The modifier is settled before PanelKeyPress is called below, so the key is performed either
    // as a chord or plainly. Without SelHeld it is cleared here, even if a right click had set it.
    if (SelHeld && IsChordKey(e_.PanelKey)) {
        p_.PanelSelModifier = true;
        effect.pointer = PanelPointer::SelChord;
    } else {
        if (p_.PanelSelModifier) effect.pointer = e_.PanelKey != 0 ? PanelPointer::Hand : PanelPointer::Arrow;
        else if (FocusPanelKey != 0 || e_.PanelKey != 0) effect.pointer = PanelPointer::Hand;
        p_.PanelSelModifier = false;
    }
    // A key the relay's key handling took has been repainted (or not) by it.
    if (!skip && keys_.PanelKeyPress()) effect.repaint = false;
    e_.SelHoldActive = false;
    e_.SelHoldTicks = 0;
    e_.SelHoldShown = false;
    e_.PanelKeyPressed = false;
    return effect;
}

// Tab order: codes rise by one inside a group, and the switch below joins the groups. A wide model
// with four knob channels goes 14, 25, 26, 15 to 20, 31 to 36, then 41 if a module is fitted,
// otherwise back to 9.
int PanelViewInput::NextFocus(int from) const
{
    const int model = t_.ModelCode();
    const int modules = std::clamp(t_.DeviceOptions[5], 0, 3);
    const int firstX = modules >= 1 ? 41 : 9;
    const bool four = isFourAnalogModel(model);
    if ((from >= 9 && from <= 13) || (from >= 15 && from <= 19) || (from >= 27 && from <= 29) ||
        (from >= 31 && from <= 35) || (from >= 41 && from <= 43) || (from >= 45 && from <= 47) ||
        (from >= 49 && from <= 51) || from == 25)
        return from + 1;
    switch (from) {
    case 14: return SmallAnalogFace(model) ? 15 : isWideModel(model) ? 25 : firstX;
    case 20: return four ? 31 : firstX;
    case 26: return four ? 15 : 27;
    case 30:
    case 36: return firstX;
    case 44: return modules >= 2 ? 45 : 9;
    case 48: return modules == 3 ? 49 : 9;
    default: return 9;
    }
}

// Shift+Tab order. From 9 it wraps to the last X switch, 40 + 4 * modules, so 48 with two modules;
// without modules it wraps to the last item of the model itself.
int PanelViewInput::PreviousFocus(int from) const
{
    const int model = t_.ModelCode();
    const int modules = std::clamp(t_.DeviceOptions[5], 0, 3);
    const bool four = isFourAnalogModel(model);
    const auto lastOfModel = [&] {
        if (four) return 36;
        if (SmallAnalogFace(model)) return 20;
        if (model >= 24 && model <= 27) return 30;
        return 14;
    };
    if (from == 9) return modules >= 1 ? 40 + 4 * modules : lastOfModel();
    if (from == 41) return lastOfModel();
    if ((from >= 10 && from <= 14) || (from >= 16 && from <= 20) || (from >= 26 && from <= 30) ||
        (from >= 32 && from <= 36) || (from >= 42 && from <= 52))
        return from - 1;
    switch (from) {
    case 15: return four ? 26 : 14;
    case 25: return 14;
    case 31: return 20;
    default: return 9;
    }
}

} // namespace selvan
