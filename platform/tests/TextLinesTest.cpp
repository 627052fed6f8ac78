#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (const auto line = platform::NextTextLine(text, pos)) out.emplace_back(*line);
    return out;
}

} // namespace

TEST(TextLines, LineEndsAreDroppedAndALineReadsTheSameWrittenAgain)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(lines("a\nb\r\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(lines("pump\r\r\n\n"), (V{"pump", ""}));
    // Written back with either line end, a line read from the lists reads the same again.
    for (const char* end : {"\n", "\r\n"}) {
        const std::string first = lines("plant\r\r\n").front();
        EXPECT_EQ(lines(first + end).front(), first);
    }
}
