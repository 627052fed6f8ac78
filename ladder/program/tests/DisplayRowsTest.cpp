#include "ladder/program/DisplayRows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace selvan;

namespace {
// The rows must be distinct: a repeated row would set one flag but count twice.
std::unique_ptr<ProgramTables> withComments(std::initializer_list<int> rows)
{
    auto t = std::make_unique<ProgramTables>();
    for (int r : rows) t->CommentRowFlags[static_cast<std::size_t>(r)] = 1;
    t->setting(Setting::CommentRowCount) = static_cast<int>(rows.size());
    return t;
}
} // namespace

TEST(DisplayRows, NoCommentRowsMapsEveryRowToItself)
{
    auto t = withComments({});
    for (int r : {0, 1, 100, 199}) EXPECT_EQ(LadderLineOfRow(*t, r), r);
    EXPECT_EQ(LastDisplayRow(*t), 199);
    EXPECT_EQ(RowOfLadderLine(*t, 199), 199);
}

TEST(DisplayRows, ThreeCommentRows)
{
    auto t = withComments({0, 4, 5});
    struct Case { int row, line; bool comment; };
    const Case cases[] = {
        {0, -1, true}, {1, 0, false}, {3, 2, false}, {4, 2, true}, {5, 2, true},
        {6, 3, false}, {202, 199, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LadderLineOfRow(*t, c.row), c.line) << c.row;
        EXPECT_EQ(IsCommentRow(*t, c.row), c.comment) << c.row;
    }
    EXPECT_EQ(LastDisplayRow(*t), 202);
    EXPECT_EQ(RowOfLadderLine(*t, 0), 1);
    EXPECT_EQ(RowOfLadderLine(*t, 3), 6);
}

TEST(DisplayRows, SixHundredCommentRowsEndAtRow799)
{
    auto t = std::make_unique<ProgramTables>();
    // Every line is followed by three comment rows.
    int count = 0;
    for (int line = 0, r = 0; line < 200; ++line) {
        ++r; // the ladder line
        for (int k = 0; k < 3; ++k) t->CommentRowFlags[static_cast<std::size_t>(r++)] = 1, ++count;
    }
    t->setting(Setting::CommentRowCount) = count;
    ASSERT_EQ(count, 600);
    EXPECT_EQ(LastDisplayRow(*t), 799);
    EXPECT_EQ(LadderLineOfRow(*t, 796), 199);
    EXPECT_EQ(LadderLineOfRow(*t, 799), 199);
    EXPECT_EQ(RowOfLadderLine(*t, 199), 796);
    EXPECT_EQ(LadderLineOfRow(*t, 800), -1);
    EXPECT_EQ(LadderLineOfRow(*t, -1), -1);
}

TEST(DisplayRows, DamagedCountNeverIndexesPastTheTable)
{
    auto t = withComments({});
    // 199 + 999 would be row 1198; the result is held at 799, and a negative count acts like 0.
    t->setting(Setting::CommentRowCount) = 999;
    EXPECT_EQ(LastDisplayRow(*t), 799);
    t->setting(Setting::CommentRowCount) = -5;
    EXPECT_EQ(LastDisplayRow(*t), 199);
}
