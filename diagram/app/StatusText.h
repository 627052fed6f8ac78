#pragma once
// The texts of the main window's status panes 1 to 5: each pane puts the label part of
// a string (the text up to and including its last ':') in front of the value.
#include "platform/StringTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace dorvik {

inline constexpr int StatusPaneCount = 7;

// The text up to and including the last ':'; empty when there is none.
std::string StatusPrefix(std::string_view text);

// The text pane 1 to 5 shows for a value; nothing for any other pane.
std::optional<std::string> ComposeStatusText(int pane, const std::string& value, const platform::StringTable& strings);

} // namespace dorvik
