// Makes Dorvik's Chinese glyph data from Debian's packages when the program is built:
//
//   make_glyph_data font UNIFONT_HEX CHS16.FON
//       the 16 x 16 glyph of every GB2312 double-byte code, taken from unifont's
//       glyphs (an 8-pixel-wide glyph centred), at the offset the code addresses;
//       codes without a character stay blank
//   make_glyph_data big5-list LIST
//       every Big5 character, one line "code<TAB>character" (UTF-8), to be turned into
//       simplified characters by OpenCC
//   make_glyph_data b2g LIST SIMPLIFIED_LIST b2g.dat
//       the Big5-to-GB2312 table: each Big5 code to the GB2312 code of its simplified
//       character, or of the character itself, or zero when GB2312 has neither
//
// The conversions between the character sets are glibc's iconv.
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int GbRow = 94;
constexpr std::size_t GlyphBytes = 32;
constexpr std::size_t Big5TableSize = 131072;

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            std::cerr << "make_glyph_data: iconv cannot convert " << from << " to " << to << "\n";
            std::exit(1);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The whole input converted, or nothing when any of it does not convert.
    std::optional<std::string> convert(std::string_view in)
    {
        std::array<char, 64> buffer{};
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return std::nullopt;
        return std::string(buffer.data(), buffer.size() - dstLeft);
    }

private:
    iconv_t cd_;
};

// The one code point that a UTF-32LE text holds, or nothing.
std::optional<char32_t> SingleCodePoint(const std::optional<std::string>& utf32)
{
    if (!utf32 || utf32->size() != 4) return std::nullopt;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<std::uint8_t>((*utf32)[static_cast<std::size_t>(i)]);
    return c;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// unifont's glyphs as "XXXX:hex" lines, by code point.
std::map<char32_t, std::string> ReadUnifont(const char* file)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << "make_glyph_data: cannot read " << file << " (Debian package unifont)\n";
        std::exit(1);
    }
    std::map<char32_t, std::string> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        char32_t cp = 0;
        bool ok = colon > 0;
        for (std::size_t i = 0; ok && i < colon; ++i) {
            const int d = HexDigit(line[i]);
            ok = d >= 0;
            cp = (cp << 4) | static_cast<char32_t>(d < 0 ? 0 : d);
        }
        if (ok) glyphs[cp] = line.substr(colon + 1);
    }
    return glyphs;
}

// A unifont glyph as 32 bytes: 16 x 16 as it is, 8 x 16 centred; nothing for any other.
std::optional<std::array<std::uint8_t, GlyphBytes>> GlyphBytesOf(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    std::array<std::uint8_t, GlyphBytes> glyph{};
    if (bytes.size() == 32) {
        std::copy(bytes.begin(), bytes.end(), glyph.begin());
    } else if (bytes.size() == 16) {
        for (std::size_t row = 0; row < 16; ++row) {
            const unsigned wide = static_cast<unsigned>(bytes[row]) << 4;
            glyph[2 * row] = static_cast<std::uint8_t>(wide >> 8);
            glyph[2 * row + 1] = static_cast<std::uint8_t>(wide & 0xFF);
        }
    } else {
        return std::nullopt;
    }
    return glyph;
}

bool WriteFile(const char* file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::cerr << "make_glyph_data: cannot write " << file << "\n";
    return static_cast<bool>(out);
}

int MakeFont(const char* unifont, const char* output)
{
    const auto glyphs = ReadUnifont(unifont);
    Converter toUtf32("UTF-32LE", "GB2312");
    std::vector<std::uint8_t> font(std::size_t{GbRow} * GbRow * GlyphBytes, 0);
    int filled = 0;
    for (int r = 0; r < GbRow; ++r) {
        for (int c = 0; c < GbRow; ++c) {
            const std::string code{static_cast<char>(0xA1 + r), static_cast<char>(0xA1 + c)};
            const std::optional<char32_t> cp = SingleCodePoint(toUtf32.convert(code));
            if (!cp) continue;
            const auto found = glyphs.find(*cp);
            if (found == glyphs.end()) continue;
            const auto glyph = GlyphBytesOf(found->second);
            if (!glyph) continue;
            std::copy(glyph->begin(), glyph->end(), font.begin() + static_cast<std::ptrdiff_t>((r * GbRow + c) * GlyphBytes));
            ++filled;
        }
    }
    // GB2312 has 7445 characters; far fewer means the sources are not what they should be.
    if (filled < 7000) {
        std::cerr << "make_glyph_data: only " << filled << " GB2312 glyphs found in " << unifont << "\n";
        return 1;
    }
    return WriteFile(output, font) ? 0 : 1;
}

int MakeBig5List(const char* output)
{
    Converter toUtf8("UTF-8", "BIG5");
    std::ofstream out(output, std::ios::trunc);
    for (int c1 = 0x81; c1 <= 0xFE; ++c1) {
        for (int c2 = 0x40; c2 <= 0xFE; ++c2) {
            const std::string code{static_cast<char>(c1), static_cast<char>(c2)};
            const std::optional<std::string> text = toUtf8.convert(code);
            if (!text || text->empty() || static_cast<std::uint8_t>((*text)[0]) < 0x80) continue;
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X%02X", c1, c2);
            out << hex << '\t' << *text << '\n';
        }
    }
    if (!out) {
        std::cerr << "make_glyph_data: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

// The lines "code<TAB>character" of a list, by code.
std::map<int, std::string> ReadList(const char* file)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << "make_glyph_data: cannot read " << file << "\n";
        std::exit(1);
    }
    std::map<int, std::string> list;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 6 || line[4] != '\t') continue;
        int code = 0;
        bool ok = true;
        for (int i = 0; i < 4; ++i) {
            const int d = HexDigit(line[static_cast<std::size_t>(i)]);
            ok = ok && d >= 0;
            code = code * 16 + (d < 0 ? 0 : d);
        }
        if (ok) list[code] = line.substr(5);
    }
    return list;
}

int MakeBig5Table(const char* listFile, const char* simplifiedFile, const char* output)
{
    const auto original = ReadList(listFile);
    const auto simplified = ReadList(simplifiedFile);
    Converter toGb("GB2312", "UTF-8");
    std::vector<std::uint8_t> table(Big5TableSize, 0);
    int mapped = 0;
    for (const auto& [code, text] : original) {
        std::optional<std::string> gb;
        if (const auto s = simplified.find(code); s != simplified.end()) gb = toGb.convert(s->second);
        if (!gb || gb->size() != 2) gb = toGb.convert(text);
        if (!gb || gb->size() != 2) continue;
        table[2 * static_cast<std::size_t>(code)] = static_cast<std::uint8_t>((*gb)[0]);
        table[2 * static_cast<std::size_t>(code) + 1] = static_cast<std::uint8_t>((*gb)[1]);
        ++mapped;
    }
    if (mapped < 6000) {
        std::cerr << "make_glyph_data: only " << mapped << " Big5 characters have a GB2312 code\n";
        return 1;
    }
    return WriteFile(output, table) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "font" && argc == 4) return MakeFont(argv[2], argv[3]);
    if (mode == "big5-list" && argc == 3) return MakeBig5List(argv[2]);
    if (mode == "b2g" && argc == 5) return MakeBig5Table(argv[2], argv[3], argv[4]);
    std::cerr << "usage: make_glyph_data font UNIFONT_HEX CHS16.FON\n"
                 "       make_glyph_data big5-list LIST\n"
                 "       make_glyph_data b2g LIST SIMPLIFIED_LIST b2g.dat\n";
    return 2;
}
