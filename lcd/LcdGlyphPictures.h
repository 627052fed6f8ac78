#pragma once
// The glyph pictures of the LCD by picture id: the character pictures, rasterised from
// LcdStrokeFont at two pixels a dot under the ids of the preview table, the blank
// picture, and the panel-only pieces drawn as text in resources/selvan/lcd-panel-shapes.txt
// (built into the program). Look a code up through LcdGlyphTable; forCode does both.
#include "lcd/LcdGlyphBitmap.h"
#include "lcd/LcdGlyphTable.h"

#include <map>
#include <string_view>
#include <vector>

namespace lcd {

// The text of the panel-only pieces, as built into the program.
std::string_view LcdPanelPiecesText();

class LcdGlyphPictures {
public:
    // Builds every picture. Throws std::runtime_error when `panelPieces` is damaged or
    // gives an id that a character picture already has.
    explicit LcdGlyphPictures(std::string_view panelPieces = LcdPanelPiecesText());

    // The picture with this id, or nullptr.
    const LcdGlyphBitmap* find(int picture) const;
    // The picture that `table` shows for `code`; the blank picture for a code without
    // an entry.
    const LcdGlyphBitmap& forCode(LcdGlyphTableKind table, std::uint8_t code) const;
    // Every id, ascending.
    std::vector<int> ids() const;

private:
    std::map<int, LcdGlyphBitmap> pictures_;
};

} // namespace lcd
