#pragma once
// Small text helpers of the ladder view: printf-style formatting, and counting and
// cutting texts by characters. Names and comments are stored as bytes; a text that is
// valid UTF-8 is counted by its characters, any other text byte by byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace selvan {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Number of characters of `text`.
std::size_t CharacterCount(std::string_view text);
// The first `count` characters of `text` (the whole text when it is shorter).
std::string_view FirstCharacters(std::string_view text, std::size_t count);
// `text` followed by blanks up to `count` characters (never cut).
std::string PadToCharacters(std::string_view text, std::size_t count);

} // namespace selvan
