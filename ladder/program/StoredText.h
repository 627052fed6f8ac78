#pragma once
// How the program tables hold their texts (symbol names, comment lines, print titles):
// as UTF-8, which is how Selvan stores what is typed, or one character a byte (Latin-1),
// as older files have them. A text that is not well-formed UTF-8 is read as Latin-1.
#include <optional>
#include <string>
#include <string_view>

namespace selvan {

// A Latin-1 string as UTF-8.
std::string Latin1ToUtf8(std::string_view text);
// A UTF-8 string one byte a character, or nullopt when it holds a character beyond
// U+00FF or is no well-formed UTF-8.
std::optional<std::string> Utf8ToLatin1(std::string_view text);
// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);
// A text of the program tables as UTF-8, as it is shown and printed.
std::string StoredTextToUtf8(std::string_view text);

} // namespace selvan
