// Reading whole files: every byte up to the caller's limit, whatever the file's size
// against the reader's buffer steps, and files whose size the system does not tell.
#include "platform/FileAccess.h"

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
