/*
 * Turns the built-in hex glyphs into 20 by 16 bitmaps once, in the constructor, and then answers
 * lookups by glyph number from a map. A lookup by picture id first turns the id back into a
 * number. Returned pointers aim into that map, so they last only as long as the LcdWideGlyphs
 * object.
 */
#include "lcd/LcdWideGlyphs.h"

#include "lcd/LcdGlyphTable.h"

#include <bit>

namespace lcd {

namespace {

std::optional<int> HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

constexpr int Margin = (LcdWideGlyphBitmap::Width - 16) / 2;

} // namespace

bool LcdWideGlyphBitmap::ink(int x, int y) const
{
    if (x < 0 || x >= Width || y < 0 || y >= Height) return false;
    return ((rows[static_cast<std::size_t>(y)] >> (Width - 1 - x)) & 1u) != 0;
}

int LcdWideGlyphBitmap::inkCount() const
{
    int n = 0;
    for (std::uint32_t r : rows) n += std::popcount(r);
    return n;
}

std::optional<LcdWideGlyphBitmap> WideGlyphFromHex(std::string_view hex)
{
    if (hex.size() != 64) return std::nullopt;
    LcdWideGlyphBitmap b;
    for (int y = 0; y < LcdWideGlyphBitmap::Height; ++y) {
        std::uint32_t row = 0;
        for (int k = 0; k < 4; ++k) {
            const auto v = HexValue(hex[static_cast<std::size_t>(4 * y + k)]);
            if (!v) return std::nullopt;
            row = (row << 4) | static_cast<std::uint32_t>(*v);
        }
        // With a Margin of 2 the row 8001 becomes 0x20004, which ink() reads as pixels 2 and 17,
        // leaving two blank columns on each side.
        b.rows[static_cast<std::size_t>(y)] = row << Margin;
    }
    return b;
}

std::optional<int> LcdWideGlyphNumberOfPicture(int picture)
{
    for (int n : {53, 120, 121, 128}) {
        // Taken from the forward mapping so that both directions agree: picture 316 gives 53 + 316
        // - 315 = 54.
        const int first = LcdWideGlyphPicture(static_cast<std::uint8_t>(n));
        if (n == 53 && picture >= first && picture <= first + (119 - 53)) return n + picture - first;
        if (n != 53 && picture == first) return n;
    }
    return std::nullopt;
}

LcdWideGlyphs::LcdWideGlyphs()
{
    // A glyph whose text does not parse is skipped, so its lookup gives nullptr; a repeated number
    // keeps the last.
    for (const LcdWideGlyphSource& s : LcdWideGlyphSources())
        if (const auto bitmap = WideGlyphFromHex(s.hex)) glyphs_[s.number] = *bitmap;
}

const LcdWideGlyphBitmap* LcdWideGlyphs::forNumber(int n) const
{
    const auto it = glyphs_.find(n);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const LcdWideGlyphBitmap* LcdWideGlyphs::forPicture(int picture) const
{
    const auto n = LcdWideGlyphNumberOfPicture(picture);
    return n ? forNumber(*n) : nullptr;
}

} // namespace lcd
