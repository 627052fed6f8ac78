/*
 * Moves the cursor by single steps and by pages and checks where it stops, wraps or scrolls. The
 * position has two parts: CursorRow counts rows within the page, and ScrollOffset holds the top
 * display row times Rpp, so the display row is ScrollOffset / Rpp + CursorRow. Several tests set
 * CursorRow by hand after cursorTo to reach a page edge.
 */
#include "EditorFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
class CursorMoves : public EditorTest {};
} // namespace

TEST_F(CursorMoves, UpAtTheTopStaysWithoutRedraw)
{
    editor.EditorCursorUp();
    EXPECT_EQ(state.CursorRow, 0);
    EXPECT_EQ(state.ScrollOffset, 0);
    EXPECT_FALSE(t->Mode.FullRedraw);

    cursorTo(15);                     // top row 6, page row 9
    state.CursorRow = 0;
    // From the first page row the move has to scroll: the top row goes from 6 to 5 and the cursor
    // stays on page row 0.
    editor.EditorCursorUp();
    EXPECT_EQ(state.ScrollOffset, 5 * Rpp);
    EXPECT_EQ(state.CursorRow, 0);
    EXPECT_TRUE(t->Mode.FullRedraw);
}

TEST_F(CursorMoves, DownStopsAtTheLastDisplayRow)
{
    editor.EditorCursorDown();
    EXPECT_EQ(editor.CursorDisplayRow(), 1);

    cursorTo(198);
    editor.EditorCursorDown();
    EXPECT_EQ(editor.CursorDisplayRow(), 199);
    EXPECT_TRUE(t->Mode.FullRedraw);
    // Cleared so that the second step, which has nowhere to go, can be seen to ask for no redraw.
    t->Mode.FullRedraw = false;
    editor.EditorCursorDown();
    EXPECT_EQ(editor.CursorDisplayRow(), 199);
    EXPECT_EQ(state.CursorRow, Rpp - 1);
    EXPECT_FALSE(t->Mode.FullRedraw);
}

TEST_F(CursorMoves, LeftAndRightWrapAndStopAtTheEnds)
{
    editor.CursorLeft();              // top left of the program: stays
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(editor.CursorDisplayRow(), 0);

    state.CursorColumn = 6;
    editor.CursorRight();
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(editor.CursorDisplayRow(), 1);
    editor.CursorLeft();
    EXPECT_EQ(state.CursorColumn, 6);
    EXPECT_EQ(editor.CursorDisplayRow(), 0);

    cursorTo(199, 6);                 // the coil of the last display row
    editor.CursorRight();
    EXPECT_EQ(state.CursorColumn, 6);
    EXPECT_EQ(editor.CursorDisplayRow(), 199);

    cursorTo(12, 0);                  // first page row of a scrolled page
    state.CursorRow = 0;
    const int top = state.ScrollOffset / Rpp;
    // The wrap to the coil of the row above needs a scroll by one row here.
    editor.CursorLeft();
    EXPECT_EQ(state.CursorColumn, 6);
    EXPECT_EQ(state.ScrollOffset / Rpp, top - 1);
}

TEST_F(CursorMoves, PagesStopAtTheProgramEnds)
{
    cursorTo(4);
    editor.PageDown();
    EXPECT_EQ(state.ScrollOffset, Rpp * Rpp);
    editor.PageUp();
    EXPECT_EQ(state.ScrollOffset, 0);
    editor.PageUp();
    EXPECT_EQ(state.CursorRow, 0);

    // Thirty pages are more than the 200 rows hold, so the later calls run against the end.
    for (int i = 0; i < 30; ++i) editor.PageDown();
    EXPECT_EQ(state.ScrollOffset / Rpp, 200 - Rpp);     // the page ends at row 199
    EXPECT_EQ(state.CursorRow, Rpp - 1);
}

TEST_F(CursorMoves, RowsPerPageZeroDividesByNothing)
{
    t->setting(Setting::RowsPerPage) = 0;
    editor.EditorCursorDown();
    editor.CursorRight();
    editor.PageDown();
    EXPECT_GE(state.ScrollOffset, 0);
    EXPECT_LE(editor.CursorDisplayRow(), 199);
}
