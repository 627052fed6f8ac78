// Reading whole files: every byte up to the caller's limit, whatever the file's size
// against the reader's buffer steps, and files whose size the system does not tell;
// refusing what is not a regular file; replacing files through a temporary file.
#include "platform/FileAccess.h"
#include "platform/StringTable.h"
#include "tests/support/NamedPipe.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

} // namespace

TEST(ReadFileBytes, ReadsEveryByteUpToTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path file = dir.filePath("data").toStdString();
    struct Case {
        std::size_t size;
        std::size_t limit;
    };
    const Case cases[] = {{0, 100},          {1, 100},          {100, 100},        {101, 100},
                          {12000, 900000},   {65535, 900000},   {65536, 900000},   {65537, 900000},
                          {200000, 900000},  {200000, 150000},  {900001, 900000}};
    for (const Case& c : cases) {
        const auto bytes = pattern(c.size);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::vector<std::uint8_t> read{1, 2, 3};
        ASSERT_TRUE(platform::ReadFileBytes(file, c.limit, read)) << c.size;
        const std::vector<std::uint8_t> expected(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(c.size, c.limit)));
        EXPECT_EQ(read, expected) << "file of " << c.size << " bytes, limit " << c.limit;
    }
}

TEST(ReadFileBytes, ReadsFilesOfUnknownSize)
{
    // The system reports size 0 for its process files; they are read to their end.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(expected.empty());
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(platform::ReadFileBytes("/proc/self/cmdline", 1 << 20, read));
    EXPECT_EQ(read, expected);
}

TEST(ReadFileBytes, RefusesFoldersAndMissingFiles)
{
    QTemporaryDir dir;
    std::vector<std::uint8_t> read;
    EXPECT_FALSE(platform::ReadFileBytes(dir.path().toStdString(), 100, read));
    EXPECT_FALSE(platform::ReadFileBytes(dir.filePath("missing").toStdString(), 100, read));
}

// A named pipe, a folder or a device is refused at once with its kind, never waited
// on: reading a pipe that no one writes would block for good.
TEST(FileAccess, RefusesWhatIsNotARegularFileWithItsKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const lrt::test::NamedPipe named(dir.filePath("pipe.lqd").toStdString());
    ASSERT_TRUE(named.made());
    const std::filesystem::path pipe = named.path();
    struct Case {
        std::filesystem::path file;
        platform::FileKind kind;
    };
    const Case cases[] = {{pipe, platform::FileKind::Pipe},
                          {dir.path().toStdString(), platform::FileKind::Directory},
                          {"/dev/null", platform::FileKind::Device}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> read{1};
        const platform::FileStatus opened = platform::ReadFileBytes(c.file, 100, read);
        EXPECT_FALSE(opened) << c.file;
        EXPECT_EQ(opened.kind, c.kind) << c.file;
        EXPECT_TRUE(read.empty());
        const platform::FileStatus written = platform::ReplaceFile(c.file, std::string_view("x"));
        EXPECT_FALSE(written) << c.file;
        EXPECT_EQ(written.kind, c.kind) << c.file;
    }
    EXPECT_EQ(named.readersReleased(), 0); // nothing waited for a writer
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)); // the pipe stays a pipe
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pipe.lqd")});
}

TEST(FileAccess, RefusalOfAKindSpeaksTheProgramsTexts)
{
    platform::StringTable strings;
    strings.set(7, "%s is a pipe");
    strings.set(8, "%s is a folder");
    const platform::NotRegularFileTexts texts{.directory = 8, .pipe = 7, .device = 9, .other = 10};
    EXPECT_EQ(platform::NotRegularFileText(platform::FileKind::Pipe, "/x/a.lqd", strings, texts), "/x/a.lqd is a pipe");
    EXPECT_EQ(platform::NotRegularFileText(platform::FileKind::Directory, "/x", strings, texts), "/x is a folder");
}

// The new file is written beside the target under a short hidden name of its own, so
// that a target whose name takes the whole of the file system's 255 bytes is saved too.
TEST(FileAccess, ReplacesTargetsOfEveryNameLengthThroughAShortHiddenFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    for (const std::size_t length : {1u, 243u, 244u, 250u, 255u}) {
        const std::filesystem::path target = folder / std::string(length, 'n');
        for (const std::string_view text : {"first", "second"}) {
            std::filesystem::path written;
            const platform::FileStatus st = platform::ReplaceFile(
                target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                [&](const std::filesystem::path& temporary) {
                    written = temporary;
                    return std::string();
                });
            ASSERT_TRUE(st) << length << ": " << st.error;
            EXPECT_EQ(written.parent_path(), folder);
            EXPECT_TRUE(written.filename().string().starts_with(".lrt-")) << written;
            EXPECT_LE(written.filename().string().size(), 16u) << written;
            std::vector<std::uint8_t> read;
            ASSERT_TRUE(platform::ReadFileBytes(target, 100, read));
            EXPECT_EQ(std::string(read.begin(), read.end()), text);
        }
        // Nothing else is left in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
        std::filesystem::remove(target);
    }
}
