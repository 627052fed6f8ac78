/*
 * Measures program texts in code-page bytes against the limit of their field, and holds the
 * arithmetic for a page count set below the last used page.
 */
#include "diagram/model/DiagramInfo.h"

#include <algorithm>

namespace dorvik {

std::size_t CodePageLength(std::string_view utf8)
{
    std::size_t length = 0;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Continuation bytes add nothing: an ASCII letter followed by one three-byte character
        // counts 1 + 2 = 3.
        if (b < 0x80) length += 1;
        else if ((b & 0xC0) != 0x80) length += 2; // the lead byte of a multi-byte character
    }
    return length;
}

bool ProgramInfoFits(std::size_t index, std::string_view utf8)
{
    return index < ProgramInfoLimits.size() && CodePageLength(utf8) <= ProgramInfoLimits[index];
}

int HighestBlockPage(std::span<const int> blockPages)
{
    int highest = 1;
    for (int page : blockPages) highest = std::max(highest, page);
    return highest;
}

bool PageCountNeedsConfirm(int pages, int highestPage) { return pages < highestPage; }

int RefusedPageCount(int currentPages, int highestPage) { return std::max(currentPages, highestPage); }

} // namespace dorvik
