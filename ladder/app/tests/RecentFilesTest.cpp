/*
 * Checks the list of recently opened programs: eight slots, each a name and a directory held at
 * the same index of two arrays, with an empty name for a free slot. PutRecentFirst changes the
 * list in memory, WriteRecentLists and ReadRecentLists carry it to and from two text files matched
 * line by line, and BuildRecentMenuItems turns it into menu items. The tests that touch files work
 * in a TempDir of their own.
 */
#include "ladder/app/RecentFiles.h"
#include "ladder/program/tests/FileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace selvan;
using namespace selvan::testing;

namespace {

// Fills the slots from the first on, in the order given. The index is not checked, so pass eight
// pairs at most.
RecentFiles listOf(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    RecentFiles r;
    std::size_t k = 0;
    for (const auto& [name, dir] : entries) {
        r.RecentNames[k] = name;
        r.RecentDirs[k] = dir;
        ++k;
    }
    return r;
}

// Gives the free slots too, so a comparison also covers the empty tail of the list.
std::vector<std::string> names(const RecentFiles& r) { return {r.RecentNames.begin(), r.RecentNames.end()}; }
std::vector<std::string> dirs(const RecentFiles& r) { return {r.RecentDirs.begin(), r.RecentDirs.end()}; }

} // namespace

TEST(RecentFiles, MoveToFrontAndDropOldest)
{
    const RecentFiles eight =
        listOf({{"a", "/d"}, {"b", "/d"}, {"c", "/d"}, {"d", "/d"}, {"e", "/d"}, {"f", "/d"}, {"g", "/d"}, {"h", "/d"}});
    struct Case {
        const char* name;
        const char* file;
        const char* dir;
        std::vector<std::string> names;
    };
    // An entry is known by name and directory together, in exact letter case. Moving "d" up shifts
    // only a, b and c down by one, while e to h stay. "c" in /other matches nothing, so all eight
    // shift and "h" falls off the end.
    const Case cases[] = {
        {"the eighth moves to the front", "h", "/d", {"h", "a", "b", "c", "d", "e", "f", "g"}},
        {"the first stays in order", "a", "/d", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"a middle one moves up", "d", "/d", {"d", "a", "b", "c", "e", "f", "g", "h"}},
        {"a ninth file drops the oldest", "i", "/d", {"i", "a", "b", "c", "d", "e", "f", "g"}},
        {"same name in another directory is its own entry", "c", "/other", {"c", "a", "b", "c", "d", "e", "f", "g"}},
        {"names compare in letter case", "A", "/d", {"A", "a", "b", "c", "d", "e", "f", "g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecentFiles r = eight;
        ASSERT_TRUE(PutRecentFirst(r, c.file, c.dir));
        EXPECT_EQ(names(r), c.names);
        EXPECT_EQ(r.RecentDirs[0], c.dir);
    }

    // In a list that is not full, each directory has to move along with its name, and the free
    // slots stay at the end.
    RecentFiles some = listOf({{"a", "/x"}, {"b", "/y"}});
    ASSERT_TRUE(PutRecentFirst(some, "b", "/y"));
    EXPECT_EQ(names(some), (std::vector<std::string>{"b", "a", "", "", "", "", "", ""}));
    EXPECT_EQ(dirs(some), (std::vector<std::string>{"/y", "/x", "", "", "", "", "", ""}));
}

TEST(RecentFiles, EntriesTheListCannotHoldAreNotAdded)
{
    const RecentFiles before = listOf({{"a", "/d"}});
    // One character too many in the name (80) or in the directory (300 with the slash), line
    // breaks, which would split an entry over two lines of the list files, and the empty name,
    // which means a free slot.
    const std::pair<std::string, std::string> refused[] = {
        {std::string(80, 'n'), "/d"},
        {"n", "/" + std::string(299, 'd')},
        {"line\nbreak", "/d"},
        {"n", "/line\rbreak"},
        {"", "/d"},
    };
    for (const auto& [name, dir] : refused) {
        RecentFiles r = before;
        EXPECT_FALSE(PutRecentFirst(r, name, dir));
        EXPECT_EQ(names(r), names(before));
        EXPECT_EQ(dirs(r), dirs(before));
    }
    // The longest that still fit: 79 characters of name and 299 of directory.
    RecentFiles r = before;
    EXPECT_TRUE(PutRecentFirst(r, std::string(79, 'n'), std::string(299, 'd')));
}

TEST(RecentFiles, ListFilesHoldEightLinesEach)
{
    TempDir dir;
    // Two entries still give eight lines per file: two with text and six empty. Line n of one file
    // belongs to line n of the other.
    const RecentFiles r = listOf({{"plant", "/work"}, {"press", "/home/me/programs"}});
    ASSERT_TRUE(WriteRecentLists(dir.path(), r));
    EXPECT_EQ(readText(dir / "lastfile.cpu"), "plant\npress\n\n\n\n\n\n\n");
    EXPECT_EQ(readText(dir / "lastfile.dir"), "/work\n/home/me/programs\n\n\n\n\n\n\n");

    RecentFiles back;
    ReadRecentLists(dir.path(), back);
    EXPECT_EQ(names(back), names(r));
    EXPECT_EQ(dirs(back), dirs(r));
}

// Every program opened rewrites the lists; a list file that already holds its text is
// left alone (no new file, no flush to disk), one that does not is replaced.
TEST(RecentFiles, ListFilesAreRewrittenOnlyWhenTheirTextChanges)
{
    TempDir dir;
    // The inode tells a file left alone from one replaced by a new file, even where the text is
    // the same. 0 stands for a file that is not there.
    const auto inode = [&](const char* name) {
        struct stat st {};
        return ::stat((dir / name).c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    RecentFiles r = listOf({{"plant", "/work"}, {"press", "/home/me/programs"}});
    ASSERT_TRUE(WriteRecentLists(dir.path(), r));
    const ino_t names = inode("lastfile.cpu"), dirs = inode("lastfile.dir");
    ASSERT_NE(names, ino_t{0});

    ASSERT_TRUE(WriteRecentLists(dir.path(), r));
    EXPECT_EQ(inode("lastfile.cpu"), names);
    EXPECT_EQ(inode("lastfile.dir"), dirs);

    r.RecentDirs[1] = "/home/me/other";   // the names stay, a folder changes
    ASSERT_TRUE(WriteRecentLists(dir.path(), r));
    EXPECT_EQ(inode("lastfile.cpu"), names);
    EXPECT_NE(inode("lastfile.dir"), dirs);
    EXPECT_EQ(readText(dir / "lastfile.dir"), "/work\n/home/me/other\n\n\n\n\n\n\n");

    // A file whose text differs (here cut short) is replaced by the whole list.
    writeText(dir / "lastfile.cpu", "plant\n");
    ASSERT_TRUE(WriteRecentLists(dir.path(), r));
    EXPECT_EQ(readText(dir / "lastfile.cpu"), "plant\npress\n\n\n\n\n\n\n");
}

TEST(RecentFiles, ReadingToleratesOtherLineFormsAndCutsLongLines)
{
    TempDir dir;
    // The names have CRLF ends, an empty second line, an overlong fourth and no line end after the
    // fifth. "/2" goes with its missing name, so "three" and "/3" move up to the second slot, and
    // "/6" to "/9" have no name to belong to. The long lines are cut to 79 and 299 characters.
    writeText(dir / "lastfile.cpu", "one\r\n\r\nthree\n" + std::string(100, 'n') + "\nfive");
    writeText(dir / "lastfile.dir", "/1\r\n/2\r\n/3\n" + std::string(400, 'd') + "\n/5\n/6\n/7\n/8\n/9\n");
    RecentFiles r;
    ReadRecentLists(dir.path(), r);
    // An entry without a name is dropped and the others close up.
    EXPECT_EQ(names(r), (std::vector<std::string>{"one", "three", std::string(79, 'n'), "five", "", "", "", ""}));
    EXPECT_EQ(dirs(r), (std::vector<std::string>{"/1", "/3", std::string(299, 'd'), "/5", "", "", "", ""}));
}

TEST(RecentFiles, StartCreatesMissingListFiles)
{
    TempDir dir;
    // Only the directories exist, without names. Both files end up as eight empty lines, so
    // "/kept" is lost, and the entry already in the list is cleared too.
    writeText(dir / "lastfile.dir", "/kept\n");
    RecentFiles r = listOf({{"stale", "/x"}});
    ReadRecentListsAtStart(dir.path(), r);
    EXPECT_EQ(r.count(), 0);
    EXPECT_EQ(readText(dir / "lastfile.cpu"), std::string(8, '\n'));
    EXPECT_EQ(readText(dir / "lastfile.dir"), std::string(8, '\n'));
    // With no items to show, the last item's id falls back to that of Exit.
    EXPECT_TRUE(BuildRecentMenuItems(r, true).empty());
    EXPECT_EQ(r.LastRecentItemId, ExitItemId);

    writeText(dir / "lastfile.cpu", "a\nb\nc\n");
    writeText(dir / "lastfile.dir", "/x\n/y\n/z\n");
    ReadRecentListsAtStart(dir.path(), r);
    EXPECT_EQ(r.count(), 3);
}

TEST(RecentFiles, MenuItems)
{
    RecentFiles r = listOf({{"plant", "/work"}, {"press", "/a&b"}, {"pump", "/srv"}});
    // Ids count up from 890 by position, so the third item has 892, which is also stored in the
    // list as the last one. The "&" of "/a&b" is doubled because a single one in a menu text marks
    // the shortcut letter.
    const std::vector<RecentMenuItem> start = BuildRecentMenuItems(r, true);
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[0].id, 890);
    EXPECT_EQ(start[0].text, "&1. /work/plant.lqd");
    EXPECT_EQ(start[1].text, "&2. /a&&b/press.lqd");
    EXPECT_EQ(start[2].id, 892);
    EXPECT_EQ(r.LastRecentItemId, 892);

    // With false, the texts lack the full stop after the number: "&3 " instead of "&3. ".
    const std::vector<RecentMenuItem> later = BuildRecentMenuItems(r, false);
    EXPECT_EQ(later[2].text, "&3 /srv/pump.lqd");
}
