/*
 * Settles the directory for Selvan's files and reads from a hand-off file which program to open.
 * ReadHandOffFile only fetches the bytes and the working directory; ParseHandOff makes every check
 * on the text, and any failed check gives nullopt.
 */
#include "ladder/app/StartupFiles.h"

#include "platform/FileAccess.h"
#include "platform/TextLines.h"

#include <cstdint>
#include <vector>

namespace selvan {

namespace {

// Two lines of at most 99 and 299 characters and their line breaks; anything longer
// cannot be a valid hand-off file.
constexpr std::size_t HandOffReadLimit = 4096;

// A missing line reads as empty, which the checks in ParseHandOff refuse.
std::string_view nextLine(std::string_view text, std::size_t& pos)
{
    return platform::NextTextLine(text, pos).value_or(std::string_view());
}

} // namespace

std::string InstallDirFromSettings(const platform::SettingsStore& settings, const std::string& fallback)
{
    const std::optional<std::string> path = settings.value(std::string(InstallDirSetting));
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    if (path && !path->empty() && std::filesystem::is_directory(*path, ec)) return *path;
    return fallback;
}

std::optional<ProgramPath> ParseHandOff(std::string_view text, const std::filesystem::path& workingDirectory)
{
    std::size_t pos = 0;
    const std::string_view first = nextLine(text, pos);
    // Only the first character is tested, so "1" and "10" both pass.
    if (first.empty() || first[0] != '1') return std::nullopt;
    const std::string_view path = nextLine(text, pos);
    // The limit applies to the path as written, before the working directory is added.
    if (path.size() < ProgramExtension.size() || path.size() > HandOffPathMaxLength) return std::nullopt;
    if (!path.ends_with(ProgramExtension)) return std::nullopt;
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    // "prog/a.lqd" with "/home/u" is split as "/home/u/prog/a.lqd". front() is valid because the
    // extension check rules out an empty path.
    ProgramPath named = path.front() != PathSeparator ? SplitProgramPath((workingDirectory / std::string(path)).string())
                                                      : SplitProgramPath(path);
    if (named.BaseName.empty()) return std::nullopt;   // ".lqd" alone names no program
    return named;
}

std::optional<ProgramPath> ReadHandOffFile(const std::filesystem::path& dir)
{
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFileBytes(dir / HandOffFile, HandOffReadLimit, bytes)) return std::nullopt;
    std::error_code ec;
    // On failure cwd is empty, and a relative path then stays relative.
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ParseHandOff(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), cwd);
}

} // namespace selvan
