#pragma once
// Reading glyph pictures drawn as text: a header line "picture <id> <free text>" and
// then the rows of the picture, top first, 10 characters each, '#' ink and '.' paper;
// 16 rows for a cell, 2 for a cursor strip. Blank lines and lines starting with '#'
// outside a picture are ignored.
#include "lcd/LcdGlyphBitmap.h"

#include <string>
#include <string_view>
#include <vector>

namespace lcd {

struct GlyphArtPicture {
    int id = 0;
    std::string title; // the header's text after the id
    LcdGlyphBitmap bitmap;
};

struct GlyphArtResult {
    std::vector<GlyphArtPicture> pictures;
    std::string error; // "line N: ..." when the text is damaged; then `pictures` is empty
    bool ok() const { return error.empty(); }
};

// Picture ids run from 1 to MaxGlyphPictureId.
constexpr int MaxGlyphPictureId = 999;

GlyphArtResult ParseGlyphArt(std::string_view text);

} // namespace lcd
