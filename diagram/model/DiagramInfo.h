#pragma once
// What the view keeps beside the diagram: the program information texts with the
// print sections, and the rules of the page count.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace dorvik {

struct ProgramInfo {
    // Texts 0 to 5 of the printed title block.
    std::array<std::string, 6> texts;
    bool printDiagram = true;
    bool printOperands = true;
    bool printHmi = true;
};

// The longest text of each information field, in code-page bytes.
inline constexpr std::array<std::size_t, 6> ProgramInfoLimits = {70, 70, 70, 110, 25, 25};

// The length of a UTF-8 text as the relay tools count it: one byte for an ASCII
// character, two for any other (a double-byte character).
std::size_t CodePageLength(std::string_view utf8);
// True when a text fits information field `index` (0 to 5); false outside.
bool ProgramInfoFits(std::size_t index, std::string_view utf8);

// The highest page on which a block lies (1 when there are none).
int HighestBlockPage(std::span<const int> blockPages);
// A page count below the highest used page needs the user's confirmation.
bool PageCountNeedsConfirm(int pages, int highestPage);
// The count shown again when a smaller count is refused: the larger of the current
// count and the highest used page.
int RefusedPageCount(int currentPages, int highestPage);

} // namespace dorvik
