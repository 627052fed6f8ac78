/*
 * Converts text between Latin-1 and UTF-8 and decides which of the two a stored string is taken
 * for. decodeAt does the strict checking for IsUtf8 and Utf8ToLatin1, which step through the bytes
 * by the length it returns and stop at length 0. StoredTextToUtf8 falls back to Latin1ToUtf8,
 * which accepts every byte.
 */
#include "ladder/program/StoredText.h"

namespace selvan {

namespace {

// The character starting at text[i], and its length in bytes; length 0 when the bytes
// there are no well-formed UTF-8 (a stray continuation byte, a truncated or overlong
// sequence, a surrogate, anything beyond U+10FFFF).
struct Decoded {
    char32_t value = 0;
    std::size_t length = 0;
};

Decoded decodeAt(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return {c, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        value = c & 0x07;
    } else {
        return {};
    }
    // Checked before the loop reads the continuation bytes, so a sequence cut off by the end of
    // the text is rejected.
    if (i + length > text.size()) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return {};
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is rejected as overlong.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

} // namespace

std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // The top two bits go into the lead byte and the low six into the second: E9 becomes
            // C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decodeAt(text, i);
        if (d.length == 0 || d.value > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(d.value));
        i += d.length;
    }
    return out;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decodeAt(text, i);
        if (d.length == 0) return false;
        i += d.length;
    }
    return true;
}

std::string StoredTextToUtf8(std::string_view text)
{
    // Latin-1 text whose bytes happen to form valid UTF-8 is kept as it stands: C3 A9 counts as
    // one character, not two.
    return IsUtf8(text) ? std::string(text) : Latin1ToUtf8(text);
}

} // namespace selvan
