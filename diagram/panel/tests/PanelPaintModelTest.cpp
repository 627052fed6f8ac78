/*
 * Checks how the panel's 48 shown cells are split into glyph drawings and how two paint models are
 * compared to find what has to be repainted. The tests work on plain data: Plain builds a starting
 * model, a test copies and changes it, and ChangedPanelAreas compares the older with the newer. A
 * change in the cells or the cursor gives the rectangles of the cells that look different, while
 * the other changes tried here give the whole canvas. SamePicture has to agree, being true exactly
 * when no area comes back.
 */
#include "diagram/panel/PanelGlyphs.h"
#include "diagram/panel/PanelPaintModel.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// A live panel with every cell blank and no cursor.
PanelPaintModel Plain()
{
    PanelPaintModel m;
    m.canvasWidth = 800;
    m.canvasHeight = 600;
    // The layout is computed from the canvas size, so the two sizes must be set before this call.
    m.geometry = LayoutPanel(16, true, m.canvasWidth, m.canvasHeight);
    m.cells.fill(Glyph::Blank);
    return m;
}

constexpr int A = 33;
constexpr int B = 34;
constexpr int Builtin = Glyph::BuiltinPair;
constexpr int User = Glyph::UserPair;

TEST(PanelPaintModel, TheDrawingsCoverEachShownCellOnceAndPairOnlyWithinALine)
{
    std::array<int, LcdShownCells> cells{};
    cells.fill(Glyph::Blank);
    cells[0] = Builtin;
    cells[1] = 5;
    cells[11] = User;   // the last cell of a line pairs with none
    cells[12] = 7;
    cells[46] = User;
    cells[47] = 39;
    const std::vector<LcdDrawing> drawings = LcdDrawings(cells);
    // Counts how often a drawing covers each cell: a gap would leave 0 and an overlap 2.
    std::vector<int> covered(LcdShownCells, 0);
    for (const LcdDrawing& d : drawings)
        for (int i = d.cell; i < d.cell + d.cells; ++i) ++covered[static_cast<std::size_t>(i)];
    EXPECT_EQ(covered, std::vector<int>(LcdShownCells, 1));
    EXPECT_EQ(drawings.front(), (LcdDrawing{0, 2, Builtin, 5}));
    // Drawing 0 takes cells 0 and 1 and the next nine take one cell each, so cell 11 is drawing
    // 10. A single-cell drawing has -1 in place of a pair's number.
    EXPECT_EQ(drawings[10], (LcdDrawing{11, 1, User, -1}));
    EXPECT_EQ(drawings[11], (LcdDrawing{12, 1, 7, -1}));
    EXPECT_EQ(drawings.back(), (LcdDrawing{46, 2, User, 39}));
}

// What shows differently between two paints: the cells whose drawing or underline
// changed when only the LCD's text or cursor did, else the whole canvas.
TEST(PanelPaintModel, TheChangedAreasAreTheCellsThatShowDifferentlyOrTheWholeCanvas)
{
    using Change = std::function<void(PanelPaintModel&)>;
    struct Case {
        std::string what;
        Change before;
        Change after;
        std::vector<int> cells;   // the cells that show differently; {-1} the whole canvas
    };
    const std::vector<Case> cases = {
        {"nothing", [](PanelPaintModel&) {}, [](PanelPaintModel&) {}, {}},
        {"the home screen's colon blinks", [](PanelPaintModel& m) { m.cells[45] = Glyph::Colon; },
         [](PanelPaintModel& m) { m.cells[45] = Glyph::Blank; }, {45}},
        {"two digits of a value", [](PanelPaintModel& m) { m.cells[17] = A; },
         [](PanelPaintModel& m) {
             m.cells[17] = B;
             m.cells[19] = A;
         },
         {17, 19}},
        {"the underline moves", [](PanelPaintModel& m) { m.cursorCell = 3; },
         [](PanelPaintModel& m) { m.cursorCell = 5; }, {3, 5}},
        {"the underline goes", [](PanelPaintModel& m) { m.cursorCell = 30; },
         [](PanelPaintModel& m) { m.cursorCell = -1; }, {30}},
        {"a wide glyph's number: both its cells",
         [](PanelPaintModel& m) {
             m.cells[12] = Builtin;
             m.cells[13] = 1;
         },
         [](PanelPaintModel& m) {
             m.cells[12] = Builtin;
             m.cells[13] = 2;
         },
         {12, 13}},
        {"a pair broken: its cells, not the pair after it",
         [](PanelPaintModel& m) {
             m.cells[0] = User;
             m.cells[1] = 7;
             m.cells[2] = User;
             m.cells[3] = 8;
         },
         [](PanelPaintModel& m) {
             // Cell 1 still holds 7, but it is now drawn as glyph 7 by itself instead of as the
             // number of a pair.
             m.cells[0] = A;
             m.cells[1] = 7;
             m.cells[2] = User;
             m.cells[3] = 8;
         },
         {0, 1}},
        {"a pair broken: the pairs after it shift",
         [](PanelPaintModel& m) {
             m.cells[24] = User;
             m.cells[25] = User;
             m.cells[26] = User;
             m.cells[27] = 9;
         },
         [](PanelPaintModel& m) {
             // Before, the pairs were 24 with 25 and 26 with 27. Now 25 is the first marker, takes
             // 26 as its number and leaves 27 alone, so cells 25..27 look different although their
             // values are the same.
             m.cells[24] = A;
             m.cells[25] = User;
             m.cells[26] = User;
             m.cells[27] = 9;
         },
         {24, 25, 26, 27}},
        {"the cell after a line's last cell, which pairs with none",
         [](PanelPaintModel& m) {
             m.cells[11] = User;
             m.cells[12] = 4;
         },
         [](PanelPaintModel& m) {
             m.cells[11] = User;
             m.cells[12] = 5;
         },
         {12}},
        {"an input terminal", [](PanelPaintModel&) {}, [](PanelPaintModel& m) { m.inputs[2] = 1; }, {-1}},
        {"an output LED and a cell", [](PanelPaintModel&) {},
         [](PanelPaintModel& m) {
             m.outputs[0] = 1;
             m.cells[0] = A;
         },
         {-1}},
        {"an analog value", [](PanelPaintModel&) {}, [](PanelPaintModel& m) { m.analog[1] = 2.5f; }, {-1}},
        {"a key pressed", [](PanelPaintModel&) {},
         [](PanelPaintModel& m) {
             m.pressedKey = 3;
             m.keyDown = true;
         },
         {-1}},
        {"the plain panel", [](PanelPaintModel&) {},
         [](PanelPaintModel& m) { m.geometry = LayoutPanel(16, false, m.canvasWidth, m.canvasHeight); }, {-1}},
    };
    for (const Case& c : cases) {
        // The before step ends up in both models, since the second starts as a copy of the first,
        // so only the after step can make a difference.
        PanelPaintModel shown = Plain();
        c.before(shown);
        PanelPaintModel now = shown;
        c.after(now);
        const std::vector<PanelRect> whole = {PanelRect::Sized(0, 0, 800, 600)};
        // One rectangle is expected per cell, in the listed order, so merged or reordered areas
        // would fail. For {17, 19} that is two separate rectangles, with cell 18 left out.
        const std::vector<PanelRect> expected = c.cells == std::vector<int>{-1} ? whole : [&] {
            std::vector<PanelRect> areas;
            for (int cell : c.cells) areas.push_back(now.geometry.lcdCells[static_cast<std::size_t>(cell)]);
            return areas;
        }();
        EXPECT_EQ(ChangedPanelAreas(shown, now), expected) << c.what;
        EXPECT_EQ(SamePicture(shown, now), c.cells.empty()) << c.what;
    }
}

// The glyph tables count by their contents: a wide glyph drawn differently changes the
// whole picture, the same glyphs in another table nothing.
TEST(PanelPaintModel, TheGlyphTablesCountByTheirContents)
{
    // The first two tables have equal contents in separate storage; the third differs from them in
    // one element of glyph 2.
    std::vector<PanelGlyph16> first(4), second(4), third(4);
    third[2][5] = 0x80;
    PanelPaintModel shown = Plain();
    shown.userGlyphs = first;
    PanelPaintModel same = shown;
    same.userGlyphs = second;
    PanelPaintModel other = shown;
    other.userGlyphs = third;
    EXPECT_TRUE(ChangedPanelAreas(shown, same).empty());
    // No cell of the plain model shows a user glyph, yet the whole canvas is expected: a changed
    // table counts even when the changed glyph is not on display.
    EXPECT_EQ(ChangedPanelAreas(shown, other), (std::vector<PanelRect>{PanelRect::Sized(0, 0, 800, 600)}));
}

} // namespace
} // namespace dorvik
