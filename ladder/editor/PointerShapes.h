#pragma once
// The ladder view's pointer: where the pointer is over the grid, and which of the 35
// pointer shapes it shows for the chosen palette tool.
#include <array>
#include <cstdint>

namespace selvan {

// Pointer shape numbers. 0 is the window's default arrow.
namespace Pointer {
constexpr int Arrow = 0;
constexpr int Hand = 1;
constexpr int HandSelect = 2;               // the hand with a "Sel+" label
constexpr int ContactRefused = 4;           // a contact under the no-entry sign
constexpr int LineOk = 20, LineRefused = 21;
constexpr int LinkOk = 22, LinkRefused = 23;
constexpr int CoilOk = 24, CoilRefused = 25;
constexpr int EraserOk = 26, EraserRefused = 27;
constexpr int InsertLineOk = 28, InsertLineRefused = 29;
constexpr int InsertCommentOk = 30, InsertCommentRefused = 31;
constexpr int Count = 36;                   // ids 0..35
} // namespace Pointer

// The contact shapes of a contact letter (upper case): normally open and normally
// closed; 0 for a letter that has none.
int ContactPointerShape(char letter, bool normallyClosed);

// Palette tools (1..18; 0 is none) and the operand letter a tool places, or 0.
constexpr int ToolCount = 18;
char ToolLetter(int tool);

// The grid of the ladder view in client pixels: its left edge LadderOriginX + 40, its
// top 35, cells 60 by 60.
constexpr int LadderGridLeft = 40;           // from LadderOriginX
constexpr int LadderGridTopY = 35;
constexpr int LadderCellSize = 60;
constexpr int LadderAreaRight = 465;         // from LadderOriginX: the right edge of the coil column

// Where the pointer is: inside the mouse-sensitive area, its column 0..6 and its page
// row 0..rowsPerPage (rowsPerPage is the partly visible row below the page).
struct LadderPointerPlace {
    bool Inside = false;
    bool RightOfArea = false;                // x beyond the coil column
    int Column = 0;
    int Row = 0;
};
LadderPointerPlace LadderPointerAt(int ladderOriginX, int rowsPerPage, int x, int y);

// The shape for `tool` at a place: `usable` is HoverValid (inside the area on a cell the
// tool may use), `column` the hovered column; `lastNc` the normally-closed choices per
// contact kind (EditorState::LastNcFlag).
int HoverPointerShape(int tool, const LadderPointerPlace& place, bool usable,
                      const std::array<std::uint8_t, 10>& lastNc);

} // namespace selvan
