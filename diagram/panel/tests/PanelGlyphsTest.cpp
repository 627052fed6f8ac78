/*
 * Checks the conversions between character codes, LCD glyph numbers and digits. The forward
 * mapping is pinned at the edges of its ranges, then codes 0 to 255 are sent to a glyph and back.
 * The return trip is judged by glyph rather than by code, because some codes share a glyph.
 */
#include "diagram/dialogs/screens/ScreenCodes.h"
#include "diagram/panel/PanelGlyphs.h"

#include <gtest/gtest.h>

namespace dorvik {
namespace {

TEST(PanelGlyphs, CharacterCodesMapAtEveryRangeBoundary)
{
    struct Case { int code; int glyph; };
    // Ranges differ by a fixed offset: 48 to 57 add 247, 123 to 127 add 384, and 217 to 231 add
    // 270. Glyph 279 is the one for a space (32 + 247) and also the fallback for codes without a
    // glyph, such as 239.
    const Case cases[] = {
        {0, 279},   {15, 279},  {16, 263},  {17, 264},  {18, 279},  {31, 279},  {32, 279},
        {48, 295},  {57, 304},  {65, 312},  {122, 369}, {123, 507}, {127, 511}, {128, 375},
        {159, 406}, {160, 413}, {216, 469}, {217, 487}, {231, 501}, {232, 499}, {238, 505},
        {239, 279}, {240, 279}, {243, 279}, {244, 471}, {245, 470}, {246, 475}, {247, 279},
        {248, 800}, {252, 804}, {253, 473}, {254, 279}, {255, 279},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LcdGlyphFromCharCode(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
    // The text rows leave a cell alone for a code without a glyph.
    EXPECT_FALSE(LcdGlyphOfCharCode(239).has_value());
    EXPECT_FALSE(LcdGlyphOfCharCode(15).has_value());
}

TEST(PanelGlyphs, EveryGlyphPaintsTheCharacterItCameFrom)
{
    // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
    // never end.
    for (int c = 0; c < 256; ++c) {
        const auto g = LcdGlyphOfCharCode(static_cast<std::uint8_t>(c));
        if (!g) continue;
        // The panel paints a glyph number as the character the screen editor's table
        // names for it.
        const auto back = GlyphCharCode(*g);
        // Has to be an ASSERT, since the optional is dereferenced just below.
        ASSERT_TRUE(back.has_value()) << c;
        // 229..231 share their glyphs 499..501 with 232..234, which the editor places:
        // those numbers show 232..234.
        EXPECT_EQ(LcdGlyphFromCharCode(*back), *g) << c;
        if (c >= 229 && c <= 234) {
            // Both triples fold onto the upper one: 229 and 232 give 232, and 231 and 234 give
            // 234.
            EXPECT_EQ(*back, 232 + (c - 229) % 3) << c;
        }
    }
    EXPECT_FALSE(GlyphCharCode(Glyph::FullBlock).has_value());
    EXPECT_FALSE(GlyphCharCode(-5).has_value());
    EXPECT_FALSE(GlyphCharCode(100000).has_value());
}

TEST(PanelGlyphs, SmallConversions)
{
    EXPECT_EQ(LcdGlyphFromChar('0'), 295);
    EXPECT_EQ(LcdGlyphFromChar('z'), 'z' + 247);
    EXPECT_EQ(LcdGlyphFromChar('-'), 292);
    EXPECT_EQ(LcdGlyphFromChar('.'), 293);
    EXPECT_EQ(LcdGlyphFromChar(':'), 305);
    // A character without a conversion here becomes the blank glyph, 279.
    EXPECT_EQ(LcdGlyphFromChar('='), 279);
    EXPECT_EQ(LcdGlyphFromHexChar('F'), 317);
    EXPECT_EQ(DigitFromLcdGlyph(295), 0);
    EXPECT_EQ(DigitFromLcdGlyph(304), 9);
    // Hex letters do not follow the digits directly: 0 to 9 are glyphs 295 to 304, while A to F
    // are 312 to 317.
    EXPECT_EQ(DigitFromLcdGlyph(312), 10);
    EXPECT_EQ(DigitFromLcdGlyph(317), 15);
    EXPECT_EQ(HexDigitChar(9), '9');
    EXPECT_EQ(HexDigitChar(15), 'F');
    EXPECT_EQ(HexDigitValue('B'), 11);
    // An invalid digit yields 0, so the result alone cannot tell it from a real '0'.
    EXPECT_EQ(HexDigitValue('g'), 0);
    EXPECT_EQ(RefLetterBlockType(LcdGlyphFromChar('T')), 20);
    EXPECT_EQ(RefLetterBlockType(LcdGlyphFromChar('C')), 21);
    EXPECT_EQ(RefLetterBlockType(LcdGlyphFromChar('A')), 3);
    EXPECT_EQ(RefLetterBlockType(LcdGlyphFromChar('B')), -1);
    EXPECT_TRUE(IsRefLetterGlyph(LcdGlyphFromChar('A')));
    // Reference letters are case-sensitive: 'a' has a glyph of its own and is not accepted for
    // 'A'.
    EXPECT_FALSE(IsRefLetterGlyph(LcdGlyphFromChar('a')));
}

} // namespace
} // namespace dorvik
