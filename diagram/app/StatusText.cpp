#include "diagram/app/StatusText.h"

#include "diagram/app/StringIds.h"

namespace dorvik {

std::string StatusPrefix(std::string_view text)
{
    const std::size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? std::string() : std::string(text.substr(0, colon + 1));
}

std::optional<std::string> ComposeStatusText(int pane, const std::string& value, const platform::StringTable& strings)
{
    switch (pane) {
    case 1: return " " + StatusPrefix(strings.text(StrPaneDevice)) + value;
    case 2: return " " + StatusPrefix(strings.text(StrPaneRunState)) + value;
    case 3: return " " + value;
    case 4: return " " + StatusPrefix(strings.text(StrPaneModel)) + value;
    case 5: return StatusPrefix(strings.text(StrPanePage)) + value;
    default: return std::nullopt;
    }
}

} // namespace dorvik
