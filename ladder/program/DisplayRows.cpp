/*
 * Maps between display rows and ladder lines by counting the comment row flags from the top on
 * each call.
 */
#include "ladder/program/DisplayRows.h"

#include <algorithm>

namespace selvan {

int ClampedCommentRowCount(const ProgramTables& t)
{
    return std::clamp(t.CommentRowCount(), 0, MaxCommentRows);
}

int LastDisplayRow(const ProgramTables& t)
{
    return ClampedCommentRowCount(t) + LadderLineCount - 1;
}

int LadderLineOfRow(const ProgramTables& t, int row)
{
    if (row < 0 || row >= DisplayRowCount) return -1;
    const int limit = ClampedCommentRowCount(t);
    int count = 0;
    for (int i = 0; i <= row && count < limit; ++i)
        if (t.CommentRowFlags[static_cast<std::size_t>(i)] == 1) ++count;
    return row - count;
}

int RowOfLadderLine(const ProgramTables& t, int line)
{
    if (line < 0 || line >= LadderLineCount) return -1;
    const int last = LastDisplayRow(t);
    int seen = -1;
    for (int r = 0; r <= last; ++r) {
        // The short circuit matters: seen advances only on rows whose flag is 0.
        if (t.CommentRowFlags[static_cast<std::size_t>(r)] == 0 && ++seen == line) return r;
    }
    return -1;
}

bool IsCommentRow(const ProgramTables& t, int row)
{
    return row >= 0 && row < DisplayRowCount && t.CommentRowFlags[static_cast<std::size_t>(row)] == 1;
}

} // namespace selvan
