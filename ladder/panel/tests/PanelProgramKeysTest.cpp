// The panel keys in the LCD program view: moves, element edits, links, lines, coils.
#include "PanelKeysFixture.h"

#include "ladder/program/PairedTimers.h"

namespace selvan::test {
namespace {

using K = PanelKeyCode;
namespace S = PanelStates;

// A ladder line of 12 cells; a junction with no contact before it and no link holds 0.
std::string Cells(const char (&text)[13]) { return std::string(text, 12); }
// The explicit length 12 in Cells keeps the NULs at cells 2, 5 and 8; a std::string built from the
// bare literal would end after the first two blanks.
const std::string EmptyLine = Cells("  \0  \0  \0   ");

// Puts the panel straight into the program view, so each test starts there without walking the
// menu. The program is 200 lines of 12 cells: cells 0 to 8 hold three contacts, each followed by a
// junction, and cells 9 to 11 the coil as function, letter and number.
class ProgramViewTest : public PanelKeysTest {
protected:
    ProgramViewTest() { p.PanelMenuState = S::LcdProgram; }
    void at(int window, int row, int column)
    {
        p.LcdWindowLine = window;
        p.LcdProgramCursor = {row, column};
    }
};

// UP and DOWN alone move the row and scroll one line (12 cells) once the row is at the edge; with
// SEL they page by four lines (48 cells). A page cut short at an end also puts the row at that
// end: from 2316 the step would reach 2364, so the window stops at 2352 and the row jumps to 3.
TEST_F(ProgramViewTest, UpAndDownMoveTheCursorAndTheWindowWithinTheProgram)
{
    struct Case { int window, row; bool sel, up; int windowAfter, rowAfter; };
    const Case cases[] = {
        {0, 0, false, true, 0, 0},         {2352, 3, false, false, 2352, 3}, {48, 2, true, true, 0, 2},
        {24, 2, true, true, 0, 0},         {2304, 1, true, false, 2352, 1},  {2316, 1, true, false, 2352, 3},
        {120, 0, false, true, 108, 0},     {120, 3, false, false, 132, 3},   {120, 1, false, false, 120, 2},
    };
    for (const Case& c : cases) {
        at(c.window, c.row, 4);
        p.ModeNoticePending = false;
        if (c.sel) pressSel(c.up ? K::Up : K::Down);
        else press({c.up ? K::Up : K::Down});
        EXPECT_EQ(p.LcdWindowLine, c.windowAfter) << c.window << '/' << c.row;
        EXPECT_EQ(p.LcdProgramCursor.Row, c.rowAfter) << c.window << '/' << c.row;
        EXPECT_EQ(p.LcdProgramCursor.Column, 4);
        EXPECT_EQ(p.ModeNoticePending, c.sel);
    }
}

TEST_F(ProgramViewTest, DamagedWindowAndCursorAreKeptInsideTheProgram)
{
    // 99999 is past the end and no multiple of 12, row 17 is off the four-row display and column
    // -4 is before the line. The checks ask for an aligned window in range, not for an exact
    // place.
    at(99999, 17, -4);
    press({K::Down, K::Right, K::Ok, K::Del});
    EXPECT_EQ(p.LcdWindowLine % 12, 0);
    EXPECT_LE(p.LcdWindowLine, 2352);
    EXPECT_GE(p.LcdProgramCursor.Column, 0);
    at(-36, 0, 0);
    press({K::Up, K::Sel, K::Esc});
    EXPECT_EQ(p.LcdWindowLine, 0);
}

TEST_F(ProgramViewTest, SelCyclesAnEmptyContactAndOkConfirmsIt)
{
    at(12, 1, 3);                         // line 2, contact 2
    // The first SEL opens the edit and writes I1 into the line itself, so line and display change
    // at once; the program is marked as changed only when OK ends the edit.
    press({K::Sel});
    EXPECT_TRUE(p.PanelEditActive);
    EXPECT_EQ(line(2).substr(3, 2), "I1");
    EXPECT_EQ(lcd(1).substr(3, 2), "I1");
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        press({K::Sel});
        seen.push_back(line(2).substr(3, 2));
    }
    // The cycle has four steps, I1, i1, -- and blank, and then starts again; the first SEL had
    // already given I1, so the list begins with i1.
    EXPECT_EQ(seen, (std::vector<std::string>{"i1", "--", "  ", "I1", "i1"}));
    EXPECT_FALSE(t.Mode.Modified);
    press({K::Up});                       // i -> g (model 0 has comparators)
    EXPECT_EQ(line(2).substr(3, 2), "g1");
    press({K::Right, K::Up, K::Up});      // number 1 -> 3
    EXPECT_EQ(line(2).substr(3, 2), "g3");
    EXPECT_EQ(lcd(1).substr(3, 2), "g3");
    press({K::Ok});
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_EQ(p.LcdProgramCursor.Column, 6);
    EXPECT_EQ(line(2).substr(3, 3), "g3-");   // the junction after the contact
}

TEST_F(ProgramViewTest, EscDuringAnEditTakesTheLinesBack)
{
    setLine(1, "I1-      \aQ1");
    at(0, 1, 0);
    const auto before = t.LadderGrid;
    press({K::Sel, K::Up, K::Up, K::Right, K::Up});
    EXPECT_NE(t.LadderGrid, before);
    press({K::Esc});
    EXPECT_EQ(t.LadderGrid, before);
    EXPECT_EQ(lcd(1), line(1));
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}

TEST_F(ProgramViewTest, CoilEditsStepLetterAndFunction)
{
    at(0, 0, 10);
    press({K::Sel});                      // empty coil: Q1
    EXPECT_EQ(line(0).substr(9), "\aQ1");
    EXPECT_EQ(p.SavedCoilCell, (std::array<std::uint8_t, 3>{7, 'Q', '1'}));
    press({K::Down});                     // Q -> Y
    EXPECT_EQ(line(0).substr(9), "\aY1");
    // The letter is in column 10, so LEFT reaches the function in 9, and the two RIGHT presses
    // below end on the number in 11.
    press({K::Left, K::Up});              // function 7 -> pulse
    EXPECT_EQ(line(0)[9], 'P');
    press({K::Right, K::Right, K::Up, K::Up});   // number 1 -> 3
    EXPECT_EQ(line(0).substr(10), "Y3");
    press({K::Ok});
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    // SEL on the function column of a coil without functions starts no edit.
    setLine(5, "         \aC2");
    at(60, 0, 9);
    press({K::Sel});
    EXPECT_FALSE(p.PanelEditActive);
}

TEST_F(ProgramViewTest, VerticalLinkEditTogglesAndEscRestoresBothTables)
{
    setLine(3, "I1-      \aQ1");
    setLine(4, "I2-      \aQ2");
    at(36, 1, 2);                         // line 4, junction 1
    const auto grid = t.LadderGrid;
    const auto links = t.LinkPlane;
    // The link is stored in the cell of the lower line, at line * 12 + column, while the drawn
    // branches are in the grid on both lines. An edit thus touches two tables, and ESC must put
    // back both.
    press({K::Sel});
    EXPECT_EQ(p.PanelMenuState, S::LinkEdit);
    EXPECT_EQ(t.LinkPlane[4 * 12 + 2], LinkStored);
    EXPECT_EQ(line(3)[2], 3);             // branch down
    EXPECT_EQ(line(4)[2], 13);            // branch up
    press({K::Sel, K::Sel});
    EXPECT_EQ(t.LinkPlane[4 * 12 + 2], LinkStored);
    press({K::Esc});
    EXPECT_EQ(t.LadderGrid, grid);
    EXPECT_EQ(t.LinkPlane, links);
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    EXPECT_FALSE(p.PanelEditActive);

    // OK ends it and moves to the next contact.
    press({K::Sel, K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    EXPECT_EQ(p.LcdProgramCursor.Column, 3);
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_EQ(t.LinkPlane[4 * 12 + 2], LinkStored);

    // UP or DOWN end the edit too; the link is kept and the program is marked changed.
    for (const K key : {K::Up, K::Down}) {
        at(36, 1, 5);
        t.Mode.Modified = false;
        press({K::Sel, key});
        EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
        EXPECT_FALSE(p.PanelEditActive);
        // Both rounds use the same cell. In the UP round SEL sets the link; in the DOWN round it
        // is still there, so SEL clears it and 0 is what the key keeps.
        EXPECT_EQ(t.LinkPlane[4 * 12 + 5], key == K::Up ? LinkStored : 0);
        EXPECT_TRUE(t.Mode.Modified);
    }

    // The first program line has no line above to link to.
    at(0, 0, 5);
    press({K::Sel});
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    EXPECT_FALSE(p.PanelEditActive);
}

TEST_F(ProgramViewTest, DelEmptiesTheElementUnderTheCursor)
{
    struct Case { int column; std::string after; };
    // Either cell of a contact selects the whole of it: column 4 clears cells 3 and 4, and the
    // junction in 5 falls to 0 with its contact gone. Columns 10 and 11 clear the whole coil,
    // function included. Column 9 changes no cell, yet the program is still marked as changed.
    const Case cases[] = {
        {0, Cells("  \0i2-M3-\aQ1")}, {4, Cells("I1-  \0M3-\aQ1")}, {10, "I1-i2-M3-   "},
        {11, "I1-i2-M3-   "},               {9, "I1-i2-M3-\aQ1"},
    };
    for (const Case& c : cases) {
        setLine(7, "I1-i2-M3-\aQ1");
        t.Mode.Modified = false;
        at(84, 0, c.column);
        press({K::Del});
        EXPECT_EQ(line(7), c.after) << c.column;
        EXPECT_EQ(lcd(0), c.after) << c.column;
        EXPECT_TRUE(t.Mode.Modified);
    }
    // A link position removes the link to the line above.
    t.LinkPlane[7 * 12 + 5] = LinkStored;
    at(84, 0, 5);
    press({K::Del});
    EXPECT_EQ(t.LinkPlane[7 * 12 + 5], 0);
}

TEST_F(ProgramViewTest, DeleteLinePromptShowsTheLineAndOkRemovesIt)
{
    setLine(0, "I1-      \aQ1");
    setLine(1, "I2-      \aQ2");
    setLine(2, "I3-      \aQ3");
    at(0, 3, 0);
    pressSel(K::Del);
    EXPECT_EQ(p.PanelMenuState, S::DeleteLinePrompt);
    EXPECT_EQ(lcd(0), line(0));
    EXPECT_EQ(lcd(1), line(1));
    EXPECT_EQ(lcd(2).substr(9, 3), "004");
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    EXPECT_EQ(lcd(2), line(2));

    at(0, 0, 0);
    pressSel(K::Del);
    EXPECT_EQ(lcd(2).substr(9, 3), "001");
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    EXPECT_EQ(line(0).substr(0, 2), "I2");
    EXPECT_EQ(line(1).substr(0, 2), "I3");
    EXPECT_EQ(line(199), EmptyLine);
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(ProgramViewTest, SelOkInsertsABlankLineOnlyWhenTheLastLineIsFree)
{
    setLine(5, "I1-      \aQ1");
    at(60, 0, 0);
    pressSel(K::Ok);
    EXPECT_EQ(line(5), EmptyLine);
    EXPECT_EQ(line(6).substr(0, 2), "I1");
    EXPECT_TRUE(t.Mode.Modified);

    t.LinkPlane[199 * 12 + 8] = LinkStored;   // a single link keeps the last line in use
    t.Mode.Modified = false;
    pressSel(K::Ok);
    EXPECT_EQ(line(6).substr(0, 2), "I1");
    EXPECT_EQ(line(5), EmptyLine);
    EXPECT_FALSE(t.Mode.Modified);
}

TEST_F(ProgramViewTest, OkWithoutAnEditMovesToTheNextElementAndKeepsTheBackup)
{
    setLine(0, "I1-I2-I3-\aQ1");
    // From a contact or its junction OK goes to the next contact, from the third one to the coil
    // letter in 10, passing over the function cell, and from the coil to its number in 11, where
    // it stays.
    const int expected[] = {3, 3, 3, 6, 6, 6, 10, 10, 10, 11, 11, 11};
    for (int column = 0; column < 12; ++column) {
        at(0, 0, column);
        p.LcdLinesBackup.fill(0);
        press({K::Ok});
        EXPECT_EQ(p.LcdProgramCursor.Column, expected[column]) << column;
        EXPECT_EQ(RowText(p.LcdLinesBackup, 0), line(0));
    }
    EXPECT_FALSE(t.Mode.Modified);
    // Nothing while a notice is shown.
    p.PanelOverlayTicks = 1;
    at(0, 0, 0);
    press({K::Ok});
    EXPECT_EQ(p.LcdProgramCursor.Column, 0);
}

TEST_F(ProgramViewTest, OkOnABlockCoilOpensItsParameterScreen)
{
    setLine(0, "I1-      \aC5");
    at(0, 0, 9);
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst + 1);
    EXPECT_EQ(lcd(2).substr(10), "C5");
    EXPECT_EQ(p.PanelFieldCursor.Row, 2);
    EXPECT_EQ(p.PanelFieldCursor.Column, 3);
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    EXPECT_EQ(lcd(0), line(0));

    // While the simulation runs: live values, the cursor on the block name.
    t.Mode.SimulationMode = true;
    t.Mode.RunState = true;
    at(0, 0, 11);
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst + 1);
    EXPECT_EQ(p.PanelFieldCursor.Row, 2);
    EXPECT_EQ(p.PanelFieldCursor.Column, 10);
    EXPECT_TRUE(p.PanelLiveValues);
}

TEST_F(ProgramViewTest, PairedTimerCoilsPairTwoTimersButNotOnT15)
{
    setLine(0, "I1-      PTF");
    at(0, 0, 11);
    p.PanelEditActive = true;
    // F is the digit for 15. A pair takes the timer with the next number as its second, as T3 does
    // with T4 below; for F the key reports the error and keeps the edit open instead.
    press({K::Ok});
    EXPECT_TRUE(p.PairedTimerError);
    EXPECT_TRUE(p.PanelEditActive);
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);

    p.PairedTimerError = false;
    setLine(0, "I1-      PT3");
    press({K::Ok});
    ASSERT_EQ(p.PanelMenuState, S::ParamFirst);
    // The upper half of byte 1 is the mode, and 7 is set in both records; bytes 4 and 5 of the
    // first name its partner, T4.
    EXPECT_EQ(t.block(BlockKind::T, 3)[1] >> 4, 7);
    EXPECT_EQ(t.block(BlockKind::T, 4)[1] >> 4, 7);
    EXPECT_EQ(t.block(BlockKind::T, 3)[4], 'T');
    EXPECT_EQ(t.block(BlockKind::T, 3)[5], '4');
    EXPECT_TRUE(p.PairedSecondPending);
    EXPECT_TRUE(p.PairedTimerShown);
    EXPECT_EQ(lcd(2).substr(10), "T3");
}

TEST_F(ProgramViewTest, ADuplicateCoilKeepsTheEditOpen)
{
    setLine(0, "I1-      \aC7");
    setLine(9, "I2-      \aC7");
    at(0, 0, 11);
    p.PanelEditActive = true;
    press({K::Ok});
    EXPECT_TRUE(p.DuplicateCoilError);
    EXPECT_TRUE(p.PanelEditActive);
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    // Outside an edit RIGHT at column 11 goes on to the next line; here the refused coil holds the
    // cursor.
    press({K::Right});
    EXPECT_EQ(p.LcdProgramCursor.Column, 11);
    EXPECT_EQ(p.LcdProgramCursor.Row, 0);
}

TEST_F(ProgramViewTest, RightWalksTheLineAndSkipsTheFunctionOfPlainBlockCoils)
{
    setLine(0, "I1-I2-I3-\aC1");
    at(0, 0, 0);
    std::vector<int> visited{0};
    for (int i = 0; i < 11; ++i) {
        press({K::Right});
        visited.push_back(p.LcdProgramCursor.Column);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 0}));
    EXPECT_EQ(p.LcdProgramCursor.Row, 1);
    // LEFT from column 0 goes back to column 11 of the line before.
    press({K::Left});
    EXPECT_EQ(p.LcdProgramCursor.Row, 0);
    EXPECT_EQ(p.LcdProgramCursor.Column, 11);
    // The last line on row 3: RIGHT at column 11 stays.
    at(2352, 3, 11);
    press({K::Right});
    EXPECT_EQ(p.LcdProgramCursor.Column, 11);
    EXPECT_EQ(p.LcdWindowLine, 2352);
    // The first line on row 0: LEFT at column 0 stays.
    at(0, 0, 0);
    press({K::Left});
    EXPECT_EQ(p.LcdProgramCursor.Column, 0);
}

TEST_F(ProgramViewTest, WhileRunningSelIsIgnoredWithoutRepaintAndUpMovesTheCursor)
{
    t.Mode.SimulationMode = true;
    t.Mode.RunState = true;
    at(0, 1, 0);
    // Set by hand so the test shows that UP, while running, drops an open edit as well as moving
    // the row.
    p.PanelEditActive = true;
    EXPECT_FALSE(keys.Press(static_cast<int>(K::Sel)));
    press({K::Up});
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_EQ(p.LcdProgramCursor.Row, 0);
    const auto grid = t.LadderGrid;
    press({K::Del});
    pressSel(K::Ok);
    EXPECT_EQ(t.LadderGrid, grid);
}

} // namespace
} // namespace selvan::test
