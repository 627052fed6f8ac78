#include "diagram/model/Big5Table.h"
#include "diagram/model/GlyphFont.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace dorvik;

namespace {

// A glyph whose every byte tells the code it belongs to.
UserGlyph MarkedGlyph(GbCode code)
{
    UserGlyph g{};
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = static_cast<std::uint8_t>(code.c1 ^ code.c2 ^ i);
    return g;
}

// A font of the first `rows` GB2312 rows, each glyph marked with its code.
std::vector<std::uint8_t> MarkedFont(int rows)
{
    std::vector<std::uint8_t> bytes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < GbRowLength; ++c) {
            const UserGlyph g = MarkedGlyph({static_cast<std::uint8_t>(0xA1 + r), static_cast<std::uint8_t>(0xA1 + c)});
            bytes.insert(bytes.end(), g.begin(), g.end());
        }
    return bytes;
}

std::vector<std::uint8_t> Big5TableWith(std::initializer_list<std::pair<int, int>> entries)
{
    std::vector<std::uint8_t> table(Big5TableSize, 0);
    for (const auto& [big5, gb] : entries) {
        table[2 * static_cast<std::size_t>(big5)] = static_cast<std::uint8_t>(gb >> 8);
        table[2 * static_cast<std::size_t>(big5) + 1] = static_cast<std::uint8_t>(gb & 0xFF);
    }
    return table;
}

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(GlyphFont, OffsetsOnlyForValidDoubleByteCodes)
{
    struct Case {
        GbCode code;
        std::optional<std::uint64_t> offset;
    };
    const Case cases[] = {
        {{0xA1, 0xA1}, 0},
        {{0xA1, 0xA2}, 32},
        {{0xB0, 0xA1}, (15 * 94) * 32},
        {{0xD2, 0xBB}, ((0xD2 - 0xA1) * 94 + (0xBB - 0xA1)) * 32},
        {{0xFE, 0xFE}, GlyphFontFullSize - 32},
        {{0xA1, 0xA0}, std::nullopt}, // would lie before the file
        {{0xA0, 0xA1}, std::nullopt},
        {{0xB0, 0x41}, std::nullopt}, // ASCII second byte
        {{0xFF, 0xA1}, std::nullopt},
        {{0xA1, 0xFF}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphFontOffset(c.code), c.offset) << std::hex << int(c.code.c1) << ' ' << int(c.code.c2);
}

TEST(GlyphFont, ReadsTheGlyphAtTheCodesOffsetAndNothingOutsideTheFile)
{
    const GlyphFont font(MarkedFont(2));
    EXPECT_EQ(font.Glyph({0xA1, 0xA1}), MarkedGlyph({0xA1, 0xA1}));
    EXPECT_EQ(font.Glyph({0xA2, 0xFE}), MarkedGlyph({0xA2, 0xFE}));
    EXPECT_EQ(font.Glyph({0xA3, 0xA1}), std::nullopt); // beyond the last row the file holds
    EXPECT_EQ(font.Glyph({0xA1, 0x20}), std::nullopt);

    // A file that ends inside a glyph: that glyph is not read, the one before it is.
    std::vector<std::uint8_t> cut = MarkedFont(1);
    cut.resize(cut.size() - 1);
    const GlyphFont shortFont(std::move(cut));
    EXPECT_EQ(shortFont.Glyph({0xA1, 0xFD}), MarkedGlyph({0xA1, 0xFD}));
    EXPECT_EQ(shortFont.Glyph({0xA1, 0xFE}), std::nullopt);
}

TEST(GlyphFont, OpenRefusesMissingAndEmptyFiles)
{
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    std::string error;
    EXPECT_EQ(GlyphFont::Open(base / "none.FON", &error), nullptr);
    EXPECT_FALSE(error.empty());

    WriteBytes(base / "tiny.FON", std::vector<std::uint8_t>(31, 0xFF));
    error.clear();
    EXPECT_EQ(GlyphFont::Open(base / "tiny.FON", &error), nullptr);
    EXPECT_NE(error.find("not even one glyph"), std::string::npos);

    WriteBytes(base / "two.FON", MarkedFont(2));
    const auto font = GlyphFont::Open(base / "two.FON");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Glyph({0xA2, 0xB0}), MarkedGlyph({0xA2, 0xB0}));
}

TEST(GlyphFont, DoubleByteCodesSkipInvalidBytes)
{
    struct Case {
        std::string text;
        std::vector<GbCode> codes;
    };
    const Case cases[] = {
        {Bytes({0xD6, 0xD0, 0xCE, 0xC4}), {{0xD6, 0xD0}, {0xCE, 0xC4}}},
        {"AB" + Bytes({0xD6, 0xD0}) + "7", {{0xD6, 0xD0}}},                // ASCII fills nothing
        {Bytes({0xD6}), {}},                                               // lead byte at the end
        {Bytes({0xD6, 0x41, 0xCE, 0xC4}), {{0xCE, 0xC4}}},                 // lead byte before ASCII
        {Bytes({0xA1, 0xA0, 0xB0, 0xA1}), {{0xB0, 0xA1}}},                 // second byte below 0xA1
        {Bytes({0xFF, 0xB0, 0xA1}), {{0xB0, 0xA1}}},                       // 0xFF starts no code
        {Bytes({0xB0, 0xFF, 0xB0, 0xA1}), {{0xB0, 0xA1}}},                 // nor ends one
        {Bytes({0x00, 0xB0, 0xA1, 0x00, 0x00}), {{0xB0, 0xA1}}},           // zero pairs of a conversion
    };
    for (const Case& c : cases) EXPECT_EQ(DoubleByteCodes(c.text), c.codes);
}

TEST(GlyphFont, BuiltinGlyphsAreTheGb2312CodesOfTheirCharacters)
{
    for (int r = 0; r < BuiltinGlyphRows; ++r) {
        const std::string gb = EncodeLegacyText(BuiltinGlyphText(r), LegacyCharset::Gb2312);
        const std::vector<GbCode> expected = DoubleByteCodes(gb);
        const std::span<const GbCode> codes = BuiltinGlyphCodes(r);
        EXPECT_EQ(std::vector<GbCode>(codes.begin(), codes.end()), expected) << "row " << r;
        EXPECT_EQ(codes.size(), r == 5 ? 9u : 16u);
    }
}

TEST(GlyphFont, BuiltinTableFilledFromTheFontWithTheRestBlank)
{
    // Only the rows up to 0xC7 are in the file: glyphs of later rows stay blank.
    const GlyphFont font(MarkedFont(0xC7 - 0xA1 + 1));
    const BuiltinGlyphTable table = LoadBuiltinGlyphs(font);
    EXPECT_EQ(table[0], UserGlyph{});                      // 置 D6C3
    EXPECT_EQ(table[3], MarkedGlyph({0xBF, 0xD8}));        // 控
    EXPECT_EQ(table[16 + 10], MarkedGlyph({0xC7, 0xE5}));  // 清
    EXPECT_EQ(table[5 * 16 + 8], MarkedGlyph({0xBE, 0xAF})); // 警, the last character
    for (int slot = 5 * 16 + 9; slot < BuiltinGlyphCount; ++slot) EXPECT_EQ(table[static_cast<std::size_t>(slot)], UserGlyph{});
}

TEST(Big5Table, ConvertsEveryPairThroughTheTable)
{
    const std::vector<std::uint8_t> bytes = Big5TableWith({{0xA4A4, 0xD6D0}, {0xA4E5, 0xCEC4}, {0xC5E9, 0xCCE5}});
    const std::span<const std::uint8_t, Big5TableSize> table(bytes.data(), Big5TableSize);
    EXPECT_EQ(ConvertBig5ToGb(Bytes({0xA4, 0xA4, 0xA4, 0xE5, 0xC5, 0xE9}), table), Bytes({0xD6, 0xD0, 0xCE, 0xC4, 0xCC, 0xE5}));
    // The text is paired from its first byte whatever the bytes are: "A" + 中 pairs
    // "A" with the lead byte, and what the table has for those pairs is zero.
    const std::string shifted = ConvertBig5ToGb("A" + Bytes({0xA4, 0xA4}), table);
    EXPECT_EQ(shifted, Bytes({0, 0, 0, 0}));
    EXPECT_TRUE(DoubleByteCodes(shifted).empty());
    // An odd last byte pairs with 0.
    const std::vector<std::uint8_t> odd = Big5TableWith({{0xA400, 0xB0A1}});
    EXPECT_EQ(ConvertBig5ToGb(Bytes({0xA4}), std::span<const std::uint8_t, Big5TableSize>(odd.data(), Big5TableSize)),
              Bytes({0xB0, 0xA1}));
}

TEST(Big5Table, TypedTraditionalTextReachesTheGlyphsOfItsSimplifiedCharacters)
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "b2g.dat";
    WriteBytes(file, Big5TableWith({{0xC5E9, 0xCCE5}, {0xA4A4, 0xD6D0}}));
    std::vector<std::uint8_t> table;
    ASSERT_EQ(LoadBig5Table(file, table), Big5TableStatus::Ok);

    const std::string big5 = EncodeLegacyText("體A中", LegacyCharset::Big5);
    EXPECT_EQ(big5, Bytes({0xC5, 0xE9}) + "A" + Bytes({0xA4, 0xA4}));
    const std::string gb = ConvertBig5ToGb(big5, std::span<const std::uint8_t, Big5TableSize>(table.data(), Big5TableSize));
    // 體 becomes 体; the ASCII letter shifts the pairing, so 中 is lost, as the table path does.
    EXPECT_EQ(DoubleByteCodes(gb), (std::vector<GbCode>{{0xCC, 0xE5}}));
}

TEST(Big5Table, MissingOrShortTableGivesNoTable)
{
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    std::vector<std::uint8_t> table{1, 2, 3};
    EXPECT_EQ(LoadBig5Table(base / "b2g.dat", table), Big5TableStatus::Missing);
    EXPECT_TRUE(table.empty());
    WriteBytes(base / "short.dat", std::vector<std::uint8_t>(Big5TableSize - 1, 0xA1));
    EXPECT_EQ(LoadBig5Table(base / "short.dat", table), Big5TableStatus::Short);
    EXPECT_TRUE(table.empty());
}

TEST(LegacyText, EncodesWhatTheCharacterSetHasAndDropsTheRest)
{
    EXPECT_EQ(EncodeLegacyText("中文 ok", LegacyCharset::Gb2312), Bytes({0xD6, 0xD0, 0xCE, 0xC4}) + " ok");
    EXPECT_EQ(EncodeLegacyText("體", LegacyCharset::Gb2312), ""); // traditional form: not in GB2312
    EXPECT_EQ(EncodeLegacyText("€中", LegacyCharset::Gb2312), Bytes({0xD6, 0xD0}));
    // Bytes that are not UTF-8 are left out; what follows them is kept.
    EXPECT_EQ(EncodeLegacyText(Bytes({0xE4, 'A', 0xFF}) + "中", LegacyCharset::Gb2312), "A" + Bytes({0xD6, 0xD0}));
}

// The data the build made from unifont, iconv and OpenCC.
TEST(GeneratedGlyphData, FontAndTableHaveTheirSizesAndKnownEntries)
{
    const std::filesystem::path dir = LRT_GLYPH_DATA_DIR;
    const auto font = GlyphFont::Open(dir / GlyphFontFileName);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size(), GlyphFontFullSize);
    // 一 (D2BB) is one horizontal stroke: ink in a single row.
    const UserGlyph one = *font->Glyph({0xD2, 0xBB});
    int inkedRows = 0;
    for (int row = 0; row < 16; ++row) inkedRows += (one[2 * row] | one[2 * row + 1]) != 0;
    EXPECT_EQ(inkedRows, 1);
    EXPECT_EQ(font->Glyph({0xAA, 0xA1}), UserGlyph{}); // an empty row of the code table
    for (int r = 0; r < BuiltinGlyphRows; ++r)
        for (const GbCode code : BuiltinGlyphCodes(r)) EXPECT_NE(font->Glyph(code), UserGlyph{});

    std::vector<std::uint8_t> table;
    ASSERT_EQ(LoadBig5Table(dir / Big5TableFileName, table), Big5TableStatus::Ok);
    const std::span<const std::uint8_t, Big5TableSize> t(table.data(), Big5TableSize);
    EXPECT_EQ(ConvertBig5ToGb(EncodeLegacyText("中文體驗", LegacyCharset::Big5), t),
              EncodeLegacyText("中文体验", LegacyCharset::Gb2312));
}
