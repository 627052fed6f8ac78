/*
 * Builds a status pane's text by cutting a string-table label after its last colon and appending
 * the value, so the label "Mode: Run" with the value "Stop" gives pane 2 " Mode:Stop".
 */
#include "diagram/app/StatusText.h"

#include "diagram/model/StringIds.h"

namespace dorvik {

std::string StatusPrefix(std::string_view text)
{
    const std::size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? std::string() : std::string(text.substr(0, colon + 1));
}

std::optional<std::string> ComposeStatusText(int pane, const std::string& value, const platform::StringTable& strings)
{
    // Panes 1 to 4 start with a blank, pane 5 with its label.
    int label = 0;
    switch (pane) {
    case 1: label = StrPaneDevice; break;
    case 2: label = StrPaneRunState; break;
    // No label is looked up here, so the pane shows a blank and the bare value.
    case 3: break;
    case 4: label = StrPaneModel; break;
    case 5: label = StrPanePage; break;
    default: return std::nullopt;
    }
    std::string text = pane == 5 ? std::string() : std::string(" ");
    if (label != 0) text += StatusPrefix(strings.text(label));
    text += value;
    return text;
}

} // namespace dorvik
