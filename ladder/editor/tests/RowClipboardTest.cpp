/*
 * Drives the editor's row commands on a real program: marking, copying, cutting, deleting and
 * pasting display rows. A display row is either a ladder line or a comment row, so row and line
 * numbers part after the first comment. The clipboard lives in the editor state and not in the
 * program tables, which lets a test copy rows, reset the program and paste into it. Refused pastes
 * are checked by the recorded message and by comparing the program with a snapshot.
 */
#include "EditorFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
class RowClipboardTest : public EditorTest {
protected:
    // Marks display rows first..last (0-based) as the popup menu does, on the current page.
    void select(int first, int last)
    {
        // HoverRow counts from the top of the page, while ScrollOffset holds the top row times
        // Rpp. With the page at row 195, display row 199 becomes hover row 4.
        state.HoverRow = first - state.ScrollOffset / Rpp;
        editor.CmMarkFirstRow();
        state.HoverRow = last - state.ScrollOffset / Rpp;
        editor.CmMarkLastRow();
    }
    // A new program in the same editor: the clipboard stays.
    void newProgram()
    {
        // Only the tables are reset and `state` is left alone, so RowClip survives. The page size
        // is set again after the reset, since these tests count pages in Rpp.
        InitStartValues(*t);
        LoadDefaultParams(*t);
        RebuildJunctions(*t);
        t->setting(Setting::RowsPerPage) = Rpp;
        editor.ApplyModelLayout();
    }
    // A full copy of the tables, for SameProgram to compare after a command that must change
    // nothing.
    std::unique_ptr<ProgramTables> snapshot() const { return std::make_unique<ProgramTables>(*t); }
};
} // namespace

TEST_F(RowClipboardTest, MarkingKeepsTheSelectionInOrder)
{
    // The hover row is 0-based and the stored selection 1-based: 6 is kept as 7. That leaves 0
    // free to mean that nothing is selected.
    state.HoverRow = 6;
    editor.CmMarkFirstRow();                      // only a first row: one-row selection
    EXPECT_EQ(state.SelectionFirstRow, 7);
    EXPECT_EQ(state.SelectionLastRow, 7);
    EXPECT_TRUE(t->Mode.FullRedraw);

    state.HoverRow = 2;
    editor.CmMarkLastRow();                       // a last row above the first: exchanged
    EXPECT_EQ(state.SelectionFirstRow, 3);
    EXPECT_EQ(state.SelectionLastRow, 7);

    // Cleared by hand, so that the expectation below shows whether the next command set it again.
    t->Mode.FullRedraw = false;
    state.HoverRow = 6;
    editor.CmMarkLastRow();                       // the same selection again: no full redraw
    EXPECT_FALSE(t->Mode.FullRedraw);

    // The mark is clamped to the last row, which is 200 when counted from 1 in a program without
    // comment rows.
    state.HoverRow = 500;                         // a pointer row below the program
    editor.CmMarkLastRow();
    EXPECT_EQ(state.SelectionLastRow, 200);
}

TEST_F(RowClipboardTest, MixedRowsPastedIntoAnotherProgramKeepOrderFlagsLinksAndRecords)
{
    setLine(0, "I1       =Q1");
    setLine(1, "I2       =Q2");
    // A paired timer takes two records: PT3 uses T3 and its partner T4, so both must travel with
    // the row.
    setLine(2, "I3       PT3");
    setLine(3, "X1|M1    =C2");
    timer(3)[3] = 0x25;                           // T3 preset 0025
    timer(4)[3] = 0x50;
    t->block(BlockKind::C, 2)[2] = 0x12;
    t->block(BlockKind::C, 2)[8] = 0x56;
    editor.ApplyPairedTimers();
    addCommentRow(3, "between");                  // rows: 0..2 lines 0..2, 3 comment, 4 line 3
    // Copies of the records, taken because newProgram() resets the ones in the tables.
    const BlockRecord t3 = timer(3), t4 = timer(4), c2 = t->block(BlockKind::C, 2);

    select(2, 4);
    editor.CmCopyRows();
    // Copying ends the selection, so the rows have to be marked again before another cut or copy.
    EXPECT_EQ(state.SelectionFirstRow, 0);
    const RowClipboard& clip = state.RowClip;
    ASSERT_EQ(clip.Rows.size(), 3u);
    EXPECT_EQ(clip.Rows[0].Flag, 0);
    EXPECT_EQ(clip.Rows[1].Flag, 1);
    EXPECT_EQ(clip.Rows[2].Flag, 0);
    EXPECT_TRUE(clip.Used.IsMarked(UsageKind::T, 3));
    EXPECT_TRUE(clip.Used.IsMarked(UsageKind::T, 4));     // the paired partner
    EXPECT_TRUE(clip.Used.IsMarked(UsageKind::C, 2));

    newProgram();
    EXPECT_TRUE(state.RowClip.RowClipboardFull);
    setLine(8, "M5       =M6");                  // line 8 is shown at row 8 ...
    cursorTo(10);
    editor.CmPasteRows();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(flags(9, 13), "00100");
    EXPECT_EQ(lineText(10), "I3#      PT3");      // the link below leaves its junction
    EXPECT_EQ(comment(11), "between");
    EXPECT_EQ(LadderLineOfRow(*t, 12), 11);
    EXPECT_EQ(lineText(11).substr(0, 5), "X1#M1");
    EXPECT_EQ(link(11, 0), LinkStored);           // still joined to the line above it
    EXPECT_EQ(lineText(8).substr(0, 2), "M5");    // ... and stays where it was
    EXPECT_EQ(timer(3), t3);
    EXPECT_EQ(timer(4), t4);
    EXPECT_EQ(t->block(BlockKind::C, 2), c2);
    EXPECT_EQ(t->CommentRowCount(), 1);
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_EQ(editor.CursorDisplayRow(), 13);     // below the pasted rows
}

TEST_F(RowClipboardTest, PairedTimerOnT15HoldsOnlyRecord15)
{
    // The timer number is a hex digit, so F is timer 15. T3 brings T4 along, but 15 is the end of
    // the range, and the loop makes sure that no lower record is marked in place of a partner.
    setLine(0, "I1       PTF");
    select(0, 0);
    editor.CmCopyRows();
    EXPECT_TRUE(state.RowClip.Used.IsMarked(UsageKind::T, 15));
    for (int n = 1; n < 15; ++n) EXPECT_FALSE(state.RowClip.Used.IsMarked(UsageKind::T, n)) << n;
}

TEST_F(RowClipboardTest, PastingSeveralRowsAtTheLastRowChangesNothing)
{
    setLine(0, "I1       =T3");
    setLine(1, "I2       =Q2");
    // newProgram() brings this byte back to 0. If it reads 0x99 after the refused paste, records
    // were written before the room for the rows was checked.
    timer(3)[2] = 0x99;                           // a held record that must not be written back
    select(0, 1);
    editor.CmCopyRows();
    newProgram();

    // Two rows cannot go in at row 199, the last one. The second round replaces the clipboard with
    // two blank lines, to show that rows without elements are refused in the same way.
    for (const char* held : {"lines with elements", "blank lines"}) {
        SCOPED_TRACE(held);
        if (std::string(held) == "blank lines") {
            select(150, 151);
            editor.CmCopyRows();
        }
        cursorTo(199);
        messages.shown.clear();
        // Taken after marking, copying and moving the cursor, so that a difference can only come
        // from the paste.
        const auto before = snapshot();
        editor.CmPasteRows();
        EXPECT_TRUE(SameProgram(*before, *t));
        EXPECT_EQ(timer(3)[2], 0);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].textId, 6001);
        EXPECT_EQ(messages.shown[0].captionId, 1011);
        EXPECT_TRUE(messages.shown[0].beep);
    }
}

TEST_F(RowClipboardTest, PastingUsedBlocksIsRefusedUntilTheyAreCut)
{
    setLine(5, "I1       =T3");
    setLine(6, "I2       =C1");
    select(5, 6);
    editor.CmCopyRows();
    cursorTo(20);
    const auto before = snapshot();
    editor.CmPasteRows();
    EXPECT_TRUE(SameProgram(*before, *t));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 6002);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"T3 C1 "});

    select(5, 6);
    editor.CmCutRows();
    EXPECT_EQ(lineText(5), "            ");
    // Set again so that the paste does not depend on where the cut left the cursor. The blocks are
    // free now, and the message count stays at the one from the first attempt.
    cursorTo(20);
    editor.CmPasteRows();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(lineText(20).substr(10), "T3");
    EXPECT_EQ(lineText(21).substr(10), "C1");
}

TEST_F(RowClipboardTest, BlocksTheModelLacksAreRefused)
{
    // Each line uses one kind of block that the given model code does not offer. The message must
    // name its letter, in upper case even for the contact written as g1.
    struct Case { const char* line; int model; const char* letter; };
    const Case cases[] = {
        {"g1       =Q1", 8, "G"},     // a comparator contact, no G coil
        {"I1       =G2", 25, "G"},
        {"I1       =H1", 2, "H"},
        {"I1       =P1", 0, "P"},
        {"I1       =L1", 4, "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        freshProgram();
        setLine(0, c.line);
        select(0, 0);
        editor.CmCopyRows();
        newProgram();
        // Set after newProgram(), which starts the settings afresh, and after the copy, so that
        // only the paste meets the smaller model.
        t->setting(Setting::ModelCode) = c.model;
        messages.shown.clear();
        cursorTo(3);
        editor.CmPasteRows();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].textId, 6003);
        EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{c.letter});
        EXPECT_EQ(lineText(3), "            ");
    }
}

TEST_F(RowClipboardTest, CuttingTheLastRowsKeepsThePageInsideTheProgram)
{
    // Five comment rows raise the last display row from 199 to 204. Cutting them leaves a page of
    // ten rows that starts at 195 reaching past the end, so its top must move back to 190. The
    // cursor goes to 195, where the cut rows began.
    for (int r = 195; r < 200; ++r) addCommentRow(r, "c");
    ASSERT_EQ(LastDisplayRow(*t), 204);
    state.ScrollOffset = 195 * Rpp;               // the page ends at row 204
    state.CursorRow = Rpp - 1;
    select(195, 199);
    editor.CmCutRows();
    EXPECT_EQ(t->CommentRowCount(), 0);
    EXPECT_EQ(state.ScrollOffset / Rpp, 190);     // the page ends at row 199 again
    EXPECT_EQ(editor.CursorDisplayRow(), 195);
    EXPECT_EQ(state.RowClip.Rows.size(), 5u);
    EXPECT_TRUE(t->Mode.Modified);
}

TEST_F(RowClipboardTest, DeleteSelectedRowsAsksNothing)
{
    setLine(0, "I1       =Q1");
    setLine(1, "I2       =Q2");
    setLine(2, "I3       =Q3");
    select(0, 1);
    editor.DeleteAtCursor();                      // the Delete key with a selection
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(lineText(0).substr(0, 2), "I3");
    EXPECT_FALSE(editor.HasRowSelection());
    EXPECT_FALSE(state.RowClip.RowClipboardFull);
}

TEST_F(RowClipboardTest, EmptyClipboardAndEnablers)
{
    const auto before = snapshot();
    editor.CmPasteRows();
    EXPECT_TRUE(SameProgram(*before, *t));
    EXPECT_TRUE(messages.shown.empty());

    // Marking needs no earlier selection, cutting and copying need one, and pasting needs a filled
    // clipboard.
    EXPECT_TRUE(editor.CeMarkRows());
    EXPECT_FALSE(editor.CeCutCopyRows());
    EXPECT_FALSE(editor.CePasteRows());
    select(0, 0);
    EXPECT_TRUE(editor.CeCutCopyRows());
    editor.CmCopyRows();
    EXPECT_TRUE(editor.CePasteRows());
    // The run state overrules the filled clipboard: pasting goes off together with marking.
    // Leaving the ladder view is tried with the run state cleared, so that each condition is seen
    // by itself.
    t->Mode.RunState = true;
    EXPECT_FALSE(editor.CeMarkRows());
    EXPECT_FALSE(editor.CePasteRows());
    t->Mode.RunState = false;
    t->Mode.LadderView = false;
    EXPECT_FALSE(editor.CeMarkRows());
}
