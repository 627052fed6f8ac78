#pragma once
// The eight most recent program files, most recent first, and their two list files in
// the per-user directory: "lastfile.cpu" holds the base names (without ".lqd"),
// "lastfile.dir" their directories (without a trailing separator), exactly 8 lines
// each, unused entries as empty lines after the used ones. Both are rewritten whole
// after every successful read and save; nothing is written at exit.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace selvan {

constexpr int RecentFileCount = 8;
constexpr std::size_t RecentNameMaxLength = 79;
constexpr std::size_t RecentDirMaxLength = 299;
constexpr std::string_view RecentNamesFile = "lastfile.cpu";
constexpr std::string_view RecentDirsFile = "lastfile.dir";

// Menu ids of the File menu's recent items: 890..897, the separator after them, and
// the Exit item before which they stand.
constexpr int ExitItemId = 108;
constexpr int FirstRecentItemId = 890;
constexpr int RecentSeparatorId = 898;

struct RecentFiles {
    std::array<std::string, RecentFileCount> RecentNames;
    std::array<std::string, RecentFileCount> RecentDirs;
    // Id of the last recent item in the File menu, ExitItemId when there is none.
    int LastRecentItemId = ExitItemId;

    int count() const;                 // used entries (non-empty names)
};

// Moves (baseName, directory) to the front: an equal entry (both compared exactly)
// moves up, else every entry moves down and the oldest is dropped. An entry that the
// list files cannot hold (a name above 79 or a directory above 299 characters, a
// line break, an empty name) is not added; the lists then stay as they were and the
// result is false.
bool PutRecentFirst(RecentFiles& recent, std::string_view baseName, std::string_view directory);

// Reads both list files of `dir` (8 lines each; a line ends at a line feed or the end
// of the file, a carriage return before it is dropped, a missing line is empty, a long
// line is cut at its limit). Entries without a name are dropped and the rest close up.
void ReadRecentLists(const std::filesystem::path& dir, RecentFiles& recent);
// Removes the entry (baseName, directory), compared exactly; the later entries close
// up. Returns false when there is no such entry.
bool RemoveRecent(RecentFiles& recent, std::string_view baseName, std::string_view directory);
// The reading at start: as ReadRecentLists, and when "lastfile.cpu" cannot be read
// both files are created anew with 8 empty lines each (the lists are then empty).
void ReadRecentListsAtStart(const std::filesystem::path& dir, RecentFiles& recent);
// Rewrites each list file whole, unless it holds that text already. Returns false when
// either could not be written.
bool WriteRecentLists(const std::filesystem::path& dir, const RecentFiles& recent);

struct RecentMenuItem {
    int id = 0;
    std::string text;
};
// The File menu's recent items for the used entries, ids from 890 in list order:
// "&%d %s/%s.lqd" (number, directory, name), or "&%d. %s/%s.lqd" for the items built
// at start. A "&" in a directory or name is doubled so that it shows as itself.
// Sets LastRecentItemId to the last id, or ExitItemId when no entry is used.
std::vector<RecentMenuItem> BuildRecentMenuItems(RecentFiles& recent, bool atStart);

} // namespace selvan
