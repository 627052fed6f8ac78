#pragma once
// The 16 x 16 Chinese glyph font "CHS16.FON" and the GB2312 codes that address it.
//
// The font holds one 32-byte glyph per GB2312 double-byte code (c1, c2), both bytes
// 0xA1..0xFE, at byte offset ((c1 - 0xA1) * 94 + (c2 - 0xA1)) * 32. A glyph is 16 rows
// from the top, 2 bytes a row: the first byte pixels 0..7, the second 8..15, the most
// significant bit leftmost, a set bit dark. The user glyphs of a diagram have the same
// layout. Dorvik opens the font once at start; without it the Chinese glyphs stay blank.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

inline constexpr std::string_view GlyphFontFileName = "CHS16.FON";

inline constexpr std::size_t GlyphBytes = 32;
using UserGlyph = std::array<std::uint8_t, GlyphBytes>;

// A GB2312 double-byte code.
struct GbCode {
    std::uint8_t c1 = 0;
    std::uint8_t c2 = 0;
    friend bool operator==(const GbCode&, const GbCode&) = default;
};

inline constexpr std::uint8_t GbFirstByte = 0xA1;
inline constexpr std::uint8_t GbLastByte = 0xFE;
inline constexpr int GbRowLength = 94;
// Bytes of a font that covers every double-byte code (94 x 94 glyphs).
inline constexpr std::uint64_t GlyphFontFullSize = std::uint64_t{GbRowLength} * GbRowLength * GlyphBytes;

constexpr bool IsGbByte(std::uint8_t b) { return b >= GbFirstByte && b <= GbLastByte; }
constexpr bool IsDoubleByteCode(GbCode code) { return IsGbByte(code.c1) && IsGbByte(code.c2); }

// The byte offset of a code's glyph in the font; nothing for a code whose bytes are not
// both 0xA1..0xFE.
std::optional<std::uint64_t> GlyphFontOffset(GbCode code);

// The double-byte codes of a GB2312 text, in order. A byte below 0xA1 is skipped; a byte
// of 0xA1 or above starts a code with the next byte when that one is 0xA1..0xFE too, and
// is otherwise skipped alone (the next byte then has its own turn).
std::vector<GbCode> DoubleByteCodes(std::string_view text);

class GlyphFont {
public:
    // Reads the font file. Nothing, with the reason in `error`, when it cannot be read
    // or holds not even one glyph. Bytes beyond the last glyph a code can address are
    // not read.
    static std::unique_ptr<GlyphFont> Open(const std::filesystem::path& file, std::string* error = nullptr);
    // A font over the given bytes (tests).
    explicit GlyphFont(std::vector<std::uint8_t> bytes);

    // The glyph of a code; nothing for a code that is not a double-byte code or whose
    // 32 bytes do not lie wholly inside the file.
    std::optional<UserGlyph> Glyph(GbCode code) const;
    std::uint64_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The built-in Chinese glyphs of the emulated LCD: 6 rows of 16 slots, glyph k of row r
// in slot 16 * r + k; row 5 has 9 characters and slots 89..95 stay blank.
inline constexpr int BuiltinGlyphRows = 6;
inline constexpr int BuiltinGlyphsPerRow = 16;
inline constexpr int BuiltinGlyphCount = BuiltinGlyphRows * BuiltinGlyphsPerRow;
using BuiltinGlyphTable = std::array<UserGlyph, BuiltinGlyphCount>;

// The characters of row `row` (0..5) as UTF-8 and as GB2312 codes.
std::string_view BuiltinGlyphText(int row);
std::span<const GbCode> BuiltinGlyphCodes(int row);
// The slot of a built-in glyph by its character (one UTF-8 character); -1 when the
// table has no such character.
int BuiltinGlyphSlot(std::string_view character);

// The table filled from the font; a glyph the font does not hold stays blank.
BuiltinGlyphTable LoadBuiltinGlyphs(const GlyphFont& font);

} // namespace dorvik
