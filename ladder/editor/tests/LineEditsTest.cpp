#include "EditorFixture.h"

#include <functional>

using namespace selvan;
using namespace selvan::test;

namespace {
// Lines 0..3 hold I1..I4 coils Q1..Q4; comment "A" above line 0 and "B" between lines 2
// and 3: rows 0 A, 1 line 0, 2 line 1, 3 line 2, 4 B, 5 line 3.
class LineEdits : public EditorTest {
protected:
    LineEdits() { build(); }
    // Can be called again within a test to return to the starting program, which the table of
    // refused inserts does for each case.
    void build()
    {
        freshProgram();
        for (int i = 0; i < 4; ++i) setLine(i, std::string("I") + char('1' + i) + "       =Q" + char('1' + i));
        addCommentRow(0, "A");
        addCommentRow(4, "B");
        // Cleared last, so that a flag found set afterwards comes from the edit and not from
        // building the program.
        t->Mode.Modified = false;
        t->Mode.FullRedraw = false;
    }
    // A comment row gives "#" and its text, a ladder row its first two characters. An empty line
    // gives two blanks, which with the separator show up as three blanks in rows().
    std::string rowText(int row) const
    {
        return IsCommentRow(*t, row) ? "#" + comment(row) : lineText(LadderLineOfRow(*t, row)).substr(0, 2);
    }
    std::string rows(int from, int to) const
    {
        std::string s;
        for (int r = from; r <= to; ++r) s += rowText(r) + ' ';
        return s;
    }
};
} // namespace

TEST_F(LineEdits, FixtureRows)
{
    EXPECT_EQ(rows(0, 6), "#A I1 I2 I3 #B I4    ");
    EXPECT_EQ(t->CommentRowCount(), 2);
}

TEST_F(LineEdits, InsertLineKeepsCommentRowsAboveAndBelowInPlace)
{
    cursorTo(2);                                  // line 1
    ASSERT_TRUE(editor.InsertLine());
    EXPECT_EQ(rows(0, 7), "#A I1    I2 I3 #B I4    ");
    // One character per row, 1 for a comment. The new line is at row 2, so comment B moves from
    // row 4 to row 5 and A stays.
    EXPECT_EQ(flags(0, 7), "10000100");
    EXPECT_EQ(lineText(1), "            ");
    EXPECT_EQ(LadderLineOfRow(*t, 2), 1);
    EXPECT_EQ(t->CommentRowCount(), 2);
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_TRUE(t->Mode.FullRedraw);
}

TEST_F(LineEdits, InsertLineOnACommentRowOpensTheLineAtTheCursorRow)
{
    cursorTo(4);                                  // comment B, above line 3
    ASSERT_TRUE(editor.InsertLine());
    EXPECT_EQ(rows(0, 7), "#A I1 I2 I3    #B I4    ");
    EXPECT_EQ(LadderLineOfRow(*t, 4), 3);
    EXPECT_EQ(lineText(3), "            ");
    EXPECT_EQ(lineText(4).substr(0, 2), "I4");
}

TEST_F(LineEdits, InsertLineRefusedWhenTheLastLineIsUsedOrTheLastRowIsAComment)
{
    struct Case { const char* what; std::function<void()> setUp; };
    const Case cases[] = {
        {"contact in line 199", [this] { setLine(199, "      M1"); }},
        {"coil in line 199", [this] { setLine(199, "         =Q1"); }},
        {"only a vertical link in line 199", [this] { setLine(199, "     |"); }},
        {"last display row a comment", [this] {
             // As a file may hold it: 200 lines in rows 0..201, a third comment row 202.
             t->CommentRowFlags[202] = 1;
             // The flag and the count go together: 200 lines and 3 comments make 203 rows, so row
             // 202 is the last.
             t->setting(Setting::CommentRowCount) = 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        c.setUp();
        cursorTo(2);
        t->Mode.Modified = false;
        // The copy is taken after the case has been set up, so only changes made by InsertLine
        // itself can show.
        const auto before = std::make_unique<ProgramTables>(*t);
        EXPECT_FALSE(editor.InsertLine());
        EXPECT_TRUE(SameProgram(*before, *t));
        EXPECT_FALSE(t->Mode.Modified);
    }
}

TEST_F(LineEdits, DeleteLineAsksWithTheRowNumberAndNoKeepsEverything)
{
    cursorTo(3);
    messages.answers = {platform::MessageAnswer::No};
    const auto before = std::make_unique<ProgramTables>(*t);
    editor.DeleteLine();
    ASSERT_EQ(messages.shown.size(), 1u);
    const platform::Message& q = messages.shown[0];
    EXPECT_EQ(q.textId, 1022);
    EXPECT_EQ(q.captionId, 1016);
    EXPECT_EQ(q.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(q.defaultAnswer, platform::MessageAnswer::No);
    EXPECT_EQ(q.icon, platform::MessageIcon::Question);
    EXPECT_TRUE(q.beep);
    EXPECT_EQ(q.args, std::vector<std::string>{"4"});
    EXPECT_TRUE(SameProgram(*before, *t));
    EXPECT_FALSE(t->Mode.Busy);
}

TEST_F(LineEdits, DeleteLineWithCommentRowsAboveAndBelow)
{
    cursorTo(2);                                  // line 1
    editor.DeleteLine();
    EXPECT_EQ(rows(0, 5), "#A I1 I3 #B I4    ");
    // Comment B moves up with the lines, from row 4 to row 3, and stays above I4.
    EXPECT_EQ(flags(0, 5), "100100");
    EXPECT_EQ(lineText(199), "            ");
    EXPECT_EQ(t->CommentRowCount(), 2);
    // With 200 lines and 2 comments, row 201 is the last; its flag must be clear after everything
    // has moved up.
    EXPECT_EQ(t->CommentRowFlags[201], 0);
    EXPECT_TRUE(t->Mode.Modified);
}

TEST_F(LineEdits, DeleteLineOnACommentRowRemovesIt)
{
    cursorTo(4);
    editor.DeleteLine();
    EXPECT_EQ(rows(0, 5), "#A I1 I2 I3 I4    ");
    EXPECT_EQ(t->CommentRowCount(), 1);
    EXPECT_EQ(LastDisplayRow(*t), 200);
}

TEST_F(LineEdits, DeleteFirstAndLastLine)
{
    setLine(199, "M1       =Q8");
    cursorTo(RowOfLadderLine(*t, 199));
    editor.DeleteRow(editor.CursorDisplayRow(), true);
    EXPECT_EQ(lineText(199), "            ");

    editor.DeleteRow(RowOfLadderLine(*t, 0), true);
    EXPECT_EQ(lineText(0).substr(0, 2), "I2");
    EXPECT_EQ(lineText(2).substr(0, 2), "I4");
    EXPECT_EQ(lineText(3), "            ");
}

TEST_F(LineEdits, DeletingALineWithAPairedTimerCoilFreesBothTimers)
{
    setLine(5, "I1       PT3");
    // Gives timer 3 mode 7 in the upper half of its byte 1. Deleting the coil must undo this for
    // timer 4 as well, though the line names only timer 3.
    editor.ApplyPairedTimers();
    ASSERT_EQ(timer(3)[1] >> 4, 7);
    editor.DeleteRow(RowOfLadderLine(*t, 5), true);
    EXPECT_EQ(timer(3)[1], 0x11);
    EXPECT_EQ(timer(4)[1], 0x11);
}

TEST_F(LineEdits, DeletingACommentRowOnTheLastPageScrollsUpOneRow)
{
    const int last = LastDisplayRow(*t);          // 201
    addCommentRow(195, "C");                      // rows now end at 202
    // ScrollOffset is the top row times Rpp. The page runs from row 193 to row 202; with the
    // comment gone the rows end at 201, so the top must go to 192. The cursor keeps display row
    // 195 and thus moves from page row 2 to 3.
    state.ScrollOffset = 193 * Rpp;               // the page ends at the last row
    state.CursorRow = 2;
    editor.RemoveDisplayRow(true);
    EXPECT_EQ(state.ScrollOffset / Rpp, 192);
    EXPECT_EQ(editor.CursorDisplayRow(), 195);
    EXPECT_EQ(LastDisplayRow(*t), last);

    // From the bottom row of that page the cursor does not leave the page.
    addCommentRow(201, "D");
    state.ScrollOffset = 193 * Rpp;
    // Here the page row is kept instead: moving it down by one, as above, would put it past the
    // page. The cursor ends on display row 201.
    state.CursorRow = Rpp - 1;                    // row 202
    editor.RemoveDisplayRowAt(201, true);
    EXPECT_EQ(state.ScrollOffset / Rpp, 192);
    EXPECT_EQ(state.CursorRow, Rpp - 1);
}

TEST_F(LineEdits, RemovingACommentRowAwayFromThePageKeepsTheViewInside)
{
    // The page shows the top rows; a comment row near the end is removed (as a row
    // deletion of a selection does): the view never scrolls above row 0 and the
    // cursor stays on the page.
    addCommentRow(198, "far");
    cursorTo(3);
    editor.RemoveDisplayRowAt(198, true);
    EXPECT_EQ(state.ScrollOffset, 0);
    EXPECT_EQ(state.CursorRow, 3);
    EXPECT_EQ(t->CommentRowCount(), 2);
}

TEST_F(LineEdits, CommentRemovalOfALadderRowIsRefused)
{
    const auto before = std::make_unique<ProgramTables>(*t);
    // This call removes comment rows only; a ladder line goes through DeleteRow or
    // DeleteLadderLineAt.
    editor.RemoveDisplayRowAt(1, true);           // row 1 shows line 0
    EXPECT_TRUE(SameProgram(*before, *t));
}

TEST_F(LineEdits, LadderLineEditsByLineNumberKeepTheCommentRowsInPlace)
{
    // Unlike InsertLine with the cursor on comment B, an insert by line number opens the line
    // below the comment, directly above I4.
    ASSERT_TRUE(editor.InsertLadderLineAt(3));   // line 3, below comment B
    EXPECT_EQ(rows(0, 7), "#A I1 I2 I3 #B    I4    ");
    EXPECT_TRUE(t->Mode.Modified);
    editor.DeleteLadderLineAt(1);
    EXPECT_EQ(rows(0, 7), "#A I1 I3 #B    I4       ");
    EXPECT_TRUE(messages.shown.empty());         // no question asked
    editor.DeleteLadderLineAt(200);              // outside the program: nothing
    editor.DeleteLadderLineAt(-1);
    EXPECT_FALSE(editor.InsertLadderLineAt(200));
    EXPECT_EQ(rows(0, 7), "#A I1 I3 #B    I4       ");
}
