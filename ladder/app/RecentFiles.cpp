/*
 * Keeps the recent programs as two parallel arrays, where index k of both describes one file and
 * used entries stand in front. Reading fills them from the two list files, PutRecentFirst and
 * RemoveRecent change them in memory only, and WriteRecentLists must follow for a change to last.
 * BuildRecentMenuItems derives the menu texts and ids from the arrays and records the last id, so
 * it has to run again after a change.
 */
#include "ladder/app/RecentFiles.h"

#include "ladder/app/FilePaths.h"
#include "platform/FileAccess.h"

#include <algorithm>
#include <cstdint>

namespace selvan {

namespace {

// A list file never needs more than 8 lines of its longest entries; a larger file is
// read only that far.
constexpr std::size_t ListFileReadLimit = 64 * 1024;

// Refuses what would not survive a round trip: a line break would split the entry and shift all
// later lines, and a NUL would cut it on reading. The length 3 is given because the NUL would
// otherwise end the character set early. Lengths count bytes.
bool storable(std::string_view s, std::size_t maxLength)
{
    return s.size() <= maxLength && s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Up to 8 lines of a list file, each cut at `maxLength`; missing lines are empty.
std::array<std::string, RecentFileCount> readListFile(const std::filesystem::path& file, std::size_t maxLength,
                                                      bool& opened)
{
    std::array<std::string, RecentFileCount> lines;
    std::vector<std::uint8_t> bytes;
    // `opened` tells an unreadable file from an empty one; both give empty lines.
    opened = static_cast<bool>(platform::ReadFileBytes(file, ListFileReadLimit, bytes));
    if (!opened) return lines;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    for (std::string& line : lines) {
        // After a last line without a line feed, pos is one past the size, and substr would throw.
        // For "a\r\nb" (4 bytes) the lines are "a" and "b", pos goes 0, 3, 5, and the loop stops.
        if (pos >= text.size()) break;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(pos, end - pos);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        // find gives npos when there is no NUL, so min then picks maxLength.
        l = l.substr(0, std::min(l.find('\0'), maxLength));
        line = std::string(l);
        pos = end + 1;
    }
    return lines;
}

// Unused entries are written too, as bare line feeds, which keeps line k of both files on the same
// entry.
std::string listText(const std::array<std::string, RecentFileCount>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// Replaces `file` by `text` unless it holds exactly that already. The lists are written
// at every program opened, mostly unchanged (the program reopened is already first), and
// a replacement waits for the disk twice.
bool replaceUnlessHeld(const std::filesystem::path& file, const std::string& text)
{
    std::vector<std::uint8_t> held;
    // Reading allows one byte more than the text, so that a longer file which merely begins with
    // it differs in size and is replaced.
    if (platform::ReadFileBytes(file, text.size() + 1, held) && held.size() == text.size()
        && std::equal(held.begin(), held.end(), text.begin(), [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); }))
        return true;
    return static_cast<bool>(platform::ReplaceFile(file, text));
}

// A single "&" in a menu text marks the shortcut letter; "R&D" becomes "R&&D" and shows as "R&D".
std::string escapeMnemonic(std::string_view s)
{
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

} // namespace

int RecentFiles::count() const
{
    return static_cast<int>(std::count_if(RecentNames.begin(), RecentNames.end(), [](const std::string& n) { return !n.empty(); }));
}

// The views must not point into `recent` itself, because its strings are moved before the views
// are copied to the front.
bool PutRecentFirst(RecentFiles& recent, std::string_view baseName, std::string_view directory)
{
    if (baseName.empty() || !storable(baseName, RecentNameMaxLength) || !storable(directory, RecentDirMaxLength))
        return false;
    int found = RecentFileCount - 1; // not found: the oldest entry makes room
    for (int k = 0; k < RecentFileCount; ++k) {
        if (recent.RecentNames[static_cast<std::size_t>(k)] == baseName &&
            recent.RecentDirs[static_cast<std::size_t>(k)] == directory) {
            found = k;
            break;
        }
    }
    // Runs from the back so that each entry is moved on before its slot is overwritten. With A, B,
    // C and C put first, found is 2: B goes to 2, A to 1, and C to 0.
    for (int k = found; k > 0; --k) {
        recent.RecentNames[static_cast<std::size_t>(k)] = std::move(recent.RecentNames[static_cast<std::size_t>(k - 1)]);
        recent.RecentDirs[static_cast<std::size_t>(k)] = std::move(recent.RecentDirs[static_cast<std::size_t>(k - 1)]);
    }
    recent.RecentNames[0] = std::string(baseName);
    recent.RecentDirs[0] = std::string(directory);
    return true;
}

bool RemoveRecent(RecentFiles& recent, std::string_view baseName, std::string_view directory)
{
    for (std::size_t k = 0; k < recent.RecentNames.size(); ++k) {
        if (recent.RecentNames[k] != baseName || recent.RecentDirs[k] != directory) continue;
        for (std::size_t j = k; j + 1 < recent.RecentNames.size(); ++j) {
            recent.RecentNames[j] = std::move(recent.RecentNames[j + 1]);
            recent.RecentDirs[j] = std::move(recent.RecentDirs[j + 1]);
        }
        // The last slot was moved from or is the removed entry itself, so it is emptied
        // explicitly.
        recent.RecentNames.back().clear();
        recent.RecentDirs.back().clear();
        return true;
    }
    return false;
}

void ReadRecentLists(const std::filesystem::path& dir, RecentFiles& recent)
{
    bool dirsOpened = false;
    bool namesOpened = false;
    const auto dirs = readListFile(dir / RecentDirsFile, RecentDirMaxLength, dirsOpened);
    const auto names = readListFile(dir / RecentNamesFile, RecentNameMaxLength, namesOpened);
    std::size_t used = 0;
    recent.RecentNames = {};
    recent.RecentDirs = {};
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Name and directory are taken from the same line k before closing up, so a gap among the
        // names never pairs a name with another entry's directory.
        if (names[k].empty()) continue;
        recent.RecentNames[used] = names[k];
        recent.RecentDirs[used] = dirs[k];
        ++used;
    }
}

void ReadRecentListsAtStart(const std::filesystem::path& dir, RecentFiles& recent)
{
    bool namesOpened = false;
    // Only `namesOpened` matters here; the lines are read again below. An existing but empty file
    // counts as opened and is not rewritten.
    readListFile(dir / RecentNamesFile, RecentNameMaxLength, namesOpened);
    if (!namesOpened) {
        recent.RecentNames = {};
        recent.RecentDirs = {};
        WriteRecentLists(dir, recent);
        return;
    }
    ReadRecentLists(dir, recent);
}

bool WriteRecentLists(const std::filesystem::path& dir, const RecentFiles& recent)
{
    // Two separate results, so that a failure with the names does not keep the directories from
    // being written.
    const bool names = replaceUnlessHeld(dir / RecentNamesFile, listText(recent.RecentNames));
    const bool dirs = replaceUnlessHeld(dir / RecentDirsFile, listText(recent.RecentDirs));
    return names && dirs;
}

std::vector<RecentMenuItem> BuildRecentMenuItems(RecentFiles& recent, bool atStart)
{
    std::vector<RecentMenuItem> items;
    for (std::size_t k = 0; k < recent.RecentNames.size(); ++k) {
        if (recent.RecentNames[k].empty()) continue;
        // Counts the items built, not the slots, so numbers and ids stay consecutive even past an
        // empty slot. A second item "R&D" in "/home/a" gets id 891 and "&2 /home/a/R&&D.lqd".
        const int number = static_cast<int>(items.size()) + 1;
        std::string text = "&";
        text += std::to_string(number);
        text += atStart ? ". " : " ";
        text += escapeMnemonic(JoinPath(recent.RecentDirs[k], recent.RecentNames[k]));
        text += ProgramExtension;
        items.push_back({FirstRecentItemId + number - 1, std::move(text)});
    }
    recent.LastRecentItemId = items.empty() ? ExitItemId : items.back().id;
    return items;
}

} // namespace selvan
