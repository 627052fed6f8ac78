/*
 * Formats, counts, cuts and pads short texts. The counting and cutting functions first check that
 * the whole text has the form of UTF-8; a single bad byte makes them work byte by byte, so a cut
 * or padded text agrees with its count.
 */
#include "ladder/view/ViewText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace selvan {

std::string FormatText(const char* format, ...)
{
    char small[64];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // vsnprintf returns the length the full text needs, without its terminator: 63 characters fit
    // in small, 64 take the second pass. This call uses up args, so that pass reads the copy. A
    // negative result leaves out empty.
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, static_cast<std::size_t>(n));
    } else if (n >= 0) {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        out.assign(big.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        // A sequence cut short by the end of the text is invalid; this test also keeps the loop
        // below inside the text.
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace

std::size_t CharacterCount(std::string_view text)
{
    if (!validUtf8(text)) return text.size();
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count)
{
    // The result points into the caller's text, which must outlive it.
    if (!validUtf8(text)) return text.substr(0, count);
    std::size_t i = 0;
    for (std::size_t taken = 0; i < text.size() && taken < count; ++taken)
        i += sequenceLength(static_cast<unsigned char>(text[i]));
    return text.substr(0, i);
}

std::string PadToCharacters(std::string_view text, std::size_t count)
{
    std::string out(text);
    // Blanks make up missing characters, not bytes: a two-byte letter padded to 3 gets two blanks
    // and ends as four bytes.
    const std::size_t have = CharacterCount(text);
    if (have < count) out.append(count - have, ' ');
    return out;
}

} // namespace selvan
