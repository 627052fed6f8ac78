#pragma once
// What Selvan reads at start besides its settings: the per-user directory that holds
// the files it writes (the "Path" value), and the hand-off file "curfile.ini" through
// which another program names a ladder program to open. Selvan never writes or
// deletes the hand-off file.
#include "ladder/app/FilePaths.h"

#include "platform/SettingsStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace selvan {

constexpr std::string_view InstallDirSetting = "Path";
constexpr std::string_view HandOffFile = "curfile.ini";
constexpr std::size_t HandOffPathMaxLength = 299;

// The directory of the list and hand-off files: the "Path" value when it names an
// existing directory, else `fallback` (the per-user data directory).
std::string InstallDirFromSettings(const platform::SettingsStore& settings, const std::string& fallback);

// The program named by a hand-off file's text: line 1 starts with "1"; line 2 is the
// full path (its line break removed), at most 299 characters, ending in ".lqd" exactly
// (letter case counts), with a non-empty file name. Anything else names nothing.
// A relative path is taken relative to `workingDirectory`.
std::optional<ProgramPath> ParseHandOff(std::string_view text, const std::filesystem::path& workingDirectory);

// Reads "curfile.ini" in `dir`; nothing when it cannot be read or names nothing.
std::optional<ProgramPath> ReadHandOffFile(const std::filesystem::path& dir);

} // namespace selvan
