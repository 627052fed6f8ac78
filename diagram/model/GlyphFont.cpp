/*
 * Finds glyph bitmaps in a font file held in memory and collects those of the emulated LCD's
 * built-in characters. A double-byte code is turned into a byte offset, from which GlyphFont
 * copies one glyph. BuiltinGlyphSlot and LoadBuiltinGlyphs number the built-in characters alike,
 * as row times BuiltinGlyphsPerRow plus column, so a slot found from a character's text is also
 * its index in the loaded table. This holds only while the text and code tables keep the same
 * order.
 */
#include "diagram/model/GlyphFont.h"

#include "platform/FileAccess.h"

#include <algorithm>

namespace dorvik {

namespace {

// The characters the emulated LCD shows with its built-in glyphs, and their GB2312 codes.
constexpr std::array<std::string_view, BuiltinGlyphRows> BuiltinTexts = {
    "置远端控制日一二三四五六七八九十",
    "梯形图功能块运行停止清除程序读入",
    "记忆卡设中时间密码选择语言第文背",
    "光简体是否无偏定保持实钟版本增益",
    "甲乙丙丁多重输模拟量空存储器出参",
    "数写系统方错误告警",
};

constexpr std::array<std::array<GbCode, BuiltinGlyphsPerRow>, BuiltinGlyphRows> BuiltinCodes = {{
    {{{0xD6, 0xC3}, {0xD4, 0xB6}, {0xB6, 0xCB}, {0xBF, 0xD8}, {0xD6, 0xC6}, {0xC8, 0xD5}, {0xD2, 0xBB}, {0xB6, 0xFE},
      {0xC8, 0xFD}, {0xCB, 0xC4}, {0xCE, 0xE5}, {0xC1, 0xF9}, {0xC6, 0xDF}, {0xB0, 0xCB}, {0xBE, 0xC5}, {0xCA, 0xAE}}},
    {{{0xCC, 0xDD}, {0xD0, 0xCE}, {0xCD, 0xBC}, {0xB9, 0xA6}, {0xC4, 0xDC}, {0xBF, 0xE9}, {0xD4, 0xCB}, {0xD0, 0xD0},
      {0xCD, 0xA3}, {0xD6, 0xB9}, {0xC7, 0xE5}, {0xB3, 0xFD}, {0xB3, 0xCC}, {0xD0, 0xF2}, {0xB6, 0xC1}, {0xC8, 0xEB}}},
    {{{0xBC, 0xC7}, {0xD2, 0xE4}, {0xBF, 0xA8}, {0xC9, 0xE8}, {0xD6, 0xD0}, {0xCA, 0xB1}, {0xBC, 0xE4}, {0xC3, 0xDC},
      {0xC2, 0xEB}, {0xD1, 0xA1}, {0xD4, 0xF1}, {0xD3, 0xEF}, {0xD1, 0xD4}, {0xB5, 0xDA}, {0xCE, 0xC4}, {0xB1, 0xB3}}},
    {{{0xB9, 0xE2}, {0xBC, 0xF2}, {0xCC, 0xE5}, {0xCA, 0xC7}, {0xB7, 0xF1}, {0xCE, 0xDE}, {0xC6, 0xAB}, {0xB6, 0xA8},
      {0xB1, 0xA3}, {0xB3, 0xD6}, {0xCA, 0xB5}, {0xD6, 0xD3}, {0xB0, 0xE6}, {0xB1, 0xBE}, {0xD4, 0xF6}, {0xD2, 0xE6}}},
    {{{0xBC, 0xD7}, {0xD2, 0xD2}, {0xB1, 0xFB}, {0xB6, 0xA1}, {0xB6, 0xE0}, {0xD6, 0xD8}, {0xCA, 0xE4}, {0xC4, 0xA3},
      {0xC4, 0xE2}, {0xC1, 0xBF}, {0xBF, 0xD5}, {0xB4, 0xE6}, {0xB4, 0xA2}, {0xC6, 0xF7}, {0xB3, 0xF6}, {0xB2, 0xCE}}},
    {{{0xCA, 0xFD}, {0xD0, 0xB4}, {0xCF, 0xB5}, {0xCD, 0xB3}, {0xB7, 0xBD}, {0xB4, 0xED}, {0xCE, 0xF3}, {0xB8, 0xE6},
      {0xBE, 0xAF}}},
}};
// The last row fills only 9 entries; these lengths keep its unused ones out of BuiltinGlyphCodes
// and must change along with the tables.
constexpr std::array<std::size_t, BuiltinGlyphRows> BuiltinRowLengths = {16, 16, 16, 16, 16, 9};

} // namespace

std::optional<std::uint64_t> GlyphFontOffset(GbCode code)
{
    // Tested before the subtraction, since a byte below GbFirstByte would give a negative
    // difference that wraps to a huge unsigned offset.
    if (!IsDoubleByteCode(code)) return std::nullopt;
    const auto index = static_cast<std::uint64_t>(code.c1 - GbFirstByte) * GbRowLength +
                       static_cast<std::uint64_t>(code.c2 - GbFirstByte);
    return index * GlyphBytes;
}

std::vector<GbCode> DoubleByteCodes(std::string_view text)
{
    std::vector<GbCode> codes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c1 = static_cast<std::uint8_t>(text[i]);
        // Passes over single-byte characters, and over a lead byte that ends the text without a
        // partner.
        if (c1 < GbFirstByte || i + 1 >= text.size()) continue;
        const GbCode code{c1, static_cast<std::uint8_t>(text[i + 1])};
        // After a rejected pair only one byte is skipped, so the second byte is tried again as a
        // possible lead byte.
        if (!IsDoubleByteCode(code)) continue;
        codes.push_back(code);
        ++i;
    }
    return codes;
}

std::unique_ptr<GlyphFont> GlyphFont::Open(const std::filesystem::path& file, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    const platform::FileStatus st = platform::ReadFileBytes(file, GlyphFontFullSize, bytes);
    if (!st) {
        if (error) *error = st.error;
        return nullptr;
    }
    // A file shorter than the full font is accepted from one glyph upward; Glyph then returns
    // nothing for the codes beyond its end.
    if (bytes.size() < GlyphBytes) {
        if (error) *error = file.string() + ": " + std::to_string(bytes.size()) + " bytes, not even one glyph";
        return nullptr;
    }
    return std::make_unique<GlyphFont>(std::move(bytes));
}

GlyphFont::GlyphFont(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes))
{
    // Drops surplus bytes here as well, since a font can also be constructed without Open.
    if (bytes_.size() > GlyphFontFullSize) bytes_.resize(GlyphFontFullSize);
}

std::optional<UserGlyph> GlyphFont::Glyph(GbCode code) const
{
    const std::optional<std::uint64_t> offset = GlyphFontOffset(code);
    // The whole glyph must lie within the data: with exactly two glyphs loaded, offset GlyphBytes
    // passes and 2 * GlyphBytes does not.
    if (!offset || *offset + GlyphBytes > bytes_.size()) return std::nullopt;
    UserGlyph glyph{};
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(*offset), GlyphBytes, glyph.begin());
    return glyph;
}

std::string_view BuiltinGlyphText(int row)
{
    return row >= 0 && row < BuiltinGlyphRows ? BuiltinTexts[static_cast<std::size_t>(row)] : std::string_view();
}

std::span<const GbCode> BuiltinGlyphCodes(int row)
{
    if (row < 0 || row >= BuiltinGlyphRows) return {};
    const auto r = static_cast<std::size_t>(row);
    return std::span<const GbCode>(BuiltinCodes[r]).first(BuiltinRowLengths[r]);
}

int BuiltinGlyphSlot(std::string_view character)
{
    // Every character of the table is three bytes of UTF-8.
    if (character.size() != 3) return -1;
    for (int r = 0; r < BuiltinGlyphRows; ++r) {
        const std::string_view text = BuiltinTexts[static_cast<std::size_t>(r)];
        // Steps by whole characters, so a match cannot straddle two of them. In row 1 the third
        // character has k = 6 and gives slot BuiltinGlyphsPerRow + 2.
        for (std::size_t k = 0; k + 3 <= text.size(); k += 3)
            if (text.substr(k, 3) == character) return r * BuiltinGlyphsPerRow + static_cast<int>(k / 3);
    }
    return -1;
}

BuiltinGlyphTable LoadBuiltinGlyphs(const GlyphFont& font)
{
    // Starts zeroed, so slots without a character and glyphs the font lacks stay blank.
    BuiltinGlyphTable table{};
    for (int r = 0; r < BuiltinGlyphRows; ++r) {
        const std::span<const GbCode> codes = BuiltinGlyphCodes(r);
        for (std::size_t k = 0; k < codes.size(); ++k)
            if (const std::optional<UserGlyph> g = font.Glyph(codes[k]))
                table[static_cast<std::size_t>(r * BuiltinGlyphsPerRow) + k] = *g;
    }
    return table;
}

} // namespace dorvik
