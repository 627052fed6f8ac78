#include "diagram/dialogs/screens/GlyphEditor.h"
#include "diagram/model/Big5Table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dorvik {
namespace {

// A font of the first 16 rows of codes, each glyph filled with (row * 94 + column) & 0xFF
// in its first byte and 0x80 in its last.
GlyphFont SyntheticFont(int rows = 16)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rows) * 94 * GlyphBytes, 0);
    for (std::size_t g = 0; g < bytes.size() / GlyphBytes; ++g) {
        bytes[g * GlyphBytes] = static_cast<std::uint8_t>(g & 0xFF);
        bytes[g * GlyphBytes + 31] = 0x80;
    }
    return GlyphFont(std::move(bytes));
}

std::uint8_t FirstByteOf(GbCode code) { return static_cast<std::uint8_t>(((code.c1 - 0xA1) * 94 + (code.c2 - 0xA1)) & 0xFF); }

struct GlyphEditorFixture : ::testing::Test {
    std::array<UserGlyph, UserGlyphCount> glyphs{};
    GlyphFont font = SyntheticFont();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("glyph-editor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(GlyphEditorFixture, FetchedCharactersFillConsecutiveSlotsAndWrap)
{
    GlyphEditor e(glyphs, &font, false, dir / "b2g.dat");
    e.SelectSlot(38);
    // Three GB2312 characters (B0A1, B0A2, B0A3) with ASCII between them.
    EXPECT_EQ(e.Fetch("啊a阿 埃"), GlyphFetchResult::Done);
    EXPECT_EQ(e.Glyphs()[38][0], FirstByteOf({0xB0, 0xA1}));
    EXPECT_EQ(e.Glyphs()[39][0], FirstByteOf({0xB0, 0xA2}));
    EXPECT_EQ(e.Glyphs()[0][0], FirstByteOf({0xB0, 0xA3}));
    EXPECT_EQ(e.Glyphs()[0][31], 0x80);
    EXPECT_EQ(e.Slot(), 1);
    EXPECT_TRUE(e.Changed());
}

TEST_F(GlyphEditorFixture, AsciiAndCodesOutsideTheFontFillNoSlot)
{
    const GlyphFont shortFont = SyntheticFont(1); // row 0xA1 only
    GlyphEditor e(glyphs, &shortFont, false, dir / "b2g.dat");
    e.Fetch("abc 123");
    e.Fetch("\xb0\xa1 \xff\xfe"); // raw bytes that are no UTF-8 text
    e.Fetch("啊"); // B0A1: its glyph lies past the end of the file
    EXPECT_EQ(e.Slot(), 0);
    EXPECT_FALSE(e.Changed());
    EXPECT_EQ(e.Glyphs(), glyphs);
    e.Fetch("、"); // A1A2 lies inside
    EXPECT_EQ(e.Slot(), 1);
    EXPECT_EQ(e.Glyphs()[0][0], 1);
}

TEST_F(GlyphEditorFixture, ClearEmptiesTheSlotAndWraps)
{
    glyphs[39].fill(0xFF);
    GlyphEditor e(glyphs, &font, false, {});
    e.SelectSlot(39);
    e.ClearSlot();
    EXPECT_EQ(e.Glyphs()[39], UserGlyph{});
    EXPECT_EQ(e.Slot(), 0);
    EXPECT_TRUE(e.Changed());

    GlyphEditor moved(glyphs, &font, false, {});
    moved.SelectSlot(5);
    moved.SelectSlot(40); // outside: ignored
    EXPECT_EQ(moved.Slot(), 5);
    EXPECT_FALSE(moved.Changed());
}

// On a Traditional Chinese system the Big5 bytes go through the table first.
TEST_F(GlyphEditorFixture, Big5TextGoesThroughTheTable)
{
    const std::string typed = "一二";
    const std::string big5 = EncodeLegacyText(typed, LegacyCharset::Big5);
    ASSERT_EQ(big5.size(), 4u);
    std::vector<char> table(Big5TableSize, 0);
    auto map = [&](std::size_t at, std::uint8_t c1, std::uint8_t c2) {
        const std::size_t k = static_cast<std::uint8_t>(big5[at]) * 256u + static_cast<std::uint8_t>(big5[at + 1]);
        table[2 * k] = static_cast<char>(c1);
        table[2 * k + 1] = static_cast<char>(c2);
    };
    map(0, 0xA3, 0xA1);
    map(2, 0xA4, 0xA5);
    std::ofstream(dir / "b2g.dat", std::ios::binary).write(table.data(), static_cast<std::streamsize>(table.size()));

    GlyphEditor e(glyphs, &font, true, dir / "b2g.dat");
    EXPECT_TRUE(e.FitsEdit(std::string(24, 'a') + std::string(12, 'b')));
    EXPECT_EQ(e.Fetch(typed), GlyphFetchResult::Done);
    EXPECT_EQ(e.Glyphs()[0][0], FirstByteOf({0xA3, 0xA1}));
    EXPECT_EQ(e.Glyphs()[1][0], FirstByteOf({0xA4, 0xA5}));
    EXPECT_EQ(e.Slot(), 2);

    // A table that is too short converts nothing and is reported; a missing one is not.
    std::ofstream(dir / "short.dat", std::ios::binary).write(table.data(), 1000);
    GlyphEditor shortTable(glyphs, &font, true, dir / "short.dat");
    EXPECT_EQ(shortTable.Fetch(typed), GlyphFetchResult::ShortTable);
    EXPECT_EQ(shortTable.Slot(), 0);
    GlyphEditor missing(glyphs, &font, true, dir / "none.dat");
    EXPECT_EQ(missing.Fetch(typed), GlyphFetchResult::Done);
    EXPECT_EQ(missing.Slot(), 0);
    EXPECT_FALSE(missing.Changed());
}

TEST(GlyphEditorLimits, TheEditHoldsFortyEightBytes)
{
    const std::array<UserGlyph, UserGlyphCount> glyphs{};
    GlyphEditor e(glyphs, nullptr, false, {});
    std::string text;
    for (int i = 0; i < 24; ++i) text += "啊";
    EXPECT_TRUE(e.FitsEdit(text));
    EXPECT_FALSE(e.FitsEdit(text + "a"));
    e.Fetch(text); // no font: nothing
    EXPECT_EQ(e.Slot(), 0);
}

} // namespace
} // namespace dorvik
