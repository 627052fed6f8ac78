/*
 * Runs the editor's comment-row commands against a scripted dialog and checks what they leave in
 * the program tables. A test queues its answers in dialogs.commentAnswers before the command; with
 * none queued the dialog answers Cancel. Opened dialogs are logged by row in dialogs.commentRows,
 * so the log also proves when none was opened. The last test leaves the editor out and takes lines
 * through the dialog's model, from SetLine to Store.
 */
#include "EditorFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
class CommentRows : public EditorTest {};
using Lines = std::array<std::string, 4>;
} // namespace

TEST_F(CommentRows, InsertThenCancelLeavesEverythingAsBefore)
{
    addCommentRow(2, "kept");
    setLine(5, "I1       =Q1");
    cursorTo(4, 3);
    // Cleared after the setup, so the check at the end sees only what the insert does.
    t->Mode.Modified = false;
    const auto before = std::make_unique<ProgramTables>(*t);
    editor.InsertCommentRow();                    // the dialog answers Cancel
    ASSERT_EQ(dialogs.commentRows, std::vector<int>{4});
    EXPECT_EQ(t->CommentRowFlags, before->CommentRowFlags);
    EXPECT_EQ(t->CommentTexts, before->CommentTexts);
    EXPECT_EQ(t->CommentRowCount(), 1);
    EXPECT_FALSE(t->Mode.Modified);
    EXPECT_EQ(editor.CursorDisplayRow(), 4);
}

TEST_F(CommentRows, InsertThenOkStoresTheLinesAndMovesToTheRowBelow)
{
    cursorTo(3, 4);
    dialogs.commentAnswers = {Lines{"first", "", "third", std::string(51, 'x')}};
    editor.InsertCommentRow();
    EXPECT_EQ(t->CommentRowCount(), 1);
    // One character per display row from 2 to 4: only row 3 is a comment row.
    EXPECT_EQ(flags(2, 4), "010");
    const CommentText& text = t->CommentTexts[3];
    EXPECT_EQ(text[0], "first");
    EXPECT_TRUE(text[1].empty());
    EXPECT_EQ(text[2], "third");
    EXPECT_EQ(text[3].size(), 51u);               // 51 characters are stored whole
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(editor.CursorDisplayRow(), 4);
    EXPECT_EQ(LadderLineOfRow(*t, 4), 3);         // the ladder row below the comment
}

TEST_F(CommentRows, SixHundredCommentRowsOpenNoDialog)
{
    for (int r = 0; r < MaxCommentRows; ++r) t->CommentRowFlags[static_cast<std::size_t>(200 + r)] = 1;
    // The count is stored apart from the flags, so a full table needs both set.
    t->setting(Setting::CommentRowCount) = MaxCommentRows;
    cursorTo(10);
    editor.InsertCommentRow();
    EXPECT_TRUE(dialogs.commentRows.empty());
    EXPECT_EQ(t->CommentRowCount(), MaxCommentRows);
    EXPECT_FALSE(editor.InsertDisplayRow(true));
}

TEST_F(CommentRows, EditingMarksModifiedAndEmptyLinesKeepTheRow)
{
    addCommentRow(6, "old");
    cursorTo(6, 2);
    t->Mode.Modified = false;
    dialogs.commentAnswers = {std::nullopt, Lines{"", "", "", ""}};
    editor.EditCommentRow();                      // Cancel
    EXPECT_EQ(comment(6), "old");
    EXPECT_FALSE(t->Mode.Modified);

    editor.EditCommentRow();                      // OK with four empty lines
    EXPECT_TRUE(comment(6).empty());
    EXPECT_TRUE(IsCommentRow(*t, 6));
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(editor.CursorDisplayRow(), 7);

    cursorTo(8);                                  // a ladder row: no dialog
    editor.EditCommentRow();
    // Still two, one for Cancel and one for OK; the call on row 8 added none.
    EXPECT_EQ(dialogs.commentRows.size(), 2u);
}

TEST_F(CommentRows, DialogModelCutsLinesAsTheEditDoes)
{
    addCommentRow(1, "x");
    CommentDialogModel model(*t, 1);
    EXPECT_EQ(model.Line(0), "x");
    model.SetLine(1, "one\ntwo");
    // A two-byte character across the 51st byte is left out whole.
    model.SetLine(2, std::string(50, 'a') + "\xC3\xA9" + "b");
    // Of these 70 characters the first 51 are stored; the insert test shows that exactly 51 still
    // fit.
    model.SetLine(3, std::string(70, 'z'));
    model.Store(*t);
    EXPECT_EQ(t->CommentTexts[1][0], "x");
    EXPECT_EQ(t->CommentTexts[1][1], "one");
    EXPECT_EQ(t->CommentTexts[1][2], std::string(50, 'a'));
    EXPECT_EQ(t->CommentTexts[1][3], std::string(51, 'z'));
}
