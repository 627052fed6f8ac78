#pragma once
// Stored text-screen rows for tests: a marker byte and its field text, or plain text,
// each padded with blanks to the 12 cells of a row.
#include "ladder/program/TextScreenRender.h"

#include <string>

namespace selvan::test {

constexpr std::uint8_t F0 = TextFieldMarker::Preset;
constexpr std::uint8_t F1 = TextFieldMarker::Current;
constexpr char F2 = static_cast<char>(TextFieldMarker::Inline);
constexpr std::uint8_t F3 = TextFieldMarker::FixedRow;

inline std::string Plain(std::string text)
{
    text.resize(TextScreenColumns, ' ');
    return text;
}

inline std::string Row(std::uint8_t first, const std::string& rest)
{
    return Plain(std::string(1, static_cast<char>(first)) + rest);
}

} // namespace selvan::test
