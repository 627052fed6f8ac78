#pragma once
// Splitting a chosen program path into the names the file commands keep: the file
// name with extension, its directory without the trailing separator, and the base
// name without the ".lqd" extension.
#include <cstddef>
#include <string>
#include <string_view>

namespace selvan {

constexpr char PathSeparator = '/';
constexpr std::string_view ProgramExtension = ".lqd";

// Position of the last occurrence of `part` inside `text`, or npos when it does not
// occur. Used with a full path and its file name to find where the name starts.
std::size_t SplitPath(std::string_view text, std::string_view part);

// The ".lqd" extension in any letter case at the end of `name`.
bool HasProgramExtension(std::string_view name);
// `fileName` without a final ".lqd" (any letter case); other names are kept whole.
std::string ProgramBaseName(std::string_view fileName);

// "%s/%s" of a directory and a name.
std::string JoinPath(std::string_view directory, std::string_view name);

struct ProgramPath {
    std::string FullPath;
    std::string FileName;              // last path component, with extension
    std::string Directory;             // the rest, without the separator; empty for "/name" or "name"
    std::string BaseName;              // FileName without ".lqd"
};
// Splits a full path at its last separator (the whole text is the name when it has none).
ProgramPath SplitProgramPath(std::string_view fullPath);

} // namespace selvan
