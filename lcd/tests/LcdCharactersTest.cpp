#include "lcd/LcdCharacters.h"
#include "lcd/LcdGlyphTable.h"
#include "lcd/LcdStrokeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace lcd;

namespace {

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// What the glyph text says each code shows ("small e with acute (é)"), by code.
std::map<int, std::string> GlyphDescriptions()
{
    std::map<int, std::string> out;
    std::ifstream in(LRT_SOURCE_DIR "/lcd/data/lcd-stroke-glyphs.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t bar = line.find(" | ");
        const std::size_t end = line.find(" | ", bar + 3);
        out[std::stoi(line.substr(0, bar))] = line.substr(bar + 3, end - bar - 3);
    }
    return out;
}

// The characters of a UTF-8 text.
std::vector<char32_t> Decode(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        char32_t c = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// The sign of ASCII a description names in brackets ("#" of "number sign (#)").
std::optional<char32_t> BracketedSign(const std::string& description)
{
    const std::size_t open = description.rfind('(');
    if (open == std::string::npos || open + 3 != description.size() || description.back() != ')') return std::nullopt;
    const char c = description[open + 1];
    if (static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    return static_cast<char32_t>(c);
}

} // namespace

// The characters the codes show agree with the glyphs drawn for them: one code a
// character and back, a picture in the preview table for each, and the character the
// glyph text names for the code (its letter or digit, the sign in brackets, or the
// character itself). Every character the glyph text names is typed as a code that shows
// it.
TEST(LcdCharacters, EachCodeShowsTheCharacterItsGlyphIsDrawnAs)
{
    const std::map<int, std::string> described = GlyphDescriptions();
    ASSERT_EQ(described.size(), static_cast<std::size_t>(LcdStrokeFont::EntryCount));
    int characters = 0;
    for (int code = 0; code <= 255; ++code) {
        const auto ch = LcdCharOfCode(static_cast<std::uint8_t>(code));
        if (!ch) continue;
        ++characters;
        EXPECT_EQ(LcdCodeOfChar(*ch), code) << code;
        EXPECT_TRUE(LcdGlyphEntry(LcdGlyphTableKind::Preview, static_cast<std::uint8_t>(code))) << code;
        EXPECT_EQ(LcdStrokeFont::Glyph(code).empty(), code == ' ') << code;
        const std::string& what = described.at(code);
        const std::string text = Utf8(*ch);
        if (*ch < 0x80 && std::isalnum(static_cast<int>(*ch))) {
            EXPECT_TRUE(what == "capital " + text || what == "small " + text || what.starts_with("digit " + text))
                << code << " is drawn as " << what;
        } else if (const auto drawn = Decode(what);
                   *ch >= 0x80 && std::any_of(drawn.begin(), drawn.end(), [](char32_t c) { return c >= 0x80; })) {
            EXPECT_NE(what.find(text), std::string::npos) << code << " is drawn as " << what;
        } else if (const auto sign = BracketedSign(what)) {
            EXPECT_EQ(*sign, *ch) << code << " is drawn as " << what;
        }
    }
    EXPECT_GT(characters, 200);
    for (const auto& [code, what] : described)
        for (const char32_t c : Decode(what)) {
            if (c < 0x80) continue;
            const auto typedAs = LcdCodeOfChar(c);
            EXPECT_TRUE(typedAs && described.at(*typedAs).find(Utf8(c)) != std::string::npos)
                << "no code is typed as " << Utf8(c) << " (" << code << " is drawn as " << what << ")";
        }
    EXPECT_FALSE(LcdCodeOfChar(U'\\'));
    EXPECT_FALSE(LcdCodeOfChar(U'{'));
    EXPECT_FALSE(LcdCodeOfChar(U'þ'));
    EXPECT_FALSE(LcdCodeOfChar(U'泵'));
    EXPECT_EQ(LcdCodeOfChar(U'ÿ'), 146);
    EXPECT_EQ(LcdCodeOfChar(U'ò'), 149);
}
