/*
 * Collects the glyph pictures by id: the blank one, then the rasterised stroke glyphs, then the
 * panel pieces parsed from text. The constructor throws when a drawn code has no preview picture,
 * the text is damaged or an id is already taken.
 */
#include "lcd/LcdGlyphPictures.h"

#include "lcd/GlyphArt.h"
#include "lcd/LcdStrokeFont.h"

#include <stdexcept>

namespace lcd {

LcdGlyphPictures::LcdGlyphPictures(std::string_view panelPieces)
{
    pictures_.emplace(BlankGlyphPicture, LcdGlyphBitmap{});
    for (int code = LcdStrokeFont::FirstCode; code <= LcdStrokeFont::LastCode; ++code) {
        const StrokeGlyph glyph = LcdStrokeFont::Glyph(code);
        // Codes without strokes get no picture here; forCode shows the blank one if their id stays
        // unfilled.
        if (glyph.empty()) continue;
        const auto id = LcdGlyphEntry(LcdGlyphTableKind::Preview, static_cast<std::uint8_t>(code));
        if (!id) throw std::logic_error("drawn code without a preview picture: " + std::to_string(code));
        // When codes share a picture id, emplace keeps the first one drawn.
        pictures_.emplace(*id, RasteriseStrokeGlyph(glyph));
    }

    const GlyphArtResult art = ParseGlyphArt(panelPieces);
    if (!art.ok()) throw std::runtime_error("LCD panel pieces: " + art.error);
    for (const GlyphArtPicture& p : art.pictures)
        if (!pictures_.emplace(p.id, p.bitmap).second)
            throw std::runtime_error("LCD panel pieces: picture " + std::to_string(p.id) + " is a character picture");
}

const LcdGlyphBitmap* LcdGlyphPictures::find(int picture) const
{
    const auto it = pictures_.find(picture);
    return it == pictures_.end() ? nullptr : &it->second;
}

const LcdGlyphBitmap& LcdGlyphPictures::forCode(LcdGlyphTableKind table, std::uint8_t code) const
{
    if (const LcdGlyphBitmap* p = find(LcdGlyphPicture(table, code))) return *p;
    // The constructor stores the blank picture first, so at() finds it.
    return pictures_.at(BlankGlyphPicture);
}

std::vector<int> LcdGlyphPictures::ids() const
{
    std::vector<int> out;
    out.reserve(pictures_.size());
    for (const auto& [id, bitmap] : pictures_) out.push_back(id);
    return out;
}

} // namespace lcd
