// The recent-file lists on any two files: the entries read fit the list files' limits,
// the File menu gets one item each, and lists written and read back are the same.
// Input: two bytes (little-endian) giving the length of "lastfile.dir", its bytes, then
// the bytes of "lastfile.cpu".
#include "ladder/app/RecentFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace selvan;

namespace {

// The list files of one run, in memory when /dev/shm is there (the lists are written
// with a flush to disk, which would slow the runs down a hundredfold on a disk).
class ScratchDir {
public:
    ScratchDir()
    {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "lrt-fuzz-recent-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& workDir()
{
    static const ScratchDir dir;
    return dir.path();
}

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t dirsLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::filesystem::path& dir = workDir();
    writeFile(dir / RecentDirsFile, data + 2, dirsLength);
    writeFile(dir / RecentNamesFile, data + 2 + dirsLength, size - 2 - dirsLength);

    RecentFiles recent;
    ReadRecentLists(dir, recent);
    bool plain = true;
    for (std::size_t k = 0; k < recent.RecentNames.size(); ++k) {
        const std::string& name = recent.RecentNames[k];
        const std::string& path = recent.RecentDirs[k];
        require(name.size() <= RecentNameMaxLength && path.size() <= RecentDirMaxLength, "an entry above its limit");
        require(name.find('\n') == std::string::npos && path.find('\n') == std::string::npos, "a line feed in an entry");
        require(!name.empty() || (k >= static_cast<std::size_t>(recent.count()) && path.empty()),
                "an unused entry before a used one");
        plain = plain && name.find('\r') == std::string::npos && path.find('\r') == std::string::npos;
    }
    const auto items = BuildRecentMenuItems(recent, false);
    require(static_cast<int>(items.size()) == recent.count(), "a menu item count unlike the entry count");

    if (plain) {
        require(WriteRecentLists(dir, recent), "the lists could not be written");
        RecentFiles readBack;
        ReadRecentLists(dir, readBack);
        require(readBack.RecentNames == recent.RecentNames && readBack.RecentDirs == recent.RecentDirs,
                "the lists read back differ from the lists written");
    }
    RecentFiles moved = recent;
    (void)PutRecentFirst(moved, "program", "/home/user");
    return 0;
}
