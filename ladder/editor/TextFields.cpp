#include "ladder/editor/TextFields.h"

namespace selvan {

std::string CutTextField(std::string_view text, std::size_t maxBytes)
{
    const auto end = text.find_first_of(std::string_view("\r\n\0", 3));
    if (end != std::string_view::npos) text = text.substr(0, end);
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t n = maxBytes;
    // Step back over continuation bytes so that no character is cut in two.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

} // namespace selvan
