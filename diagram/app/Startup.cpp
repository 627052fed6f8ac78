/*
 * Reads start-up choices out of a settings store and a one-shot file, and keeps the recent-file
 * list in a profile store. Nothing is cached between calls, so a changed setting shows at the next
 * call. An empty setting counts like a missing one and gives way to the default or fallback. The
 * hand-off path runs from reading bytes through parsing to deletion, while a recent file is added
 * by reading the list, reordering it in memory and writing it back.
 */
#include "diagram/app/Startup.h"

#include "diagram/model/Commands.h"
#include "platform/FileAccess.h"
#include "platform/TextLines.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dorvik {

namespace {

constexpr std::array<Language, 3> LanguageTable = {{
    {"Hurvel.dll", "strings-en.txt", cmd::LanguageEnglish},
    {"Hurvel_Simplified.dll", "strings-zh-CN.txt", cmd::LanguageSimplified},
    {"Hurvel_Traditional.dll", "strings-zh-TW.txt", cmd::LanguageTraditional},
}};

// A path of a few thousand characters at most; more cannot be a hand-off file.
constexpr std::size_t HandOffReadLimit = 8192;

} // namespace

std::span<const Language> Languages() { return LanguageTable; }

std::optional<Language> LanguageOfLibrary(std::string_view library)
{
    for (const Language& l : LanguageTable)
        if (l.library == library) return l;
    return std::nullopt;
}

// The stored name is returned unchecked, so LanguageOfLibrary may still find no entry for it.
std::string LanguageLibraryFromSettings(const platform::SettingsStore& settings)
{
    const std::optional<std::string> name = settings.value(std::string(LanguageSetting));
    return name && !name->empty() ? *name : std::string(DefaultLanguageLibrary);
}

std::filesystem::path UserDirFromSettings(const platform::SettingsStore& settings, const std::filesystem::path& fallback)
{
    const std::optional<std::string> path = settings.value(std::string(PathSetting));
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (path && !path->empty() && std::filesystem::is_directory(*path, ec)) return *path;
    return fallback;
}

std::optional<std::string> ParseHandOff(std::string_view text)
{
    std::size_t pos = 0;
    if (platform::NextTextLine(text, pos) != "1") return std::nullopt;
    const std::optional<std::string_view> path = platform::NextTextLine(text, pos);
    if (!path || path->empty() || path->find('\0') != std::string_view::npos) return std::nullopt;
    return std::string(*path);
}

std::optional<std::string> ConsumeHandOffFile(const std::filesystem::path& dir, std::string* removeError)
{
    const std::filesystem::path file = dir / HandOffFileName;
    std::vector<std::uint8_t> bytes;
    // One byte beyond the limit is requested so the size can tell: 8192 bytes are parsed, 8193 are
    // too many and the file is removed unparsed.
    if (!platform::ReadFileBytes(file, HandOffReadLimit + 1, bytes)) return std::nullopt;
    std::optional<std::string> named;
    if (bytes.size() <= HandOffReadLimit)
        named = ParseHandOff(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec && removeError) *removeError = ec.message();
    return named;
}

namespace {
std::string recentKey(std::size_t i)
{
    return "Recent File List/File" + std::to_string(i + 1);
}

void writeRecentFiles(platform::SettingsStore& profile, const std::vector<std::string>& files)
{
    // Every slot is visited, so a list of three writes File1 to File3 and removes File4 to File8.
    for (std::size_t i = 0; i < RecentFileCount; ++i) {
        if (i < files.size()) profile.setValue(recentKey(i), files[i]);
        else profile.remove(recentKey(i));
    }
}
} // namespace

std::vector<std::string> ReadRecentFiles(const platform::SettingsStore& profile)
{
    std::vector<std::string> files;
    for (std::size_t i = 0; i < RecentFileCount; ++i) {
        const auto v = profile.value(recentKey(i));
        // Gaps are skipped, and the next write closes them.
        if (v && !v->empty()) files.push_back(*v);
    }
    return files;
}

void AddRecentFile(platform::SettingsStore& profile, const std::string& path)
{
    std::vector<std::string> files = ReadRecentFiles(profile);
    // Erasing before inserting moves a known path up: A, B, C with C added becomes C, A, B.
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > RecentFileCount) files.resize(RecentFileCount);
    writeRecentFiles(profile, files);
}

} // namespace dorvik
