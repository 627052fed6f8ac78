#pragma once
// The Big5-to-GB2312 table "b2g.dat" and the text conversions of the glyph fetch.
//
// The table is 131072 bytes: for the 16-bit code k = c1 * 256 + c2 of a Big5 character,
// the bytes at 2k and 2k + 1 are its GB2312 code (zero where there is none). On a
// Traditional Chinese system the typed text is Big5, and goes through the table before
// its codes address the glyph font.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

inline constexpr std::string_view Big5TableFileName = "b2g.dat";
inline constexpr std::size_t Big5TableSize = 131072;

enum class Big5TableStatus {
    Ok,
    Missing, // the file cannot be read: no conversion, and nothing is shown
    Short,   // fewer than 131072 bytes: no conversion, and the user is told
};

// Reads the table; `table` holds its 131072 bytes when the result is Ok and is empty
// otherwise.
Big5TableStatus LoadBig5Table(const std::filesystem::path& file, std::vector<std::uint8_t>& table);

// A Big5 text converted through the table: the text is taken as byte pairs from its
// first byte on, whatever the bytes are, and each pair replaced by the two table bytes
// of its code; a last byte without partner pairs with 0.
std::string ConvertBig5ToGb(std::string_view text, std::span<const std::uint8_t, Big5TableSize> table);

enum class LegacyCharset { Gb2312, Big5 };

// A UTF-8 text in GB2312 or Big5 bytes, as the glyph fetch reads typed text. ASCII
// stays as it is; a character the character set lacks, and a byte that is not UTF-8,
// is left out.
std::string EncodeLegacyText(std::string_view utf8, LegacyCharset charset);

} // namespace dorvik
