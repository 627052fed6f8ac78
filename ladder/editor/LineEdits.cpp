// Ladder line insertion and deletion, and the display-row shifts that keep the comment
// rows in their places around them.
#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/PairedTimers.h"

#include <algorithm>
#include <string>

namespace selvan {

namespace {
constexpr std::size_t lineAt(int line) { return static_cast<std::size_t>(line * LadderLineBytes); }

// Line 199 holds an element or a vertical link.
bool lastLineInUse(const ProgramTables& t)
{
    const std::size_t at = lineAt(LadderLineCount - 1);
    // A character in column 2, 5 or 8 does not count as use; vertical links are looked for in the
    // LinkPlane below.
    for (int c : {0, 1, 3, 4, 6, 7, 9, 10, 11})
        if (t.LadderGrid[at + static_cast<std::size_t>(c)] != ' ') return true;
    for (int c : JunctionColumn)
        if (t.LinkPlane[at + static_cast<std::size_t>(c)] != 0) return true;
    return false;
}

void blankLine(ProgramTables& t, int line)
{
    std::fill_n(t.LadderGrid.begin() + static_cast<std::ptrdiff_t>(lineAt(line)), LadderLineBytes, ' ');
    std::fill_n(t.LinkPlane.begin() + static_cast<std::ptrdiff_t>(lineAt(line)), LadderLineBytes, 0);
}

// Moves lines from..198 one line down (line 199 drops off) and blanks line `from`.
void openLine(ProgramTables& t, int from)
{
    for (auto* plane : {&t.LadderGrid, &t.LinkPlane}) {
        auto first = plane->begin() + static_cast<std::ptrdiff_t>(lineAt(from));
        auto last = plane->begin() + static_cast<std::ptrdiff_t>(lineAt(LadderLineCount - 1));
        // Source and target overlap, so the copy runs from the end; a forward copy would overwrite
        // lines before reading them. With from = 199 the range is empty.
        std::copy_backward(first, last, last + LadderLineBytes);
    }
    blankLine(t, from);
}

// Moves lines from+1..199 one line up and blanks line 199. The spare byte stays.
void closeLine(ProgramTables& t, int from)
{
    for (auto* plane : {&t.LadderGrid, &t.LinkPlane}) {
        auto first = plane->begin() + static_cast<std::ptrdiff_t>(lineAt(from + 1));
        auto last = plane->begin() + static_cast<std::ptrdiff_t>(lineAt(LadderLineCount));
        std::copy(first, last, first - LadderLineBytes);
    }
    blankLine(t, LadderLineCount - 1);
}

void copyRow(ProgramTables& t, int to, int from)
{
    t.CommentRowFlags[static_cast<std::size_t>(to)] = t.CommentRowFlags[static_cast<std::size_t>(from)];
    t.CommentTexts[static_cast<std::size_t>(to)] = t.CommentTexts[static_cast<std::size_t>(from)];
}

void clearRow(ProgramTables& t, int row, std::uint8_t flag)
{
    t.CommentRowFlags[static_cast<std::size_t>(row)] = flag;
    for (auto& line : t.CommentTexts[static_cast<std::size_t>(row)]) line.clear();
}
} // namespace

void LadderEditor::RebuildAllJunctions() { RebuildJunctions(t_); }

void LadderEditor::ApplyPairedTimers() { ApplyPairedTimerMode(t_); }

bool LadderEditor::InsertLine()
{
    const int last = LastDisplayRow(t_);
    if (lastLineInUse(t_) || IsCommentRow(t_, last)) return false;
    const int cursor = CursorDisplayRow();
    if (cursor < 0 || cursor > last) return false;

    int n = cursor;
    while (n < last && IsCommentRow(t_, n)) ++n;
    const int line = LadderLineOfRow(n);
    if (line < 0 || line >= LadderLineCount) return false;

    openLadderLine(line, cursor);
    return true;
}

// The display row opens at the ladder line itself, so comment rows directly above stay put and
// then stand over the new blank line.
bool LadderEditor::InsertLadderLineAt(int line)
{
    if (line < 0 || line >= LadderLineCount) return false;
    if (lastLineInUse(t_) || IsCommentRow(t_, LastDisplayRow(t_))) return false;
    openLadderLine(line, RowOfLadderLine(t_, line));
    return true;
}

void LadderEditor::openLadderLine(int line, int row)
{
    openLine(t_, line);
    RebuildJunctions(t_);
    if (ClampedCommentRowCount(t_) > 0) insertDisplayRowAt(row, false);
    t_.Mode.FullRedraw = true;
    t_.Mode.Modified = true;
}

void LadderEditor::DeleteLadderLineAt(int line)
{
    const int row = RowOfLadderLine(t_, line);
    if (row >= 0) deleteRowAt(row);
}

void LadderEditor::DeleteLine() { DeleteRow(CursorDisplayRow(), false); }

void LadderEditor::DeleteRow(int row, bool quiet)
{
    if (row < 0 || row > LastDisplayRow(t_)) return;
    if (!quiet) {
        platform::Message question;
        question.textId = EditorText::DeleteRowQuestion;
        question.captionId = EditorText::DeleteRowCaption;
        question.icon = platform::MessageIcon::Question;
        question.buttons = platform::MessageButtons::YesNo;
        question.defaultAnswer = platform::MessageAnswer::No;
        question.beep = true;
        question.args = {std::to_string(row + 1)};
        // Busy is set only while the question is open and cleared before the answer is tested, so
        // a refusal clears it too.
        t_.Mode.Busy = true;
        const platform::MessageAnswer answer = messages_->show(question);
        t_.Mode.Busy = false;
        if (answer != platform::MessageAnswer::Yes) return;
    }
    deleteRowAt(row);
}

void LadderEditor::deleteRowAt(int row)
{
    if (IsCommentRow(t_, row)) {
        RemoveDisplayRowAt(row, true);
    } else {
        // The line is looked up before anything moves. Grid and display rows then each lose one
        // row and gain a blank one at the end, so the comment count stays as it was.
        const int line = LadderLineOfRow(row);
        if (line < 0 || line >= LadderLineCount) return;
        closeLine(t_, line);
        RebuildJunctions(t_);
        if (ClampedCommentRowCount(t_) > 0) RemoveDisplayRowAt(row, false);
    }
    ApplyPairedTimerMode(t_);
    t_.Mode.FullRedraw = true;
    t_.Mode.Modified = true;
}

bool LadderEditor::InsertDisplayRow(bool comment) { return insertDisplayRowAt(CursorDisplayRow(), comment); }

bool LadderEditor::insertDisplayRowAt(int row, bool comment)
{
    int count = ClampedCommentRowCount(t_);
    if (row < 0 || row > count + LadderLineCount - 1) return false;
    if (comment) {
        if (count >= MaxCommentRows) return false;
        t_.setting(Setting::CommentRowCount) = ++count;
    }
    // For a comment the count has already grown, so with 3 comment rows before and 200 lines the
    // loop starts at row 203 instead of 202. Otherwise the count stays and the last row's contents
    // are lost. Working upward from the bottom copies each row before it is overwritten.
    for (int r = count + LadderLineCount - 1; r > row; --r) copyRow(t_, r, r - 1);
    clearRow(t_, row, comment ? 1 : 0);
    if (comment) t_.Mode.FullRedraw = true;
    return true;
}

void LadderEditor::RemoveDisplayRow(bool comment) { RemoveDisplayRowAt(CursorDisplayRow(), comment); }

void LadderEditor::RemoveDisplayRowAt(int row, bool comment)
{
    const int count = ClampedCommentRowCount(t_);
    const int last = count + LadderLineCount - 1;
    if (row < 0 || row > last) return;
    // A comment removal takes a comment row only: the count must stay that of the flags.
    if (comment && (count == 0 || !IsCommentRow(t_, row))) return;

    for (int r = row; r < last; ++r) copyRow(t_, r, r + 1);
    clearRow(t_, last, 0);
    if (!comment) return;

    const int rpp = RowsPerPage();
    // ScrollOffset holds rpp units per row. With count 3, rpp 20 and row 195 the limit is 182: an
    // offset of 3660 (top row 183) becomes 3640 (top row 182), and CursorRow becomes 13.
    if (row >= count - rpp + LadderLineCount - 1) {
        // Near the end: the view scrolls up one row (never above the first row) and the
        // cursor stays on `row` when that is on the page; otherwise where it was.
        if (state_.ScrollOffset >= rpp) state_.ScrollOffset -= rpp;
        const int pageRow = row - state_.ScrollOffset / rpp;
        if (pageRow >= 0 && pageRow < rpp) state_.CursorRow = pageRow;
    }
    t_.setting(Setting::CommentRowCount) = count - 1;
    t_.Mode.FullRedraw = true;
}

} // namespace selvan
