/*
 * Checks the startup helpers one by one, without an application or window: parsing and consuming
 * the hand-off file, reading language and user directory from the settings, composing status pane
 * texts and keeping the recent file list. Settings and strings live in memory stores filled by
 * each test, and the stores are changed step by step, so the order of the lines within a test
 * matters. Only the hand-off file test writes to disk, in a directory of its own under the
 * system's temporary path.
 */
#include "diagram/app/Startup.h"
#include "diagram/app/StatusText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace dorvik;

TEST(HandOff, FirstLineMustBeExactlyOne)
{
    EXPECT_EQ(ParseHandOff("1\n/home/u/plant.vfx\n"), "/home/u/plant.vfx");
    EXPECT_EQ(ParseHandOff("1\r\n/home/u/plant.vfx\r\n"), "/home/u/plant.vfx");
    // The path needs no line end of its own, and a carriage return before the newline is dropped
    // from both lines.
    EXPECT_EQ(ParseHandOff("1\n/home/u/plant.vfx"), "/home/u/plant.vfx");
    EXPECT_EQ(ParseHandOff("1 \n/home/u/plant.vfx\n"), std::nullopt);
    EXPECT_EQ(ParseHandOff("0\n/home/u/plant.vfx\n"), std::nullopt);
    EXPECT_EQ(ParseHandOff("1\n"), std::nullopt);
    EXPECT_EQ(ParseHandOff("1"), std::nullopt);
    EXPECT_EQ(ParseHandOff(""), std::nullopt);
    // The explicit length carries the string past the embedded null. Without it the text would end
    // at "1\n/a" and parse as the path /a.
    EXPECT_EQ(ParseHandOff(std::string("1\n/a\0b.vfx\n", 12)), std::nullopt);
}

TEST(HandOff, FileIsDeletedWhetherOrNotItNamedADiagram)
{
    const auto dir = std::filesystem::temp_directory_path() / "dorvik-handoff-test";
    // Clears what an interrupted earlier run may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "curfile.ini";
    for (const auto& [text, named] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"1\n/tmp/a.vfx\n", "/tmp/a.vfx"}, {"1 \n/tmp/a.vfx\n", std::nullopt}, {"garbage", std::nullopt}}) {
        // Written anew on each pass, since the call below deletes it.
        std::ofstream(file, std::ios::binary) << text;
        EXPECT_EQ(ConsumeHandOffFile(dir), named);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(ConsumeHandOffFile(dir), std::nullopt); // no file: nothing happens
    std::filesystem::remove_all(dir);
}

TEST(StartupSettings, LanguageAndUserDirectory)
{
    platform::MemorySettingsStore s;
    EXPECT_EQ(LanguageLibraryFromSettings(s), "Hurvel.dll");
    s.setValue("LanguageName", "Hurvel_Simplified.dll");
    EXPECT_EQ(LanguageLibraryFromSettings(s), "Hurvel_Simplified.dll");
    ASSERT_TRUE(LanguageOfLibrary("Hurvel_Simplified.dll"));
    EXPECT_EQ(LanguageOfLibrary("Hurvel_Simplified.dll")->stringsFile, "strings-zh-CN.txt");
    EXPECT_EQ(LanguageOfLibrary("Hurvel_Traditional.dll")->stringsFile, "strings-zh-TW.txt");
    // Library names are matched with their case, so the lower-case spelling finds no language.
    EXPECT_FALSE(LanguageOfLibrary("hurvel.dll"));

    EXPECT_EQ(UserDirFromSettings(s, "/fallback"), "/fallback");
    s.setValue("Path", "/no/such/dir");
    // A stored path counts only if the directory exists; otherwise the fallback stays in force.
    EXPECT_EQ(UserDirFromSettings(s, "/fallback"), "/fallback");
    const auto tmp = std::filesystem::temp_directory_path();
    s.setValue("Path", tmp.string());
    EXPECT_EQ(UserDirFromSettings(s, "/fallback"), tmp);
}

TEST(StatusText, PanesTakeTheLabelOfTheirString)
{
    platform::StringTable t;
    t.set(62194, "Relay: ");
    t.set(59144, "State: Simulation");
    t.set(59145, "Model: a: b");
    t.set(59147, "no colon");
    // The label runs up to and including the last colon, with a space in front and the text
    // straight after: "Relay: " and "KDV" give " Relay:KDV". "Model: a: b" therefore keeps "
    // Model: a:".
    EXPECT_EQ(ComposeStatusText(1, "KDV", t), " Relay:KDV");
    EXPECT_EQ(ComposeStatusText(2, "Edit", t), " State:Edit");
    EXPECT_EQ(ComposeStatusText(3, "Offline", t), " Offline");
    EXPECT_EQ(ComposeStatusText(4, "X", t), " Model: a:X");
    // Pane 5 shows the bare text, with neither label nor leading space.
    EXPECT_EQ(ComposeStatusText(5, "3", t), "3");
    // Panes run from 1 to 5; a number on either side yields no text at all.
    EXPECT_EQ(ComposeStatusText(0, "x", t), std::nullopt);
    EXPECT_EQ(ComposeStatusText(6, "x", t), std::nullopt);
}

TEST(RecentFiles, MostRecentFirstWithoutRepeatsAndAtMostEight)
{
    platform::MemorySettingsStore profile;
    EXPECT_TRUE(ReadRecentFiles(profile).empty());
    // Adding /a again moves it ahead of /c and /b. The seven files from /d to /j then go in front,
    // giving ten entries, and the cut at eight drops /c and /b while /a stays last.
    for (const char* f : {"/a", "/b", "/c", "/a", "/d", "/e", "/f", "/g", "/h", "/i", "/j"}) AddRecentFile(profile, f);
    EXPECT_EQ(ReadRecentFiles(profile), (std::vector<std::string>{"/j", "/i", "/h", "/g", "/f", "/e", "/d", "/a"}));
    EXPECT_EQ(profile.value("Recent File List/File1"), "/j");
    EXPECT_EQ(profile.value("Recent File List/File8"), "/a");
}
