/*
 * Edits a private copy of the glyph array through a slot cursor. Clearing and fetching both write
 * at the cursor, set the changed flag and advance, so repeated calls fill consecutive slots.
 */
#include "diagram/dialogs/screens/GlyphEditor.h"

#include "diagram/model/Big5Table.h"

#include <span>
#include <string>
#include <vector>

namespace dorvik {

GlyphEditor::GlyphEditor(const std::array<UserGlyph, UserGlyphCount>& glyphs, const GlyphFont* font, bool traditional,
                         std::filesystem::path big5Table)
    : m_glyphs(glyphs), font_(font), traditional_(traditional), big5Table_(std::move(big5Table))
{
}

bool GlyphEditor::FitsEdit(std::string_view utf8) const
{
    // Counts encoded bytes, not characters: 24 double-byte characters make 48 and fit, a 25th does
    // not.
    return EncodeLegacyText(utf8, traditional_ ? LegacyCharset::Big5 : LegacyCharset::Gb2312).size() <= GlyphTextLimit;
}

void GlyphEditor::SelectSlot(int slot)
{
    // Out-of-range slots are ignored. Together with the wrap in Advance this keeps m_nSlot a valid
    // index, which the writes below rely on.
    if (slot >= 0 && slot < static_cast<int>(UserGlyphCount)) m_nSlot = slot;
}

void GlyphEditor::ClearSlot()
{
    m_bChanged = 1;
    m_glyphs[static_cast<std::size_t>(m_nSlot)].fill(0);
    Advance();
}

GlyphFetchResult GlyphEditor::Fetch(std::string_view utf8)
{
    GlyphFetchResult result = GlyphFetchResult::Done;
    std::string text = EncodeLegacyText(utf8, traditional_ ? LegacyCharset::Big5 : LegacyCharset::Gb2312);
    if (traditional_) {
        std::vector<std::uint8_t> table;
        switch (LoadBig5Table(big5Table_, table)) {
        case Big5TableStatus::Ok:
            // The fixed-size span requires at least Big5TableSize bytes, so the table may be used
            // only under the Ok status.
            text = ConvertBig5ToGb(text, std::span<const std::uint8_t, Big5TableSize>(table.data(), Big5TableSize));
            break;
        case Big5TableStatus::Short: result = GlyphFetchResult::ShortTable; [[fallthrough]];
        case Big5TableStatus::Missing:
            // Without a whole table the Big5 codes are not converted; as GB2312 codes
            // they would name the wrong characters, so nothing is fetched.
            text.clear();
            break;
        }
    }
    for (const GbCode code : DoubleByteCodes(text)) {
        const std::optional<UserGlyph> glyph = font_ ? font_->Glyph(code) : std::nullopt;
        // A code without a glyph leaves the cursor where it is, so no gap appears between fetched
        // glyphs. Past slot 39 filling goes on at 0: 24 glyphs from slot 30 fill 30 to 39, then 0
        // to 13.
        if (!glyph) continue;
        m_bChanged = 1;
        m_glyphs[static_cast<std::size_t>(m_nSlot)] = *glyph;
        Advance();
    }
    return result;
}

} // namespace dorvik
