#pragma once
// The double-width glyphs of the emulated LCD (the byte n after a 255): real hanzi
// chosen for the Chinese panel texts, drawn at build time from unifont's 16 x 16
// glyphs (resources/selvan/lcd-wide-glyphs.txt names them) and centred in a 20 x 16
// cell.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace lcd {

struct LcdWideGlyphSource {
    int number;              // n, the byte after 255
    char32_t codePoint;      // the hanzi shown
    const char* hex;         // unifont's 16 x 16 glyph: 64 hex digits, 4 per row
};

// The glyphs as the build took them from unifont.
std::span<const LcdWideGlyphSource> LcdWideGlyphSources();

struct LcdWideGlyphBitmap {
    static constexpr int Width = 20;
    static constexpr int Height = 16;
    // Row y, pixel x is bit (Width - 1 - x).
    std::array<std::uint32_t, Height> rows{};

    bool ink(int x, int y) const;
    int inkCount() const;
};

// A 16 x 16 glyph of 64 hex digits centred in the 20-pixel cell; nothing for a text
// that is not 64 hex digits.
std::optional<LcdWideGlyphBitmap> WideGlyphFromHex(std::string_view hex);

// The wide-glyph number that picture `picture` shows (315..381 for 53..119, 386, 387,
// 388 for 120, 121, 128), or nothing.
std::optional<int> LcdWideGlyphNumberOfPicture(int picture);

class LcdWideGlyphs {
public:
    LcdWideGlyphs();
    // The glyph of number n or of a picture id; nullptr where the panel has none.
    const LcdWideGlyphBitmap* forNumber(int n) const;
    const LcdWideGlyphBitmap* forPicture(int picture) const;

private:
    std::map<int, LcdWideGlyphBitmap> glyphs_;
};

} // namespace lcd
