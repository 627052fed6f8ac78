/*
 * Splits a program path at its last separator and joins a directory and a name with the same
 * character. SplitProgramPath takes the name first, finds it again through SplitPath to get the
 * directory, and drops the extension with ProgramBaseName. All of it is text work; no function
 * here asks the file system.
 */
#include "ladder/app/FilePaths.h"

#include <algorithm>
#include <cctype>

namespace selvan {

std::size_t SplitPath(std::string_view text, std::string_view part)
{
    // rfind with an empty part would return text.size(), which a caller would take for the start
    // of a name.
    if (part.empty()) return std::string_view::npos;
    return text.rfind(part);
}

bool HasProgramExtension(std::string_view name)
{
    if (name.size() < ProgramExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - ProgramExtension.size());
    // Just the letters of the name are lowered, so ProgramExtension has to stay in lower case.
    return std::equal(tail.begin(), tail.end(), ProgramExtension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::string ProgramBaseName(std::string_view fileName)
{
    if (HasProgramExtension(fileName)) fileName.remove_suffix(ProgramExtension.size());
    return std::string(fileName);
}

std::string JoinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    path += PathSeparator;
    path += name;
    return path;
}

ProgramPath SplitProgramPath(std::string_view fullPath)
{
    ProgramPath p;
    p.FullPath = std::string(fullPath);
    const std::size_t sep = fullPath.rfind(PathSeparator);
    const std::string_view name = sep == std::string_view::npos ? fullPath : fullPath.substr(sep + 1);
    p.FileName = std::string(name);
    // The name's last occurrence in the path is where it starts; the directory is
    // what stands before the separator in front of it.
    const std::size_t at = SplitPath(fullPath, name);
    // For "/a/b.lqd" the name starts at 3 and the directory is the first 2 characters, "/a".
    if (at != std::string_view::npos && at > 0) p.Directory = std::string(fullPath.substr(0, at - 1));
    p.BaseName = ProgramBaseName(name);
    return p;
}

} // namespace selvan
