#include "platform/TextLines.h"

namespace platform {

std::optional<std::string_view> NextTextLine(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size()) return std::nullopt;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Every carriage return before the line feed goes: a line read and written again
    // keeps its text.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

} // namespace platform
