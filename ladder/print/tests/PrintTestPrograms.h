#pragma once
// Small ladder programs for the tests of the printing.
#include "ladder/app/ProgramTables.h"

#include <memory>
#include <string_view>

namespace selvan::printtest {

// The tables at program start with an empty program (every grid byte a blank).
inline std::unique_ptr<ProgramTables> EmptyProgram(int model = 0)
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    ResetForNewProgram(*t, "");
    t->LadderGrid.fill(' ');
    t->setting(Setting::ModelCode) = model;
    return t;
}

// Writes the 12 bytes of program line `line`.
inline void SetLine(ProgramTables& t, int line, std::string_view bytes)
{
    for (int i = 0; i < LadderLineBytes && i < static_cast<int>(bytes.size()); ++i)
        t.LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, i))] = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
}

// Inserts a comment row at display row `row` (the rows below move down).
inline void AddCommentRow(ProgramTables& t, int row)
{
    for (int r = DisplayRowCount - 1; r > row; --r) t.CommentRowFlags[static_cast<std::size_t>(r)] = t.CommentRowFlags[static_cast<std::size_t>(r - 1)];
    t.CommentRowFlags[static_cast<std::size_t>(row)] = 1;
    ++t.setting(Setting::CommentRowCount);
}

} // namespace selvan::printtest
