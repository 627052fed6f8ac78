/*
 * Chooses the pointer's shape number from the mouse position and the palette tool. LadderPointerAt
 * turns client pixels into a grid place, and HoverPointerShape combines that place with the
 * caller's verdict on whether the cell is usable. For contacts it goes from tool to letter, from
 * letter to the last normally-closed choice, and from both to the shape. Nothing is stored between
 * calls.
 */
#include "ladder/editor/PointerShapes.h"

#include "ladder/editor/CursorColumns.h"
#include "ladder/editor/ElementPresets.h"

#include <algorithm>

namespace selvan {

namespace {
// A letter without a flag has a negative index and counts as normally open.
bool lastNcOf(const std::array<std::uint8_t, 10>& lastNc, char letter)
{
    const int k = LastNcFlagIndex(letter);
    return k >= 0 && lastNc[static_cast<std::size_t>(k)] != 0;
}
} // namespace

// T gives 7 when open and 15 when closed. The match is on upper case only, so a lower-case letter
// gives 0.
int ContactPointerShape(char letter, bool normallyClosed)
{
    struct Shapes { char letter; int open; int closed; };
    static constexpr Shapes table[] = {{'I', 3, 12},  {'Q', 5, 13},  {'M', 6, 14},  {'T', 7, 15},
                                       {'C', 8, 16},  {'R', 9, 17},  {'G', 10, 18}, {'D', 11, 19},
                                       {'X', 32, 33}, {'Y', 34, 35}};
    for (const auto& s : table)
        if (s.letter == letter) return normallyClosed ? s.closed : s.open;
    return 0;
}

char ToolLetter(int tool)
{
    // Indexed by the tool number, so the order must agree with the cases in HoverPointerShape;
    // tools 10 to 14 place no operand and hold 0.
    static constexpr char letters[ToolCount + 1] = {0,   'I', 'Q', 'M', 'T', 'C', 'R', 'G', 'D', 'H',
                                                    0,   0,   0,   0,   0,   'X', 'Y', 'P', 'L'};
    return tool >= 0 && tool <= ToolCount ? letters[tool] : 0;
}

LadderPointerPlace LadderPointerAt(int ladderOriginX, int rowsPerPage, int x, int y)
{
    LadderPointerPlace place;
    const int left = ladderOriginX + LadderGridLeft;
    const int right = ladderOriginX + LadderAreaRight;
    // 94 is the grid top of 35 plus 59, the last pixel of the partly visible row. With 8 rows the
    // bottom is 574, and (574 - 35) / 60 gives row 8.
    const int bottom = LadderCellSize * rowsPerPage + 94;
    place.RightOfArea = x > right;
    place.Inside = x >= left && x <= right && y >= LadderGridTopY && y <= bottom;
    // Column and Row stay 0 here and name no cell, so Inside has to be tested before they are
    // used.
    if (!place.Inside) return place;
    // The area is 425 pixels wide, a little more than seven cells: offsets 420 to 425 would give
    // column 7 and are folded into the coil column.
    place.Column = std::min((x - left) / LadderCellSize, CoilCursorColumn);
    place.Row = std::min((y - LadderGridTopY) / LadderCellSize, rowsPerPage);
    return place;
}

int HoverPointerShape(int tool, const LadderPointerPlace& place, bool usable,
                      const std::array<std::uint8_t, 10>& lastNc)
{
    const bool inside = place.Inside;
    const bool contact = usable && inside && IsContactColumn(place.Column);
    const bool link = usable && inside && IsLinkColumn(place.Column);
    const bool coil = usable && inside && place.Column == CoilCursorColumn;
    const bool anywhere = usable && inside;

    switch (tool) {
    case 0: return anywhere ? Pointer::Hand : Pointer::Arrow;
    case 1: case 8: case 15: {                       // contact-only kinds: I, D, X
        const char letter = ToolLetter(tool);
        return contact ? ContactPointerShape(letter, lastNcOf(lastNc, letter)) : Pointer::ContactRefused;
    }
    case 2: case 3: case 4: case 5: case 6: case 7: case 16: {   // contact or coil kinds
        const char letter = ToolLetter(tool);
        if (contact) return ContactPointerShape(letter, lastNcOf(lastNc, letter));
        if (coil) return Pointer::CoilOk;
        // Right of the grid the refused coil is shown; any other unusable place, inside or
        // outside, shows the refused contact.
        if (!inside && place.RightOfArea) return Pointer::CoilRefused;
        return Pointer::ContactRefused;
    }
    case 9: case 17: case 18: return coil ? Pointer::CoilOk : Pointer::CoilRefused;
    case 10: return contact ? Pointer::LineOk : Pointer::LineRefused;
    case 11: return link ? Pointer::LinkOk : Pointer::LinkRefused;
    case 12: return anywhere ? Pointer::EraserOk : Pointer::EraserRefused;
    case 13: return anywhere ? Pointer::InsertLineOk : Pointer::InsertLineRefused;
    case 14: return anywhere ? Pointer::InsertCommentOk : Pointer::InsertCommentRefused;
    default: return Pointer::Arrow;
    }
}

} // namespace selvan
