#pragma once
// Reading a small text file line by line, as text mode does: a line ends at a line
// feed, and the carriage returns in front of it are dropped.
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// The line that starts at `pos`, with `pos` moved past its line feed; nothing when
// `pos` is at the end of the text.
std::optional<std::string_view> NextTextLine(std::string_view text, std::size_t& pos);

} // namespace platform
