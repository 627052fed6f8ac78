#pragma once
// What Dorvik reads at start: the shared installation settings ("Path": the folder of
// the per-user files; "LanguageName": the language of the texts) and the hand-off
// file "curfile.ini", which names a diagram to open and is deleted once read.
#include "platform/SettingsStore.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

inline constexpr std::string_view PathSetting = "Path";
inline constexpr std::string_view LanguageSetting = "LanguageName";
inline constexpr std::string_view DefaultLanguageLibrary = "Hurvel.dll";
inline constexpr std::string_view HandOffFileName = "curfile.ini";

// A language: the name the "LanguageName" setting holds, the string table it loads,
// and the menu command that chooses it.
struct Language {
    std::string_view library;
    std::string_view stringsFile;
    int command;
};
std::span<const Language> Languages();
// The language of a setting value; nothing for a name no language bears.
std::optional<Language> LanguageOfLibrary(std::string_view library);
// The language the settings name ("Hurvel.dll" when they name none).
std::string LanguageLibraryFromSettings(const platform::SettingsStore& settings);
// The folder of the hand-off file: "Path" when it names an existing folder, else `fallback`.
std::filesystem::path UserDirFromSettings(const platform::SettingsStore& settings, const std::filesystem::path& fallback);

// The diagram a hand-off file's text names: line 1 exactly "1", line 2 the path (its
// line break and a carriage return removed). Nothing otherwise.
std::optional<std::string> ParseHandOff(std::string_view text);

// Reads "curfile.ini" in `dir` and deletes it, whether or not it named a diagram. The
// file is removed only after it was read; a file that cannot be removed is reported
// through `removeError`.
std::optional<std::string> ConsumeHandOffFile(const std::filesystem::path& dir, std::string* removeError = nullptr);

// The recent-file list of the File menu, most recent first, in the program's profile
// ("Recent File List/File1" to "File8").
inline constexpr std::size_t RecentFileCount = 8;
std::vector<std::string> ReadRecentFiles(const platform::SettingsStore& profile);
// Puts a path first; an entry naming the same path goes, the fifth falls off.
void AddRecentFile(platform::SettingsStore& profile, const std::string& path);

} // namespace dorvik
