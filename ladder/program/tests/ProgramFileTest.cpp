/*
 * Pins down the byte layout of the ".lqd" program file and the way it is saved, loaded and
 * refused. EncodeProgramFile() turns tables into an image and DecodeProgramFile() reads one back;
 * SaveProgramFile() and LoadProgramFile() do the same through the disk. An image has 7454 fixed
 * bytes followed by 3351 strings, each a length byte and its characters. Many tests compare
 * encoded images, so a change in a field that is not stored needs its own check. The file-system
 * tests work in a TempDir and give up root rights where permission bits matter.
 */
#include "ladder/program/ProgramFile.h"
#include "ladder/program/tests/FileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

using namespace selvan;
using namespace selvan::testing;

namespace {

// Tables with contents from FillEveryTable(), so that a field lost or moved on its way through the
// file shows up as a difference.
std::unique_ptr<ProgramTables> fullProgram()
{
    auto t = EmptyProgram();
    FillEveryTable(*t);
    return t;
}

// Compares what the file stores and leaves out the rest: device options from index 2 on and the
// spare bytes behind the cells of a text screen are not saved, so they may differ after a round
// trip.
void expectSavedTablesEqual(const ProgramTables& a, const ProgramTables& b)
{
    EXPECT_EQ(a.ModelCode(), b.ModelCode());
    EXPECT_EQ(a.Mode.ProgramPasswordSet, b.Mode.ProgramPasswordSet);
    EXPECT_EQ(a.ProgramPassword, b.ProgramPassword);
    EXPECT_EQ(a.DeviceLanguage, b.DeviceLanguage);
    EXPECT_EQ(a.CommentRowCount(), b.CommentRowCount());
    EXPECT_EQ(a.DeviceOptions[0], b.DeviceOptions[0]);
    EXPECT_EQ(a.DeviceOptions[1], b.DeviceOptions[1]);
    EXPECT_TRUE(a.LadderGrid == b.LadderGrid);
    EXPECT_TRUE(a.LinkPlane == b.LinkPlane);
    EXPECT_TRUE(a.CommentRowFlags == b.CommentRowFlags);
    EXPECT_TRUE(a.BlockParamTable == b.BlockParamTable);
    EXPECT_TRUE(a.PwmParams == b.PwmParams);
    for (int s = 1; s <= TextScreenCount; ++s)
        EXPECT_TRUE(std::equal(a.textScreen(s).begin(), a.textScreen(s).begin() + TextScreenCells, b.textScreen(s).begin()))
            << "screen " << s;
    EXPECT_TRUE(a.SymbolTable == b.SymbolTable);
    EXPECT_TRUE(a.CommentTexts == b.CommentTexts);
    EXPECT_TRUE(a.PrintTitleFields == b.PrintTitleFields);
}

// A fresh program and the image of it with a change made at one offset.
std::vector<std::uint8_t> imageWith(const ProgramTables& t, std::size_t offset, std::vector<std::uint8_t> bytes)
{
    std::vector<std::uint8_t> image = EncodeProgramFile(t);
    // Overwrites in place, so the image keeps its length; the offset plus the new bytes must stay
    // inside it.
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    return image;
}

} // namespace

TEST(ProgramFile, EveryFieldAtItsOffset)
{
    auto t = EmptyProgram();
    t->setting(Setting::ModelCode) = 52;
    t->Mode.ProgramPasswordSet = true;
    // Stored as four digits with leading zeros and bit 7 set, so 307 becomes '0', '3', '0', '7',
    // each OR 0x80.
    t->ProgramPassword = 307;
    t->DeviceLanguage = 5;
    t->DeviceOptions[0] = 2;
    t->DeviceOptions[1] = 0x1FF; // only the low byte is stored
    t->DeviceOptions[2] = 9;     // not stored
    // Grid and link bytes alternate from offset 26: cell n has its grid byte at 26 + 2n and its
    // link byte right behind it, which puts cell 2400 at 4826.
    t->LadderGrid[0] = 'I';
    t->LinkPlane[0] = 1;
    t->LadderGrid[2400] = 'Z';
    t->LinkPlane[2400] = 7;
    t->CommentRowFlags[0] = 1;
    t->CommentRowFlags[3] = 1;
    // Has to match the two flags set above, because the reader refuses a count that disagrees with
    // the flagged rows.
    t->setting(Setting::CommentRowCount) = 2;
    // Records of 10 bytes are stored number by number, with the kinds in the order T, C, G, R, H,
    // L, A, so one number takes 70 bytes. A15 begins at 5628 + 14 * 70 + 6 * 10 = 6668, and its
    // byte 9 is at 6677.
    t->block(BlockKind::T, 1)[1] = 0x42;
    t->block(BlockKind::C, 1)[1] = 0x43;
    t->block(BlockKind::G, 1)[1] = 0x44;
    t->block(BlockKind::R, 1)[1] = 0x45;
    t->block(BlockKind::H, 1)[1] = 0x46;
    t->block(BlockKind::L, 1)[1] = 0x47;
    t->block(BlockKind::A, 1)[1] = 0x48;
    t->block(BlockKind::T, 2)[1] = 0x49;
    t->block(BlockKind::A, 15)[9] = 0x4A;
    t->PwmParams[55] = 0x4B;
    // A screen takes 48 bytes in the file, starting at 6734. Cell 47 of screen 15 is at 6734 + 14
    // * 48 + 47 = 7453, the last byte before the strings.
    t->textScreen(1)[0] = 'a';
    t->textScreen(1)[48] = 'X'; // a spare byte: not stored
    t->textScreen(15)[47] = 'z';
    // The file stores the names in the order I, X, Q, Y, M, T, C, R, G, H, P, L, which differs
    // from the order of the table in memory. X1 comes after the 2 bytes of I1 and 11 empty names:
    // 7454 + 2 + 11 = 7467.
    t->symbol(SymbolKind::I, 1) = "a";
    t->symbol(SymbolKind::X, 1) = "b";
    t->symbol(SymbolKind::Q, 8) = "c";
    t->symbol(SymbolKind::Y, 1) = "d";
    t->symbol(SymbolKind::M, 1) = "e";
    t->symbol(SymbolKind::T, 1) = "f";
    t->symbol(SymbolKind::C, 1) = "g";
    t->symbol(SymbolKind::R, 1) = "h";
    t->symbol(SymbolKind::G, 1) = "i";
    t->symbol(SymbolKind::H, 1) = "j";
    t->symbol(SymbolKind::P, 1) = "k";
    t->symbol(SymbolKind::L, 8) = "l";
    t->CommentTexts[0][0] = "m";
    t->CommentTexts[799][3] = "n";
    t->setPrintTitle(0, "o");
    t->setPrintTitle(7, "p");

    const std::vector<std::uint8_t> image = EncodeProgramFile(*t);
    struct Field { const char* name; std::size_t offset; std::vector<std::uint8_t> bytes; };
    const Field fields[] = {
        {"header", 0, {'L', 'V', 'X', '1', '7', ' ', 'V', 'e', 'r', ':', '3', '.', '0', '0'}},
        {"model + 128", 14, {0x80 + 52}},
        {"password flag", 15, {1}},
        {"password digits OR 128", 16, {0x80 | '0', 0x80 | '3', 0x80 | '0', 0x80 | '7'}},
        {"device language", 20, {5}},
        {"comment-row count", 21, {'0', '0', '2'}},
        {"device options 1 and 2", 24, {2, 0xFF, 'I', 1}},
        {"grid and link byte 2400", 4826, {'Z', 7}},
        {"comment-row flags", 4828, {1, 0, 0, 1, 0}},
        {"T1", 5628, {0x81, 0x42}},
        {"C1", 5638, {0x81, 0x43}},
        {"G1", 5648, {0x81, 0x44}},
        {"R1", 5658, {0x81, 0x45}},
        {"H1", 5668, {0x81, 0x46}},
        {"L1", 5678, {0x81, 0x47}},
        {"A1", 5688, {0x81, 0x48}},
        {"T2", 5698, {0x82, 0x49}},
        {"A15 byte 9, PwmParams byte 0", 6677, {0x4A, 0x81}},
        {"PwmParams byte 55, screen 1 cell 0", 6733, {0x4B, 'a'}},
        {"screen 1 cell 47, screen 2 cell 0", 6781, {' ', ' '}},
        {"screen 15 cell 47", 7453, {'z'}},
        {"I1", 7454, {1, 'a', 0}},
        {"X1", 7467, {1, 'b', 0}},
        {"Q8, Y1", 7487, {1, 'c', 1, 'd'}},
        {"M1", 7502, {1, 'e'}},
        {"T1", 7518, {1, 'f'}},
        {"C1", 7534, {1, 'g'}},
        {"R1", 7550, {1, 'h'}},
        {"G1", 7566, {1, 'i'}},
        {"H1", 7582, {1, 'j'}},
        {"P1", 7598, {1, 'k', 0}},
        {"L8, comment row 0 line 1", 7607, {1, 'l', 1, 'm', 0}},
        {"comment row 799 line 4, title 1", 10809, {1, 'n', 1, 'o', 0}},
        {"title 8", 10819, {1, 'p'}},
    };
    // The sixteen one-letter strings add one byte each to the size of an empty program.
    ASSERT_EQ(image.size(), 10805u + 16u);
    for (const Field& f : fields) {
        const std::vector<std::uint8_t> got(image.begin() + static_cast<std::ptrdiff_t>(f.offset),
                                            image.begin() + static_cast<std::ptrdiff_t>(f.offset + f.bytes.size()));
        EXPECT_EQ(got, f.bytes) << f.name << " at " << f.offset;
    }
}

// An empty string still takes its length byte, so the size is 7454 + 3351 = 10805. Model 0 and
// password 0 are not zero bytes in the file, because bit 7 is set on the model and on the password
// digits.
TEST(ProgramFile, EmptyProgramIs10805BytesWithEmptyStrings)
{
    auto t = EmptyProgram();
    const std::vector<std::uint8_t> image = EncodeProgramFile(*t);
    ASSERT_EQ(image.size(), 10805u);
    EXPECT_EQ(ProgramFileStringCount, 3351);
    EXPECT_TRUE(std::all_of(image.begin() + 7454, image.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(image[ProgramFileOffset::ModelCode], 0x80);
    EXPECT_EQ(image[ProgramFileOffset::Password], 0x80 | '0');
}

TEST(ProgramFile, WriteThenReadGivesTheSameTables)
{
    TempDir dir;
    auto written = fullProgram();
    ASSERT_TRUE(SaveProgramFile(dir / "full.lqd", *written));
    EXPECT_EQ(readBytes(dir / "full.lqd"), EncodeProgramFile(*written));

    auto read = EmptyProgram();
    const ProgramFileResult r = LoadProgramFile(dir / "full.lqd", *read);
    ASSERT_TRUE(r) << r.detail;
    // The flag is not part of the image, so comparing images would not show whether the load had
    // set it.
    EXPECT_TRUE(read->Mode.LoadedFromFile);
    expectSavedTablesEqual(*written, *read);
    EXPECT_EQ(EncodeProgramFile(*read), EncodeProgramFile(*written));
}

TEST(ProgramFile, ReadConversions)
{
    auto t = EmptyProgram();
    std::vector<std::uint8_t> image = EncodeProgramFile(*t);
    image[ProgramFileOffset::ModelCode] = 0x88;
    image[ProgramFileOffset::PasswordSet] = 7;                                // any non-zero byte is "set"
    const std::uint8_t digits[4] = {0x80 | '1', '2', 0x80 | '3', 0x80 | '4'}; // bit 7 cleared on each
    std::copy(std::begin(digits), std::end(digits), image.begin() + ProgramFileOffset::Password);
    // G is the third record within a number, two records past the start: 5628 + 20 = 5648. G2 lies
    // one round of seven records, 70 bytes, further on.
    const std::size_t g1 = ProgramFileOffset::BlockRecords + 2 * BlockRecordBytes;
    // In bytes 6 and 7 of a G record, 'T' and 'C' are kept, while 'X' and 0 are read as 'A'.
    image[g1 + 6] = 'X';
    image[g1 + 7] = 'T';
    const std::size_t g2 = g1 + 70;
    image[g2 + 6] = 'C';
    image[g2 + 7] = 0;
    // A zero cell is read as a blank; 0xF0 comes through unchanged.
    image[ProgramFileOffset::TextScreens + 5] = 0;
    image[ProgramFileOffset::TextScreens + 6] = 0xF0;
    image[ProgramFileOffset::DeviceLanguage] = 7;                            // no such language: English

    auto read = EmptyProgram();
    // Differs from the expected 0, so a reader that left the field alone for an unknown language
    // would be noticed.
    read->DeviceLanguage = 3;
    ASSERT_TRUE(DecodeProgramFile(image, *read));
    EXPECT_EQ(read->ModelCode(), 8);
    EXPECT_TRUE(read->Mode.ProgramPasswordSet);
    EXPECT_EQ(read->ProgramPassword, 1234);
    EXPECT_EQ(read->block(BlockKind::G, 1)[6], 'A');
    EXPECT_EQ(read->block(BlockKind::G, 1)[7], 'T');
    EXPECT_EQ(read->block(BlockKind::G, 2)[6], 'C');
    EXPECT_EQ(read->block(BlockKind::G, 2)[7], 'A');
    EXPECT_EQ(read->textScreen(1)[5], ' ');
    EXPECT_EQ(read->textScreen(1)[6], 0xF0);
    EXPECT_EQ(read->DeviceLanguage, 0);

    // Decoding into the same tables again must clear the flag that the first image set.
    image[ProgramFileOffset::PasswordSet] = 0;
    ASSERT_TRUE(DecodeProgramFile(image, *read));
    EXPECT_FALSE(read->Mode.ProgramPasswordSet);
}

TEST(ProgramFile, DamagedFilesAreRefusedAndChangeNothing)
{
    auto source = EmptyProgram();
    // These two strings fix the offsets used below. "START" makes I1 6 bytes long, so I2 begins at
    // 7460; the 142 names after I1 are empty and end at 7602; "first line" takes 11 bytes, so the
    // second comment line begins at 7613.
    source->symbol(SymbolKind::I, 1) = "START";
    source->CommentTexts[0][0] = "first line";
    const std::vector<std::uint8_t> good = EncodeProgramFile(*source);
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
    // The field at this offset must be empty in the good image. The added characters match the new
    // length byte, so the strings behind it stay in step and the length is the one thing wrong.
    auto longString = [&](std::size_t at, std::uint8_t length) { // a string longer than its field
        std::vector<std::uint8_t> image = good;
        image[at] = length;
        image.insert(image.begin() + static_cast<std::ptrdiff_t>(at + 1), length, 'x');
        return image;
    };

    // One comment row flagged at display row 200: with a count of 1 only rows 0..200
    // may be comment rows, so this is sound; at row 201 it is not.
    std::vector<std::uint8_t> lateRow = imageWith(*source, 4828 + 200, {1});
    std::copy_n("001", 3, lateRow.begin() + 21);
    {
        auto t = EmptyProgram();
        EXPECT_TRUE(DecodeProgramFile(lateRow, *t));
    }
    // Moves the flag from row 200 to row 201 and leaves the count at 1, so the position of the row
    // alone decides.
    lateRow[4828 + 200] = 0;
    lateRow[4828 + 201] = 1;

    struct Case { const char* name; std::vector<std::uint8_t> image; ProgramFileError error; };
    // cut(14) leaves just the header, cut(7454) just the fixed part, and cut(7457) ends after two
    // of the five characters of "START". The long strings go one past what fits: 13 characters for
    // a name of 12, 52 for a comment line of 51. A count without a flagged row is refused, and so
    // is a flagged row without a count.
    const Case cases[] = {
        {"empty file", {}, ProgramFileError::WrongHeader},
        {"header in other letter case", imageWith(*source, 0, {'l', 'v', 'x'}), ProgramFileError::WrongHeader},
        {"other version", imageWith(*source, 10, {'2'}), ProgramFileError::WrongHeader},
        {"cut after the header", cut(14), ProgramFileError::Damaged},
        {"cut inside the grid", cut(3000), ProgramFileError::Damaged},
        {"cut before the strings", cut(7453), ProgramFileError::Damaged},
        {"cut at the strings", cut(7454), ProgramFileError::Damaged},
        {"cut inside a symbol name", cut(7457), ProgramFileError::Damaged},
        {"cut before the last title", cut(good.size() - 1), ProgramFileError::Damaged},
        {"symbol name of 13", longString(7454 + 6, 13), ProgramFileError::Damaged},
        {"comment line of 52", longString(7454 + 6 + 142 + 11, 52), ProgramFileError::Damaged},
        {"first title of 27", longString(good.size() - 8, 27), ProgramFileError::Damaged},
        {"string with a line feed", imageWith(*source, 7455, {'\n'}), ProgramFileError::Damaged},
        {"comment-row count 999", imageWith(*source, 21, {'9', '9', '9'}), ProgramFileError::Damaged},
        {"comment-row count 601", imageWith(*source, 21, {'6', '0', '1'}), ProgramFileError::Damaged},
        {"count 1 without a comment row", imageWith(*source, 21, {'0', '0', '1'}), ProgramFileError::Damaged},
        {"count 1, row 201 flagged", lateRow, ProgramFileError::Damaged},
        {"comment row without a count", imageWith(*source, 4828, {1}), ProgramFileError::Damaged},
        {"comment-row flag 2", imageWith(*source, 4828, {2}), ProgramFileError::Damaged},
        {"letter in the count", imageWith(*source, 21, {'0', 'A', '0'}), ProgramFileError::Damaged},
        {"blank in the count", imageWith(*source, 21, {' ', '1', '0'}), ProgramFileError::Damaged},
        {"letter in the password", imageWith(*source, 16, {0x80 | 'x'}), ProgramFileError::Damaged},
    };

    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / "bad.lqd", c.image);
        // The tables start out filled, so an image stored halfway before the refusal would change
        // the bytes compared below.
        auto t = fullProgram();
        // Both flags lie outside the image and are set by hand, so the checks after the load do
        // not depend on what fullProgram() leaves in them.
        t->Mode.LoadedFromFile = false;
        t->Mode.Modified = true;
        const std::vector<std::uint8_t> before = EncodeProgramFile(*t);
        const ProgramFileResult r = LoadProgramFile(dir / "bad.lqd", *t);
        EXPECT_EQ(r.error, c.error) << r.detail;
        EXPECT_EQ(EncodeProgramFile(*t), before);
        EXPECT_FALSE(t->Mode.LoadedFromFile);
        EXPECT_TRUE(t->Mode.Modified);
        // The decoder alone refuses before it stores anything.
        EXPECT_FALSE(DecodeProgramFile(c.image, *t));
        EXPECT_EQ(EncodeProgramFile(*t), before);
    }
}

TEST(ProgramFile, TrailingBytesAreIgnored)
{
    auto source = fullProgram();
    std::vector<std::uint8_t> image = EncodeProgramFile(*source);
    image.push_back(0x1A);
    auto t = EmptyProgram();
    ASSERT_TRUE(DecodeProgramFile(image, *t));
    expectSavedTablesEqual(*source, *t);
}

TEST(ProgramFile, ReadOnlyFileLoads)
{
    TempDir dir;
    auto source = fullProgram();
    ASSERT_TRUE(SaveProgramFile(dir / "locked.lqd", *source));
    std::filesystem::permissions(dir / "locked.lqd", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    // Root passes permission checks, so the read-only bits mean something just for an ordinary
    // user; where the rights cannot be given up, the test is skipped.
    WithoutRootRights user;
    if (!user.active()) GTEST_SKIP() << "cannot act as an ordinary user here";
    auto t = EmptyProgram();
    const ProgramFileResult r = LoadProgramFile(dir / "locked.lqd", *t);
    ASSERT_TRUE(r) << r.detail;
    expectSavedTablesEqual(*source, *t);
}

TEST(ProgramFile, MissingFileCannotBeOpened)
{
    TempDir dir;
    auto t = EmptyProgram();
    EXPECT_EQ(LoadProgramFile(dir / "none.lqd", *t).error, ProgramFileError::CannotOpen);
    // A directory exists, and on Linux it can even be opened for reading, yet it has to be
    // reported in the same way as a missing file.
    EXPECT_EQ(LoadProgramFile(dir.path(), *t).error, ProgramFileError::CannotOpen);
}

// The file is writable and its directory is not. Overwriting in place would succeed here, so the
// expected CannotWrite shows that a save depends on the directory, and the old bytes must survive
// the failure.
TEST(ProgramFile, FailedWriteKeepsThePreviousFile)
{
    TempDir dir;
    auto old = EmptyProgram();
    const std::filesystem::path file = dir / "plant.lqd";
    ASSERT_TRUE(SaveProgramFile(file, *old));
    const std::vector<std::uint8_t> oldBytes = readBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::all); // the file itself may be written
    // Without a write bit no file can be created or renamed in the directory; the read and execute
    // bits keep its files within reach.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    {
        WithoutRootRights user;
        if (!user.active()) GTEST_SKIP() << "cannot act as an ordinary user here";
        const ProgramFileResult r = SaveProgramFile(file, *fullProgram());
        EXPECT_EQ(r.error, ProgramFileError::CannotWrite);
        EXPECT_FALSE(r.detail.empty());
    }
    EXPECT_EQ(readBytes(file), oldBytes);
    // A single entry means that the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// The reverse of the previous test: the directory would allow a new file to be renamed over the
// old one, so the save has to respect the read-only bits of the target itself.
TEST(ProgramFile, ReadOnlyTargetIsNotReplaced)
{
    TempDir dir;
    const std::filesystem::path file = dir / "plant.lqd";
    ASSERT_TRUE(SaveProgramFile(file, *EmptyProgram()));
    const std::vector<std::uint8_t> oldBytes = readBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);   // only the file itself is read-only
    WithoutRootRights user;
    if (!user.active()) GTEST_SKIP() << "cannot act as an ordinary user here";
    EXPECT_EQ(SaveProgramFile(file, *fullProgram()).error, ProgramFileError::CannotWrite);
    EXPECT_EQ(readBytes(file), oldBytes);
}

// Renaming a new file over the given path would turn the link into a plain file and bring in the
// new file's permissions. A save through a link has to reach the file behind it and keep that
// file's bits.
TEST(ProgramFile, ReplacingKeepsPermissionsAndFollowsLinks)
{
    TempDir dir;
    const std::filesystem::path file = dir / "plant.lqd";
    ASSERT_TRUE(SaveProgramFile(file, *EmptyProgram()));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(file, dir / "link.lqd");
    auto full = fullProgram();
    ASSERT_TRUE(SaveProgramFile(dir / "link.lqd", *full));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.lqd"));
    EXPECT_EQ(readBytes(file), EncodeProgramFile(*full));
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(ProgramFile, ADanglingLinkIsFollowedToTheFileItNames)
{
    TempDir dir;
    // A relative link target counts from the directory of the link, not from the current
    // directory, so made.lqd has to appear in the TempDir.
    std::filesystem::create_symlink("made.lqd", dir / "link.lqd");
    auto full = fullProgram();
    ASSERT_TRUE(SaveProgramFile(dir / "link.lqd", *full));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.lqd"));
    EXPECT_EQ(readBytes(dir / "made.lqd"), EncodeProgramFile(*full));

    // A link into a directory that does not exist: the save fails with the reason.
    std::filesystem::create_symlink(dir / "gone" / "x.lqd", dir / "nowhere.lqd");
    const ProgramFileResult r = SaveProgramFile(dir / "nowhere.lqd", *full);
    EXPECT_EQ(r.error, ProgramFileError::CannotWrite);
    // The system's own error text must reach the detail; the missing directory is not created, and
    // the link stays.
    EXPECT_NE(r.detail.find("No such file or directory"), std::string::npos) << r.detail;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "nowhere.lqd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST(ProgramFile, TablesTheReaderWouldRefuseAreNotWritten)
{
    TempDir dir;
    struct Case { const char* name; void (*spoil)(ProgramTables&); };
    // The first case counts three rows with none flagged, and 10000 does not fit the four stored
    // digits. Language 7 would be read back as 0, so a round trip would change it.
    const Case cases[] = {
        {"count without rows", [](ProgramTables& t) { t.setting(Setting::CommentRowCount) = 3; }},
        {"password above 9999", [](ProgramTables& t) { t.ProgramPassword = 10000; }},
        {"language 7", [](ProgramTables& t) { t.DeviceLanguage = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = EmptyProgram();
        c.spoil(*t);
        EXPECT_EQ(SaveProgramFile(dir / "x.lqd", *t).error, ProgramFileError::Unsavable);
        // The refusal comes before the target is created, so not even an empty file may appear.
        EXPECT_FALSE(std::filesystem::exists(dir / "x.lqd"));
    }
}
