/*
 * Checks how single ladder cells are deleted, entered and edited, with the answers of dialogs and
 * message boxes scripted beforehand and their calls recorded. A row is twelve characters: contacts
 * start at 0, 3 and 6, each followed by a junction character, and the coil takes 9 to 11. Cursor
 * columns count places instead: 0, 2 and 4 are contacts, 1, 3 and 5 the link positions after them,
 * and 6 is the coil. Contact column 2 is therefore character 3. Operand numbers are stored as one
 * character, so 12 reads as C.
 */
#include "EditorFixture.h"

#include "ladder/editor/ElementPresets.h"

using namespace selvan;
using namespace selvan::test;

namespace {
class CellEdits : public EditorTest {};
} // namespace

TEST_F(CellEdits, BackspaceRemovesTheLinkOnTheRightDeleteKeepsIt)
{
    // Line 5: contact M1 with a vertical link at its junction (joined to line 4).
    setLine(4, "I1       =Q1");
    setLine(5, "M1|      =Q2");
    // Makes sure the '|' really produced a link; otherwise the later check for 0 would prove
    // nothing.
    ASSERT_EQ(link(5, 0), LinkStored);

    cursorTo(5, 1);                          // right of the contact: Backspace steps onto it
    editor.DeleteElement();
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(lineText(5).substr(0, 2), "  ");
    EXPECT_EQ(link(5, 0), 0);
    EXPECT_TRUE(t->Mode.Modified);

    // The row is rebuilt so that Delete starts from the same contact and link that Backspace
    // removed.
    setLine(5, "M1|      =Q2");
    cursorTo(5, 0);
    editor.DeleteAtCursor();
    EXPECT_EQ(lineText(5).substr(0, 2), "  ");
    EXPECT_EQ(link(5, 0), LinkStored);
    EXPECT_TRUE(messages.shown.empty());
}

// Sets no cursor and relies on the fixture's starting position. There is no place further left to
// step to, so Backspace removes the contact under the cursor.
TEST_F(CellEdits, BackspaceAtTheTopLeftDeletesTheFirstContact)
{
    setLine(0, "I1 I2");
    editor.DeleteElement();
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(lineText(0).substr(0, 5), "   I2");

    // Cleared so that the last check shows the flag being set by a Backspace that finds only a
    // blank contact and leaves the text as it was.
    t->Mode.Modified = false;
    state.CursorColumn = 1;                  // onto the blank contact: nothing to remove
    editor.DeleteElement();
    EXPECT_EQ(lineText(0).substr(0, 5), "   I2");
    EXPECT_TRUE(t->Mode.Modified);
}

// The cursor still steps left, but neither the comment nor the Modified flag changes.
TEST_F(CellEdits, BackspaceOnACommentRowDoesNothing)
{
    addCommentRow(3, "note");
    cursorTo(3, 1);
    // Cleared after the setup, so a set flag could only come from DeleteElement.
    t->Mode.Modified = false;
    editor.DeleteElement();
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_FALSE(t->Mode.Modified);
    EXPECT_EQ(comment(3), "note");
}

TEST_F(CellEdits, DeleteOnAnEmptyPlaceAsksForTheWholeRow)
{
    setLine(2, "I1       =Q1");
    setLine(3, "I2       =Q2");
    const struct { int column; const char* what; } cases[] = {
        {2, "blank contact"}, {1, "link position without a link"}, {6, "blank coil"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the coil case needs a row without a coil; the other two find their empty place in
        // the normal row.
        setLine(2, c.column == 6 ? "I1          " : "I1       =Q1");
        messages.shown.clear();
        // No keeps the row, so each case tests the question alone.
        messages.answers = {platform::MessageAnswer::No};
        cursorTo(2, c.column);
        editor.DeleteAtCursor();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].textId, 1022);
    }
    // The loop ends with the cursor on the blank coil of row 2, so the same key asks again. Yes
    // removes the whole row and I2 moves up from row 3.
    messages.answers = {platform::MessageAnswer::Yes};
    editor.DeleteAtCursor();
    EXPECT_EQ(lineText(2).substr(0, 2), "I2");
}

TEST_F(CellEdits, DeleteKeyOnACoilAndOnALink)
{
    setLine(6, "I1       =Q1");
    setLine(7, "I2|      PT3");
    // Pairs the timers for the pulse coil PT3 first, so that the last check can see the pairing
    // undone. A paired timer has 7 in the high half of byte 1, as the pulse test further down
    // shows; 0x11 has 1 there.
    editor.ApplyPairedTimers();
    cursorTo(7, 1);
    editor.DeleteAtCursor();
    EXPECT_EQ(link(7, 0), 0);
    // Removing a link must ask for a full redraw.
    EXPECT_TRUE(t->Mode.FullRedraw);
    cursorTo(7, 6);
    editor.DeleteAtCursor();
    EXPECT_EQ(lineText(7).substr(9), "   ");
    EXPECT_EQ(timer(3)[1], 0x11);            // the pair is gone with its coil
}

TEST_F(CellEdits, ContactTabPresetsPerModelGroup)
{
    struct Case { int model; char letter; int tab; };
    // Letters count in either case, and an unknown one such as Z falls back to tab 0. Model 8 has
    // no G tab, so D, '-' and blank each move up one place, from 9, 10 and 11 to 8, 9 and 10, and
    // G itself gives 7, the same index as R.
    const Case cases[] = {
        {0, 'I', 0}, {0, 'x', 1}, {0, 'Q', 2}, {0, 'y', 3}, {0, 'M', 4}, {0, 'T', 5}, {0, 'c', 6}, {0, 'R', 7},
        {0, 'G', 8}, {0, 'g', 8}, {0, 'D', 9}, {0, 'd', 9}, {0, '-', 10}, {0, ' ', 11}, {0, 'Z', 0},
        {8, 'D', 8}, {8, '-', 9}, {8, ' ', 10}, {8, 'G', 7}, {24, 'g', 7}, {16, 'G', 8}, {11, 'R', 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContactTabIndex(c.model, c.letter), c.tab) << "model " << c.model << " letter " << c.letter;
}

TEST_F(CellEdits, CoilTabPresetsPerModelGroup)
{
    struct Case { int model; char letter; int tab; };
    // Each kind a model lacks moves the later tabs forward: blank is 8 on model 0 but 7 on model
    // 2, which has no H.
    const Case cases[] = {
        // model 0: Q Y M T C R G H ' '
        {0, 'Q', 0}, {0, 'Y', 1}, {0, 'M', 2}, {0, 'T', 3}, {0, 'C', 4}, {0, 'R', 5}, {0, 'G', 6}, {0, 'H', 7},
        {0, ' ', 8},
        // model 2 (no display): Q Y M T C R G ' '
        {2, ' ', 7},
        // model 8 (small, no comparators): Q Y M T C R H ' '; G gets 5
        {8, 'H', 6}, {8, 'G', 5}, {8, ' ', 7},
        // model 4 (PWM): ... G H P ' '
        {4, 'P', 8}, {4, ' ', 9},
        // model 52 (data link and PWM): ... G H P L ' '
        {52, 'L', 9}, {52, ' ', 10},
        // model 48 (data link): ... G H L ' '
        {48, 'L', 8},
        // model 26 (wide, no display, no comparators): Q Y M T C R ' '
        {26, ' ', 6},
        // a code outside the model groups: all eleven kinds
        {99, 'P', 8}, {99, 'L', 9}, {99, ' ', 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoilTabIndex(c.model, c.letter), c.tab) << "model " << c.model << " letter " << c.letter;
}

TEST_F(CellEdits, CoilFunctionsAndCoilCodes)
{
    // Each pair is checked in both directions, so the two functions must stay inverse to each
    // other for 1 to 4.
    const struct { int function; std::uint8_t code; } pairs[] = {{1, 7}, {2, 226}, {3, 227}, {4, 'P'}};
    for (const auto& p : pairs) {
        EXPECT_EQ(CoilCodeOfFunction(p.function), p.code);
        EXPECT_EQ(CoilFunctionOfCode(p.code), p.function);
    }
    // Function 0 has no code of its own: a blank code reads as 0, but 0 does not turn back into a
    // blank.
    EXPECT_EQ(CoilCodeOfFunction(0), std::nullopt);
    EXPECT_EQ(CoilCodeOfFunction(5), std::nullopt);
    EXPECT_EQ(CoilFunctionOfCode(' '), 0);
}

TEST_F(CellEdits, EditCoilWritesTheChosenFunctionAndPresetsFromTheCell)
{
    cursorTo(0, 6);
    const struct { int function; std::uint8_t code; } pairs[] = {{1, 7}, {2, 226}, {3, 227}, {4, 'P'}};
    for (const auto& p : pairs) {
        // Each pass writes the same coil, M12, and varies only the function, so the code character
        // is the only thing that differs.
        dialogs.coilAnswers = {CoilChoice{'M', 12, p.function}};
        editor.EditCoil(false, 'M', 1);
        // Character 9 of row 0 holds the function code; the kind and the number follow in 10 and
        // 11.
        EXPECT_EQ(t->LadderGrid[9], p.code);
        EXPECT_EQ(lineText(0).substr(10), "MC");
        // EditCoil has moved the cursor on, so it must go back to the coil before the cell can be
        // edited again.
        cursorTo(0, 6);
        // Editing it again presets the dialog from the cell.
        editor.EditCoil(true, ' ', 0);
        EXPECT_EQ(dialogs.coilCalls.back().function, p.function);
        EXPECT_EQ(dialogs.coilCalls.back().number, 12);
        // M is third in every coil tab list above, hence index 2.
        EXPECT_EQ(dialogs.coilCalls.back().tab, 2);
        EXPECT_TRUE(dialogs.coilCalls.back().edit);
        cursorTo(0, 6);
    }
    EXPECT_EQ(state.LastNumber[static_cast<std::size_t>(LastNumberIndex('M'))], 12);

    // Function 0 leaves the code as it was; the blank kind empties the cell.
    dialogs.coilAnswers = {CoilChoice{'Q', 3, 0}};
    editor.EditCoil(false, 'Q', 1);
    // The 'P' is left from the last pass of the loop, which used function 4.
    EXPECT_EQ(t->LadderGrid[9], 'P');
    EXPECT_EQ(lineText(0).substr(10), "Q3");
    cursorTo(0, 6);
    dialogs.coilAnswers = {CoilChoice{' ', 0, 0}};
    editor.EditCoil(true, ' ', 0);
    EXPECT_EQ(lineText(0).substr(9), "   ");
    EXPECT_EQ(editor.CursorDisplayRow(), 1);      // CursorRight wraps to the next row
    EXPECT_EQ(state.CursorColumn, 0);
}

TEST_F(CellEdits, EditCoilPulseOnATimerPairsTheTimers)
{
    cursorTo(4, 6);
    // Function 4 is the pulse code 'P'. On T2 it must also take in the next timer: both get 7 in
    // the high half of byte 1, and T2 names its partner as 'T' and '3' in bytes 4 and 5.
    dialogs.coilAnswers = {CoilChoice{'T', 2, 4}};
    editor.EditCoil(false, 'T', 1);
    EXPECT_EQ(timer(2)[1] >> 4, 7);
    EXPECT_EQ(timer(3)[1] >> 4, 7);
    EXPECT_EQ(timer(2)[4], 'T');
    EXPECT_EQ(timer(2)[5], '3');
    EXPECT_TRUE(t->Mode.Modified);
}

TEST_F(CellEdits, EditCoilRefusesKindsTheModelLacks)
{
    struct Case { int model; const char* cell; char letter; };
    // Each model here lacks the kind beside it, in line with the tab lists of
    // CoilTabPresetsPerModelGroup.
    const Case cases[] = {{8, "=G1", 'G'}, {2, "=H1", 'H'}, {0, "=L1", 'L'}, {0, "=P1", 'P'}};
    for (const Case& c : cases) {
        t->setting(Setting::ModelCode) = c.model;
        // Nine blanks put the '=' at character 9, where the coil starts.
        setLine(0, std::string("         ") + c.cell);
        messages.shown.clear();
        const auto calls = dialogs.coilCalls.size();
        cursorTo(0, 6);
        editor.EditCoil(true, ' ', 0);
        // An unchanged count shows that the refusal comes before the dialog opens.
        EXPECT_EQ(dialogs.coilCalls.size(), calls) << c.letter;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].textId, 6004);
        EXPECT_EQ(messages.shown[0].captionId, 1011);
        EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{std::string(1, c.letter)});
    }
    // A new coil of such a kind is not checked here (the keys do not offer it).
    t->setting(Setting::ModelCode) = 0;
    setLine(0, "            ");
    cursorTo(0, 6);
    editor.EditCoil(false, 'P', 1);
    // Model 0 has no P tab, so the dialog opens on the first one.
    EXPECT_EQ(dialogs.coilCalls.back().tab, 0);
}

TEST_F(CellEdits, EnterContactWritesTheCellAndRemembersTheChoice)
{
    struct Case { ContactChoice choice; const char* cell; };
    // A normally closed contact is stored with a small letter: Q3 becomes "q3". D has no number
    // and gets '-' in its place, and 15 is written as F.
    const Case cases[] = {
        {{'I', 12, false}, "IC"}, {{'Q', 3, true}, "q3"}, {{'D', 0, true}, "d-"}, {{'D', 0, false}, "D-"},
        {{'-', 0, false}, "--"}, {{' ', 0, false}, "  "}, {{'G', 15, true}, "gF"},
    };
    for (const Case& c : cases) {
        cursorTo(1, 2);
        // Set before each call, because EnterContact must clear it.
        state.ShiftDown = true;
        dialogs.contactAnswers = {c.choice};
        // Offset 15 is row 1, character 3, the contact at cursor column 2.
        editor.EnterContact(1 * 12 + 3, 'I', 1, false);
        EXPECT_EQ(lineText(1).substr(3, 2), c.cell);
        EXPECT_FALSE(state.ShiftDown);
        EXPECT_EQ(state.CursorColumn, 4);        // moved to the next contact
    }
    EXPECT_EQ(state.LastNumber[static_cast<std::size_t>(LastNumberIndex('I'))], 12);
    EXPECT_EQ(state.LastNumber[static_cast<std::size_t>(LastNumberIndex('Q'))], 3);
    // D was entered twice, first normally closed and then not; the later choice is the one
    // remembered.
    EXPECT_EQ(state.LastNcFlag[static_cast<std::size_t>(LastNcFlagIndex('D'))], 0);
    EXPECT_EQ(state.LastNcFlag[static_cast<std::size_t>(LastNcFlagIndex('G'))], 1);
    EXPECT_EQ(lineText(1)[5], '-');              // the junction follows the last contact written
}

TEST_F(CellEdits, ContactDialogCancelOrABadResultChangesNothing)
{
    setLine(1, "   M5");
    // A cancelled dialog, two numbers outside their kind's range (Q9 and I0) and an unknown letter
    // must all leave the cell, the Modified flag and the cursor alone. ShiftDown is cleared even
    // so.
    const std::optional<ContactChoice> answers[] = {
        std::nullopt, ContactChoice{'Q', 9, false}, ContactChoice{'I', 0, false}, ContactChoice{'Z', 1, false}};
    for (const auto& a : answers) {
        cursorTo(1, 2);
        state.ShiftDown = true;
        t->Mode.Modified = false;
        dialogs.contactAnswers = {a};
        editor.EnterContact(1 * 12 + 3, 'M', 5, false);
        EXPECT_EQ(lineText(1).substr(3, 2), "M5");
        EXPECT_FALSE(t->Mode.Modified);
        EXPECT_FALSE(state.ShiftDown);
        EXPECT_EQ(state.CursorColumn, 2);
    }
    // An offset that is no contact cell never reaches the dialog.
    const auto calls = dialogs.contactCalls.size();
    // -12 lies before the grid and 2400 past its end, although both are multiples of 12 like a
    // first contact; 2 is a junction and 9 a coil.
    for (int offset : {-12, 2, 9, 2400}) editor.EnterContact(offset, 'I', 1, false);
    EXPECT_EQ(dialogs.contactCalls.size(), calls);
}

TEST_F(CellEdits, EditContactPresetsFromTheCellAndRefusesGWithoutComparators)
{
    setLine(3, "   t7");
    cursorTo(3, 2);
    dialogs.contactAnswers = {ContactChoice{'T', 8, false}};
    editor.EditContact();
    ASSERT_EQ(dialogs.contactCalls.size(), 1u);
    // The cell's "t7" opens tab 5 (T) with number 7, and the small letter sets nc. The answer has
    // nc false, so the capital T comes back.
    EXPECT_EQ(dialogs.contactCalls[0].tab, 5);
    EXPECT_EQ(dialogs.contactCalls[0].number, 7);
    EXPECT_TRUE(dialogs.contactCalls[0].nc);
    EXPECT_EQ(lineText(3).substr(3, 2), "T8");

    setLine(3, "   g2");
    // Model 9 has no G contacts. The refusal names the letter as the cell holds it, a small g, and
    // the dialog count stays at 1.
    t->setting(Setting::ModelCode) = 9;
    cursorTo(3, 2);
    editor.EditContact();
    EXPECT_EQ(dialogs.contactCalls.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 6004);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"g"});

    cursorTo(3, 3);                               // a link position: nothing
    editor.EditContact();
    EXPECT_EQ(dialogs.contactCalls.size(), 1u);
}
