#pragma once
// LcdGlyphTable: which glyph picture shows an LCD character code. Two tables: the
// panel table paints the emulated LCD (it adds the program line pieces, the cursor
// strips, a few small symbols, the full block and the cross mark), the preview table
// draws text screens in the print preview. A code without an entry shows the blank
// picture in both.
#include <cstdint>
#include <optional>

namespace lcd {

enum class LcdGlyphTableKind { Panel, Preview };

// The blank picture, the glyph of the space (code 32).
constexpr int BlankGlyphPicture = 46;
// The cursor strips drawn under a panel cell (10 by 2): off (paper) and on (ink).
constexpr int CursorStripOffPicture = 282;
constexpr int CursorStripOnPicture = 283;

// The picture of `code`, or nothing when the table has no entry for it.
std::optional<int> LcdGlyphEntry(LcdGlyphTableKind table, std::uint8_t code);
// The picture to draw for `code`: its entry, or the blank picture. Total over 0..255.
int LcdGlyphPicture(LcdGlyphTableKind table, std::uint8_t code);

// The 20 by 16 picture of a double-width glyph, for the byte n that follows a 255:
// n 53..119 give 315..381, 120, 121 and 128 give 386, 387 and 388; any other n the
// blank picture.
int LcdWideGlyphPicture(std::uint8_t n);

} // namespace lcd
