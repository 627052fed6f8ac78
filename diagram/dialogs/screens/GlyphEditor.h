#pragma once
// The user glyph editor without its window: 40 glyph slots with a slot cursor, filled
// from the glyph font by typing Chinese characters (GB2312, or Big5 converted through
// the table on a Traditional Chinese system) and emptied one by one.
#include "diagram/model/Diagram.h"
#include "diagram/model/GlyphFont.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace dorvik {

// The edit holds at most this many bytes of the legacy text.
inline constexpr std::size_t GlyphTextLimit = 48;

enum class GlyphFetchResult {
    Done,
    ShortTable, // the Big5 table is too short: the text went unconverted, the user is told
};

class GlyphEditor {
public:
    // `font`: the glyph font (null: nothing can be fetched). `big5Table`: the table file,
    // read at every fetch when `traditional` is set.
    GlyphEditor(const std::array<UserGlyph, UserGlyphCount>& glyphs, const GlyphFont* font, bool traditional,
                std::filesystem::path big5Table);

    // Whether a typed text fits the edit (its legacy bytes at most GlyphTextLimit).
    bool FitsEdit(std::string_view utf8) const;

    int Slot() const { return m_nSlot; }
    void SelectSlot(int slot);
    // Empties the current slot and moves on, from 39 to 0.
    void ClearSlot();
    // Copies the glyph of each double-byte character of a typed UTF-8 text into
    // consecutive slots from the cursor on. Bytes that form no valid code, and codes
    // whose glyph does not lie inside the font file, fill no slot.
    GlyphFetchResult Fetch(std::string_view utf8);

    bool Changed() const { return m_bChanged != 0; }
    const std::array<UserGlyph, UserGlyphCount>& Glyphs() const { return m_glyphs; }

private:
    void Advance() { m_nSlot = (m_nSlot + 1) % static_cast<int>(UserGlyphCount); }

    std::array<UserGlyph, UserGlyphCount> m_glyphs;
    const GlyphFont* font_;
    bool traditional_;
    std::filesystem::path big5Table_;
    int m_nSlot = 0;
    int m_bChanged = 0;
};

} // namespace dorvik
