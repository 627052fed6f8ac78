#pragma once
// The desktop's knowledge of Dorvik: a desktop entry that opens diagram files with the
// program, and the file type of ".vfx" files. Both are written again at every start, so
// that they name the program that runs.
#include <optional>
#include <string>
#include <string_view>

namespace dorvik {

inline constexpr std::string_view DiagramMimeType = "application/x-kdv-diagram";
inline constexpr std::string_view DesktopFileName = "dorvik.desktop";
inline constexpr std::string_view MimePackageFileName = "dorvik.xml";

// The Exec value that starts `executable` with one file: the path quoted as the desktop
// entry format asks, then " %f". Nothing for a path with a line break or other control
// character, which no desktop entry can hold.
std::optional<std::string> DesktopExecLine(std::string_view executable);

// The desktop entry's text; nothing when the executable's path cannot be written.
std::optional<std::string> DesktopEntryText(std::string_view executable, std::string_view iconPath);

// The shared MIME-info package that gives ".vfx" files their type.
std::string MimePackageText();

} // namespace dorvik
