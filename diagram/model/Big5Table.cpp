/*
 * Two separate ways to bytes of a legacy character set, with no state shared between them. One
 * maps pairs of Big5 bytes through a table that the caller loads first and then passes in at its
 * full fixed size. The other walks a UTF-8 text one character at a time and has iconv convert each
 * one that is not ASCII.
 */
#include "diagram/model/Big5Table.h"

#include "platform/FileAccess.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace dorvik {

Big5TableStatus LoadBig5Table(const std::filesystem::path& file, std::vector<std::uint8_t>& table)
{
    // Cleared before the read, and filled only after the size check, so both failure returns leave
    // the caller an empty table.
    table.clear();
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFileBytes(file, Big5TableSize, bytes)) return Big5TableStatus::Missing;
    if (bytes.size() < Big5TableSize) return Big5TableStatus::Short;
    table = std::move(bytes);
    return Big5TableStatus::Ok;
}

std::string ConvertBig5ToGb(std::string_view text, std::span<const std::uint8_t, Big5TableSize> table)
{
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto c1 = static_cast<std::uint8_t>(text[i]);
        const auto c2 = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : std::uint8_t{0};
        // The bytes A4 40 give k = 164 * 256 + 64 = 42048 and read table bytes 84096 and 84097.
        // The highest pair, FF FF, reads up to byte 131071, the last of the table, so no pair
        // needs a bounds check.
        const std::size_t k = std::size_t{c1} * 256 + c2;
        out.push_back(static_cast<char>(table[2 * k]));
        out.push_back(static_cast<char>(table[2 * k + 1]));
    }
    return out;
}

namespace {

// One conversion descriptor of iconv, closed when it goes.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok()) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The bytes of one input character; empty when the target character set lacks it.
    std::string convert(std::string_view in)
    {
        std::array<char, 16> buffer{};
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        // Puts the descriptor back to its initial state, so a character that failed before cannot
        // affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) return {};
        return std::string(buffer.data(), buffer.size() - dstLeft);
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence that starts with `lead`; 0 for a byte that starts none.
std::size_t Utf8Length(std::uint8_t lead)
{
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and a lead above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

} // namespace

std::string EncodeLegacyText(std::string_view utf8, LegacyCharset charset)
{
    Converter conv(charset == LegacyCharset::Big5 ? "BIG5" : "GB2312", "UTF-8");
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8Length(static_cast<std::uint8_t>(utf8[i]));
        bool whole = n != 0 && i + n <= utf8.size();
        for (std::size_t k = 1; whole && k < n; ++k)
            whole = (static_cast<std::uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            // Steps over one byte only, so a valid character right behind a broken lead is kept:
            // E4 41 loses E4 and still gives "A".
            ++i;
            continue;
        }
        // ASCII bypasses iconv and so survives even when the descriptor could not be opened; other
        // characters are then dropped.
        if (n == 1) out.push_back(utf8[i]);
        else if (conv.ok()) out += conv.convert(utf8.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace dorvik
