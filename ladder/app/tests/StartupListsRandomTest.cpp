// Random contents of the files another program or an earlier run left: "curfile.ini"
// and the recent-file lists never crash the reader and give only entries that fit.
#include "ladder/app/RecentFiles.h"
#include "ladder/app/StartupFiles.h"
#include "ladder/program/tests/FileTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace selvan;
using namespace selvan::testing;

namespace {

// Gives 0 to maxLength characters. About one in four is an arbitrary byte; the others come from
// Common, whose line breaks, digits and extension letters make texts that get further into the
// readers than pure noise would.
std::string randomText(std::mt19937& random, std::size_t maxLength)
{
    static constexpr std::string_view Common = "1\n\r/ab.lqdLQD&\\ \t0";
    std::string text(random() % (maxLength + 1), ' ');
    for (char& c : text) c = random() % 4 == 0 ? static_cast<char>(random()) : Common[random() % Common.size()];
    return text;
}

} // namespace

TEST(StartupListsRandom, HandOffNamesOnlyProgramFiles)
{
    TempDir dir;
    // A fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(300);
    for (int round = 0; round < 2000; ++round) {
        std::string text = randomText(random, 400);
        // Odd rounds stay raw; even ones get a first line of 1, and multiples of four end in
        // ".lqd" as well: round 2 has only the prefix, round 4 has both.
        if (round % 2 == 0) text = "1\n" + text + (round % 4 == 0 ? ".lqd" : "");
        // ReadHandOffFile is given no working directory, so the process's own is used here;
        // relative names must come out equal below.
        const auto named = ParseHandOff(text, std::filesystem::current_path());
        if (!named) continue;
        EXPECT_TRUE(named->FullPath.ends_with(".lqd")) << text;
        EXPECT_FALSE(named->FileName.empty()) << text;
        EXPECT_EQ(named->FullPath.find('\n'), std::string::npos) << text;
        if (round % 50 == 0) {
            writeText(dir / std::string(HandOffFile), text);
            const auto read = ReadHandOffFile(dir.path());
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->FullPath, named->FullPath);
        }
    }
}

TEST(StartupListsRandom, RecentListsHoldOnlyEntriesTheyCanWriteBack)
{
    TempDir dir;
    std::mt19937 random(301);
    for (int round = 0; round < 60; ++round) {
        writeText(dir / std::string(RecentNamesFile), randomText(random, 1200));
        // Drawn separately from the names, so the two files can differ in their number of lines.
        writeText(dir / std::string(RecentDirsFile), randomText(random, 1200));
        RecentFiles recent;
        if (round % 2) ReadRecentListsAtStart(dir.path(), recent);
        else ReadRecentLists(dir.path(), recent);
        const int used = recent.count();
        for (int i = 0; i < RecentFileCount; ++i) {
            const auto& name = recent.RecentNames[static_cast<std::size_t>(i)];
            EXPECT_EQ(name.empty(), i >= used) << "entry " << i;   // used entries first
            EXPECT_LE(name.size(), RecentNameMaxLength);
            EXPECT_LE(recent.RecentDirs[static_cast<std::size_t>(i)].size(), RecentDirMaxLength);
            EXPECT_EQ(name.find('\n'), std::string::npos);
        }
        // Both values of the second argument must give one item for each used entry.
        EXPECT_EQ(BuildRecentMenuItems(recent, round % 2).size(), static_cast<std::size_t>(used));
        // Written back and read again, the lists keep their entries.
        ASSERT_TRUE(WriteRecentLists(dir.path(), recent));
        // A fresh object, so its count comes from the files just written.
        RecentFiles again;
        ReadRecentLists(dir.path(), again);
        EXPECT_EQ(again.count(), used);
        // A new entry goes in front whatever the lists held.
        ASSERT_TRUE(PutRecentFirst(recent, "new", "/work/dir"));
        EXPECT_EQ(recent.RecentNames[0], "new");
    }
}
