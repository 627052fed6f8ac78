#include "InputFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
class LadderMouse : public InputTest {};
} // namespace

TEST(LadderPointerGeometry, ColumnsAndRowsOfTheMouseSensitiveArea)
{
    struct Case { int x, y; bool inside; int column, row; bool right; };
    const Case cases[] = {
        {139, 50, false, 0, 0, false},     // left of the grid
        {140, 35, true, 0, 0, false},      // its top left corner
        {199, 94, true, 0, 0, false},
        {200, 95, true, 1, 1, false},
        {500, 100, true, 6, 1, false},
        {565, 100, true, 6, 1, false},     // the coil column reaches to GX + 425
        {566, 100, false, 0, 0, true},
        {300, 694, true, 2, 10, false},    // the partly visible row below a 10-row page
        {300, 695, false, 0, 0, false},
        {300, 34, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const LadderPointerPlace p = LadderPointerAt(100, 10, c.x, c.y);
        EXPECT_EQ(p.Inside, c.inside);
        EXPECT_EQ(p.RightOfArea, c.right);
        if (c.inside) {
            EXPECT_EQ(p.Column, c.column);
            EXPECT_EQ(p.Row, c.row);
        }
    }
}

TEST_F(LadderMouse, PointerShapePerToolAndPlace)
{
    addCommentRow(4, "note");
    constexpr int Left = -1, Right = 7;                 // outside the area, left or right of it
    struct Case { int tool; int column; int row; int pointer; bool ncFlag = false; };
    const Case cases[] = {
        {0, 3, 1, Pointer::Hand},        {0, Left, 1, Pointer::Arrow},
        {1, 0, 1, 3},                    {1, 0, 1, 12, true},             {1, 1, 1, 4},
        {1, 6, 1, 4},                    {1, Right, 1, 4},                {2, 2, 1, 5},
        {2, 2, 1, 13, true},             {2, 6, 1, Pointer::CoilOk},      {2, 3, 1, 4},
        {2, Left, 1, 4},                 {2, Right, 1, Pointer::CoilRefused}, {2, 0, 4, 4},
        {3, 0, 1, 6},                    {4, 0, 1, 7},                    {5, 4, 1, 8},
        {6, 0, 1, 9},                    {7, 0, 1, 10},                   {7, 0, 1, 18, true},
        {16, 0, 1, 34},                  {16, 0, 1, 35, true},            {8, 0, 1, 11},
        {8, 0, 1, 19, true},             {15, 0, 1, 32},                  {15, 0, 1, 33, true},
        {9, 6, 1, 24},                   {9, 0, 1, 25},                   {17, Left, 1, 25},
        {18, 6, 4, 25},                  {10, 0, 1, 20},                  {10, 1, 1, 21},
        {10, 0, 4, 21},                  {11, 5, 1, 22},                  {11, 6, 1, 23},
        {12, 6, 1, 26},                  {12, 0, 4, 26},                  {12, Right, 1, 27},
        {13, 3, 4, 28},                  {13, Left, 1, 29},               {14, 0, 1, 30},
        {14, Right, 1, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool) + " column " + std::to_string(c.column) + " row " +
                     std::to_string(c.row));
        state.CurrentTool = c.tool;
        state.LastNcFlag.fill(c.ncFlag ? 1 : 0);
        if (c.column == Left) input.EvMouseMove(GridX - 5, 35 + c.row * 60 + 30);
        else if (c.column == Right) input.EvMouseMove(GridX + 430, 35 + c.row * 60 + 30);
        else hover(c.column, c.row);
        EXPECT_EQ(window.pointer, c.pointer);
    }
}

TEST_F(LadderMouse, ToolThatDoesNotFitTheColumnBeeps)
{
    state.CurrentTool = 1;                              // I contact
    click(1, 2);
    EXPECT_EQ(window.beeps, 1);
    click(6, 2);
    EXPECT_EQ(window.beeps, 2);
    EXPECT_TRUE(dialogs.contactCalls.empty());
    EXPECT_EQ(state.CursorColumn, 6);                   // the click still moved the cursor
    EXPECT_EQ(state.CurrentTool, 1);                    // the tool stays chosen
    EXPECT_FALSE(t->Mode.Busy);
}

TEST_F(LadderMouse, ElementToolsUseTheStoredPresets)
{
    state.CurrentTool = 2;                              // Q: in the coil column a new Q coil, number 1
    click(6, 3);
    ASSERT_EQ(dialogs.coilCalls.size(), 1u);
    EXPECT_EQ(dialogs.coilCalls[0].tab, CoilTabIndex(0, 'Q'));
    EXPECT_EQ(dialogs.coilCalls[0].number, 1);
    EXPECT_FALSE(dialogs.coilCalls[0].edit);

    state.LastNcFlag[static_cast<std::size_t>(LastNcFlagIndex('Q'))] = 1;
    state.LastNumber[static_cast<std::size_t>(LastNumberIndex('Q'))] = 4;
    state.ShiftDown = false;
    click(2, 3);                                        // the stored normally-closed choice, not Shift
    ASSERT_EQ(dialogs.contactCalls.size(), 1u);
    EXPECT_EQ(dialogs.contactCalls[0].number, 4);
    EXPECT_TRUE(dialogs.contactCalls[0].nc);
}

TEST_F(LadderMouse, LineAndLinkTools)
{
    state.CurrentTool = 10;
    click(2, 1);
    EXPECT_EQ(cells(1).substr(2, 2), "--");
    EXPECT_EQ(state.CursorColumn, 2);                   // the cursor stays on the cell

    state.CurrentTool = 11;
    t->Mode.Modified = false;
    click(1, 0);                                        // line 0 cannot link upward
    EXPECT_EQ(link(0, 0), 0);
    EXPECT_FALSE(t->Mode.Modified);
    click(3, 2);
    EXPECT_EQ(link(2, 1), LinkStored);
    EXPECT_TRUE(t->Mode.Modified);
    click(3, 2);                                        // the tool does not toggle
    EXPECT_EQ(link(2, 1), LinkStored);
}

TEST_F(LadderMouse, EraserEmptiesACellOrAsksForTheRow)
{
    setLine(1, "I1 M1|   =T1");
    state.CurrentTool = 12;
    click(2, 1);
    EXPECT_EQ(cells(1), "I1    =T1");
    EXPECT_EQ(link(1, 1), LinkStored);                  // the link right of the contact stays
    click(3, 1);
    EXPECT_EQ(link(1, 1), 0);
    click(6, 1);
    EXPECT_EQ(cells(1), "I1       ");
    EXPECT_TRUE(messages.shown.empty());
    for (int column : {2, 3, 6}) {                      // now empty places: the whole row?
        messages.answers = {platform::MessageAnswer::No};
        click(column, 1);
    }
    ASSERT_EQ(messages.shown.size(), 3u);
    for (const auto& m : messages.shown) EXPECT_EQ(m.textId, EditorText::DeleteRowQuestion);
    EXPECT_EQ(cells(1), "I1       ");
}

TEST_F(LadderMouse, OnACommentRowElementToolsOnlyCancelTheSelection)
{
    setLine(2, "I1       =Q1");
    addCommentRow(2, "note");                           // line 2 is now row 3
    cursorTo(0);
    state.SelectionFirstRow = state.SelectionLastRow = 1;
    state.CurrentTool = 1;
    click(0, 2);
    EXPECT_EQ(state.SelectionFirstRow, 0);
    EXPECT_EQ(editor.CursorDisplayRow(), 0);            // the cursor did not move
    EXPECT_TRUE(dialogs.contactCalls.empty());

    state.CurrentTool = 13;                             // a new ladder line as the line below the comment,
    click(0, 2);                                        // shown at the clicked row above the comment
    EXPECT_FALSE(IsCommentRow(*t, 2));
    EXPECT_TRUE(IsCommentRow(*t, 3));
    EXPECT_EQ(editor.LadderLineOfRow(2), 2);
    EXPECT_EQ(cells(2), "         ");
    EXPECT_EQ(cells(3), "I1    =Q1");

    state.CurrentTool = 12;                             // the eraser asks, then removes the comment row
    click(4, 3);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, EditorText::DeleteRowQuestion);
    EXPECT_EQ(t->CommentRowCount(), 0);
    EXPECT_EQ(window.rangeLast, LadderLineCount - 1);   // the scroll bar lost the row
}

TEST_F(LadderMouse, CommentRowTool)
{
    state.CurrentTool = 14;
    dialogs.commentAnswers.push_back(std::array<std::string, 4>{"motor", "", "", ""});
    click(3, 4);
    EXPECT_EQ(comment(4), "motor");
    EXPECT_EQ(window.rangeLast, 200);
    EXPECT_EQ(editor.CursorDisplayRow(), 5);
    click(3, 6);                                        // Cancel: the row goes again
    EXPECT_EQ(t->CommentRowCount(), 1);
    t->setting(Setting::CommentRowCount) = MaxCommentRows;
    click(3, 6);
    EXPECT_EQ(dialogs.commentRows.size(), 2u);          // none at 600 comment rows
}

TEST_F(LadderMouse, ClickOnThePartlyVisibleRowScrollsOneRow)
{
    click(0, Rpp);
    EXPECT_EQ(state.CursorRow, Rpp - 1);
    EXPECT_EQ(state.ScrollOffset, Rpp);                 // the page starts one row lower
    EXPECT_EQ(editor.CursorDisplayRow(), Rpp);
    EXPECT_EQ(window.scrollPos, Rpp);

    const int lastPageTop = LadderLineCount - Rpp;      // at the end of the program that row does not exist
    state.ScrollOffset = lastPageTop * Rpp;
    state.CursorRow = 0;
    hover(0, Rpp);
    EXPECT_FALSE(state.HoverValid);
    input.EvLButtonDown();
    EXPECT_EQ(state.CursorRow, 0);
    EXPECT_EQ(state.ScrollOffset, lastPageTop * Rpp);
}

TEST_F(LadderMouse, DoubleClickOpensTheEditorOfTheElement)
{
    setLine(1, "I1       =T1");
    addCommentRow(0, "title");
    doubleClick(0, 2);
    EXPECT_EQ(dialogs.contactCalls.size(), 1u);
    doubleClick(1, 2);                                  // a link position: nothing
    EXPECT_EQ(dialogs.contactCalls.size(), 1u);
    EXPECT_TRUE(dialogs.coilCalls.empty());

    t->Mode.RunState = true;
    doubleClick(0, 2);
    EXPECT_EQ(dialogs.contactCalls.size(), 1u);
    doubleClick(6, 2);                                  // a timer coil opens while running
    EXPECT_EQ(dialogs.coilCalls.size(), 1u);
    dialogs.commentAnswers.push_back(std::array<std::string, 4>{"first", "second", "", ""});
    doubleClick(2, 0);
    EXPECT_EQ(comment(0), "first");
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_EQ(editor.CursorDisplayRow(), 1);
    EXPECT_EQ(state.CursorColumn, 0);
}

TEST_F(LadderMouse, RightButtonDropsTheToolOrOpensThePopup)
{
    state.CurrentTool = 3;
    hover(2, 2);
    input.EvRButtonDown(222, 180);
    EXPECT_EQ(state.CurrentTool, 0);
    EXPECT_EQ(window.pointer, Pointer::Hand);
    EXPECT_TRUE(window.popups.empty());

    input.EvRButtonDown(222, 180);
    ASSERT_EQ(window.popups.size(), 1u);
    EXPECT_EQ(window.popups[0].x, 222);

    input.EvMouseMove(0, 0);                            // outside: no popup
    input.EvRButtonDown(1, 1);
    EXPECT_EQ(window.popups.size(), 1u);
}

TEST_F(LadderMouse, ThumbTrackingKeepsTheCursorsPageRow)
{
    cursorTo(30);
    state.CursorRow = 3;
    state.ScrollOffset = 27 * Rpp;
    input.EvVScroll(ScrollCode::ThumbTrack, 0);
    EXPECT_EQ(state.ScrollOffset, 0);
    EXPECT_EQ(state.CursorRow, 0);
    EXPECT_EQ(window.scrollPos, 0);

    input.EvVScroll(ScrollCode::ThumbTrack, 50);
    EXPECT_EQ(state.CursorRow, 0);
    EXPECT_EQ(editor.CursorDisplayRow(), 50);
    state.CursorRow = 4;
    state.ScrollOffset = 46 * Rpp;
    input.EvVScroll(ScrollCode::ThumbTrack, LadderLineCount - 1);   // the last page
    EXPECT_EQ(state.ScrollOffset, (LadderLineCount - Rpp) * Rpp);
    EXPECT_EQ(state.CursorRow, Rpp - 1);

    input.EvVScroll(ScrollCode::LineUp, 0);
    EXPECT_EQ(window.scrollPos, LadderLineCount - 2);
    input.EvVScroll(ScrollCode::PageUp, 0);
    EXPECT_EQ(window.scrollPos, editor.CursorDisplayRow());
    const int before = editor.CursorDisplayRow();
    input.EvVScroll(ScrollCode::ThumbPosition, 3);      // nothing
    EXPECT_EQ(editor.CursorDisplayRow(), before);
}

TEST_F(LadderMouse, HoverOverABlockCoilWithTheBalloonOn)
{
    setLine(1, "I1       =T1");
    setLine(2, "I1       =Q1");
    t->Mode.ViewOption402 = true;
    hover(6, 1);
    EXPECT_TRUE(state.HoverBlockCoil);
    hover(6, 2);
    EXPECT_FALSE(state.HoverBlockCoil);
    t->Mode.ViewOption402 = false;
    hover(6, 1);
    EXPECT_FALSE(state.HoverBlockCoil);
}
