/*
 * Checks how a StringTable reads its text form and answers lookups, with most inputs written in
 * the test and one read from the shipped English file. Each test fills its own table, so they
 * share no state and run in any order.
 */
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using platform::StringTable;

TEST(StringTable, ParsesLinesEscapesAndSkipsJunk)
{
    StringTable t;
    // Three of the eight lines survive: 1002, 1003 and 1015. The byte order mark must not hide the
    // '#' behind it, and "12x" must be dropped whole rather than read as 12. The doubled
    // backslashes put a backslash and a letter into the text, which loading turns into a real line
    // break or tab.
    t.loadText("\xEF\xBB\xBF# comment\r\n"
               "1002\tFirst line\\nsecond line\r\n"
               "\n"
               "1003\tTab\\there\n"
               "notanumber\tignored\n"
               "12x\tignored too\n"
               "1004 no tab\n"
               "1015\tÜmlaut é\n");
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t.text(1002), "First line\nsecond line");
    EXPECT_EQ(t.text(1003), "Tab\there");
    EXPECT_EQ(t.text(1015), "Ümlaut é");
}

TEST(StringTable, MissingNumberShowsPlaceholder)
{
    StringTable t;
    EXPECT_EQ(t.text(1015), "[1015]");
    EXPECT_FALSE(t.contains(1015));
}

TEST(StringTable, MissingFileKeepsTableAndReportsError)
{
    StringTable t;
    t.set(1, "kept");
    std::string error;
    EXPECT_FALSE(t.loadFile("/nonexistent/strings-xx.txt", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.text(1), "kept");
}

TEST(StringTable, ShippedEnglishTableLoads)
{
    // The build copies the shipped texts beside the executables.
    const char* data = std::getenv("LRT_SOURCE_DIR");
    // The environment variable wins over the path compiled in.
    const std::filesystem::path file = std::filesystem::path(data ? data : LRT_SOURCE_DIR_DEFAULT)
                                       / "resources/selvan/strings-en.txt";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StringTable t;
    std::vector<int> repeated;
    // The front() in the failure message below is evaluated only when the list is not empty.
    t.loadText(text, &repeated);
    EXPECT_TRUE(t.contains(1015));
    // Texts are added by many hands: one number, one text.
    EXPECT_TRUE(repeated.empty()) << "number given twice: " << repeated.front();
}

TEST(StringTable, ReportsNumbersGivenTwice)
{
    StringTable t;
    std::vector<int> repeated;
    // The later text replaces the earlier one, and 1 is reported once although it stands on two
    // lines.
    t.loadText("1\tone\n2\ttwo\n1\tagain\n", &repeated);
    EXPECT_EQ(repeated, std::vector<int>{1});
    EXPECT_EQ(t.text(1), "again");
}
