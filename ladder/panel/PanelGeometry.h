#pragma once
// Where the operable items of the device-panel view lie: the eight keys, the input
// switches, the knobs of the analog inputs and the expansion input switches, with the
// shapes the pointer hits and the points the keyboard moves the pointer to. The panel
// view's painting and its input share these, so what is drawn is what is hit.
#include "ladder/editor/PanelLayout.h"
#include "ladder/program/ProgramTables.h"
#include "lcd/PanelRect.h"

#include <array>
#include <optional>
#include <vector>

namespace selvan {

// PanelKey codes of the operable items (0 = none).
namespace PanelItem {
constexpr int Del = 1, Sel = 2, Esc = 3, Ok = 4, Up = 5, Down = 6, Left = 7, Right = 8;
constexpr int InputFirst = 9;          // 9..14: I1..I6
constexpr int InputSecond = 25;        // 25..30: I7..IC
constexpr int KnobA1 = 15;             // 15, 16, 17: digit selector, down, up of A1
constexpr int KnobA2 = 18;
constexpr int KnobA3 = 31;
constexpr int KnobA4 = 34;
constexpr int ExpansionFirst = 41;     // 41..52: X1..XC
} // namespace PanelItem

using lcd::PanelPoint;
using lcd::PanelRect;

// The reference points of the panel for a model: OX, OY the panel origin, KX, KY the
// keys' and the LCD's origin, AX the analog area's.
struct PanelFrame {
    int OX = 0;
    int OY = 0;
    int KX = 0;
    int KY = 0;
    int AX = 0;
    int model = 0;
    PanelLayoutOffsets layout;
};

// PanelShiftX and PanelShiftY come from the program's SettingsTable.
PanelFrame MakePanelFrame(const ProgramTables& t, const PanelLayoutOffsets& layout, int originX, int originY);

// ---- keys (1..8) ---------------------------------------------------------------------
// The key's picture: its place and size.
PanelRect KeyPictureRect(const PanelFrame& f, int key);
// The outline of the part of the picture that belongs to the key (a polygon).
std::vector<PanelPoint> KeyOutline(const PanelFrame& f, int key);
// The key that takes the point (keys tested 1..8, the first wins), or 0.
int KeyAt(const PanelFrame& f, int x, int y);
// Where the keyboard puts the pointer for the key.
PanelPoint KeyPointerTarget(const PanelFrame& f, int key);

// ---- switches and knobs ----------------------------------------------------------------
// The picture of input switch n (1..12) and of expansion switch n (1..12).
PanelRect InputSwitchPicture(const PanelFrame& f, int n);
PanelRect ExpansionSwitchPicture(const PanelFrame& f, int n);
// The part of a switch that the pointer hits.
PanelRect InputSwitchHit(const PanelFrame& f, int n);
PanelRect ExpansionSwitchHit(const PanelFrame& f, int n);
// Knob `role` (0 digit selector, 1 down, 2 up) of analog input `channel` (1..4).
PanelRect KnobRect(const PanelFrame& f, int channel, int role);
// The PanelKey code of a switch or knob, and back.
int InputSwitchCode(int n);
int ExpansionSwitchCode(int n);
int KnobCode(int channel, int role);

// What the model and the expansion option offer.
bool ModelHasInputSwitch(int model, int n);
bool ModelHasKnobs(int model, int channel);
// Expansion switches that DeviceOptions option 5 provides: 4 per module, 0..12.
int ExpansionSwitchCount(const ProgramTables& t);

// The switch or knob under the point while simulating (the model's switches and knobs,
// then the expansion switches), 0 for none. `wideI3` widens I3's range one pixel to the
// left, as the Space key's test does; `allKnobs` tests the knobs of all four inputs.
int SwitchOrKnobAt(const PanelFrame& f, const ProgramTables& t, int x, int y, bool wideI3 = false,
                   bool allKnobs = false);
// Where the keyboard puts the pointer for a switch or knob code.
std::optional<PanelPoint> ItemPointerTarget(const PanelFrame& f, int code);

} // namespace selvan
