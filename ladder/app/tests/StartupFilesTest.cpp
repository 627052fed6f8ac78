/*
 * Checks how a program path is split and joined, how the text of the hand-off file "curfile.ini"
 * becomes such a path, and how the install directory is chosen from the settings. The hand-off is
 * tested in two stages: ParseHandOff gets its text and a working directory directly, then
 * ReadHandOffFile goes through a real file in a temporary directory. A refused hand-off comes back
 * as an empty optional, so the tests ask has_value before they look at a path.
 */
#include "ladder/app/FilePaths.h"
#include "ladder/app/StartupFiles.h"
#include "ladder/program/tests/FileTestSupport.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::testing;

TEST(FilePaths, SplitPathFindsTheLastOccurrence)
{
    // The result is the index where the name starts: "/work/" is 6 characters long, so 6.
    EXPECT_EQ(SplitPath("/work/plant.lqd", "plant.lqd"), 6u);
    // The directory has the file's name too; the search must give 11, past "/plant.lqd/", and not
    // 1.
    EXPECT_EQ(SplitPath("/plant.lqd/plant.lqd", "plant.lqd"), 11u);
    EXPECT_EQ(SplitPath("/work/plant.lqd", "press.lqd"), std::string::npos);
    // An empty name counts as not found, unlike std::string::rfind, which would give the path's
    // length.
    EXPECT_EQ(SplitPath("/work/plant.lqd", ""), std::string::npos);
}

TEST(FilePaths, SplitProgramPath)
{
    struct Case { const char* path; const char* dir; const char* file; const char* base; };
    const Case cases[] = {
        {"/work/plant.lqd", "/work", "plant.lqd", "plant"},
        {"/plant.lqd/plant.lqd", "/plant.lqd", "plant.lqd", "plant"},
        {"/plant.lqd", "", "plant.lqd", "plant"},
        {"/work/PLANT.LQD", "/work", "PLANT.LQD", "PLANT"},
        {"/work/plant.Lqd", "/work", "plant.Lqd", "plant"},
        // Only ".lqd" is an extension to strip; other names stay whole.
        {"/work/plant.txt", "/work", "plant.txt", "plant.txt"},
        {"/work/abc", "/work", "abc", "abc"},
        {"/work/.lqd", "/work", ".lqd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ProgramPath p = SplitProgramPath(c.path);
        EXPECT_EQ(p.FullPath, c.path);
        EXPECT_EQ(p.Directory, c.dir);
        EXPECT_EQ(p.FileName, c.file);
        EXPECT_EQ(p.BaseName, c.base);
        // Joining gives back the path even for "/plant.lqd", whose directory is empty, so the
        // slash has to be put in there too.
        EXPECT_EQ(JoinPath(p.Directory, p.FileName), c.path);
    }
}

TEST(HandOff, Lines)
{
    struct Case { const char* name; const char* text; const char* path; };
    const Case cases[] = {
        {"line 1 is 1", "1\n/work/plant.lqd\n", "/work/plant.lqd"},
        {"line 1 of 10 counts its first character", "10\n/work/plant.lqd\n", "/work/plant.lqd"},
        {"line 1 of 0 opens nothing", "0\n/work/plant.lqd\n", nullptr},
        {"no final line break", "1\n/work/plant.lqd", "/work/plant.lqd"},
        {"carriage returns", "1\r\n/work/plant.lqd\r\n", "/work/plant.lqd"},
        {"extension in capitals opens nothing", "1\n/work/plant.LQD\n", nullptr},
        {"other extension", "1\n/work/plant.txt\n", nullptr},
        {"empty file", "", nullptr},
        {"no line 2", "1\n", nullptr},
        {"line 2 too short", "1\nlqd\n", nullptr},
        {"a name that is only the extension", "1\n/work/.lqd\n", nullptr},
        {"only the extension, relative", "1\n.lqd\n", nullptr},
        {"path of 300 characters", nullptr, nullptr},
        {"directory named like the file", "1\n/plant.lqd/plant.lqd\n", "/plant.lqd/plant.lqd"},
        {"a relative path is taken from the working directory", "1\nsub/plant.lqd\n", "/cwd/sub/plant.lqd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null text selects the overlong case: 1 slash, 295 letters and 4 characters of
        // extension make 300, one more than the longest path taken.
        const std::string text = c.text ? c.text : "1\n/" + std::string(295, 'a') + ".lqd\n";
        const auto p = ParseHandOff(text, "/cwd");
        if (!c.path) {
            EXPECT_FALSE(p.has_value());
            // A refused text leaves no path to compare, and p must not be dereferenced.
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->FullPath, c.path);
    }
    const std::string longest = "/" + std::string(294, 'a') + ".lqd"; // 299 characters
    EXPECT_TRUE(ParseHandOff("1\n" + longest + "\n", "/cwd").has_value());

    const auto plant = ParseHandOff("1\n/work/plant.lqd\n", "/cwd");
    ASSERT_TRUE(plant.has_value());
    EXPECT_EQ(plant->Directory, "/work");
    EXPECT_EQ(plant->FileName, "plant.lqd");
    EXPECT_EQ(plant->BaseName, "plant");
}

TEST(HandOff, FileIsReadAndLeftInPlace)
{
    TempDir dir;
    // Before the file is written, reading gives an empty result.
    EXPECT_FALSE(ReadHandOffFile(dir.path()).has_value());
    writeText(dir / "curfile.ini", "1\n/work/plant.lqd\n");
    const auto p = ReadHandOffFile(dir.path());
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->FullPath, "/work/plant.lqd");
    EXPECT_TRUE(std::filesystem::exists(dir / "curfile.ini"));
}

TEST(InstallDir, PathSettingWhenItIsADirectory)
{
    TempDir dir;
    platform::MemorySettingsStore settings;
    EXPECT_EQ(InstallDirFromSettings(settings, "/fallback"), "/fallback");
    settings.setValue("Path", dir.path().string());
    EXPECT_EQ(InstallDirFromSettings(settings, "/fallback"), dir.path().string());
    // A directory that does not exist and, below, an empty value give the fallback just as an
    // unset value does.
    settings.setValue("Path", (dir / "missing").string());
    EXPECT_EQ(InstallDirFromSettings(settings, "/fallback"), "/fallback");
    settings.setValue("Path", "");
    EXPECT_EQ(InstallDirFromSettings(settings, "/fallback"), "/fallback");
}
