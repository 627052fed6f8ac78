/*
 * Tells whether a text is a whole, a start or no match of a comma-separated picture, and tries to
 * mend a mismatch by inserting literals. Both jobs split the picture into alternatives on each
 * call and keep no state. The mending passes its result through the matcher again, so it hands
 * back no text that the matcher rejects.
 */
#include "ladder/params/PictureMask.h"

#include <vector>

namespace selvan {

namespace {
std::vector<std::string_view> alternatives(std::string_view picture)
{
    // The pieces are views into the caller's picture and are valid only as long as it is. An empty
    // picture gives one empty piece, which only an empty text matches.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= picture.size()) {
        const auto comma = picture.find(',', start);
        const auto end = comma == std::string_view::npos ? picture.size() : comma;
        out.push_back(picture.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

bool fits(char pictureChar, char c)
{
    return pictureChar == '#' ? (c >= '0' && c <= '9') : pictureChar == c;
}

// Length of the longest start of `text` that follows `alt`.
std::size_t matchedLength(std::string_view alt, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && i < alt.size() && fits(alt[i], text[i])) ++i;
    return i;
}
} // namespace

PictureMatch MatchPicture(std::string_view picture, std::string_view text)
{
    bool partial = false;
    for (const auto alt : alternatives(picture)) {
        if (matchedLength(alt, text) != text.size()) continue;
        // A whole match ends the search, while a partial one is only noted: "12" is a start of
        // "##.##" but complete with a later "##".
        if (text.size() == alt.size()) return PictureMatch::Complete;
        partial = true;
    }
    return partial ? PictureMatch::Partial : PictureMatch::Invalid;
}

std::optional<std::string> FillPictureLiterals(std::string_view picture, std::string_view text)
{
    if (MatchPicture(picture, text) != PictureMatch::Invalid) return std::string(text);
    // The first alternative that works wins: "123" with "#.##,##.#" becomes "1.23", although the
    // second would give "12.3".
    for (const auto alt : alternatives(picture)) {
        std::string filled;
        std::size_t a = 0;
        bool ok = true;
        for (const char c : text) {
            while (a < alt.size() && alt[a] != '#' && alt[a] != c) filled += alt[a++];   // literals
            if (a >= alt.size() || !fits(alt[a], c)) {
                ok = false;
                break;
            }
            filled += c;
            ++a;
        }
        if (ok && MatchPicture(picture, filled) != PictureMatch::Invalid) return filled;
    }
    return std::nullopt;
}

bool AcceptsCharacters(std::string_view accepted, std::string_view text)
{
    if (accepted.empty()) return true;
    for (const char c : text)
        if (accepted.find(c) == std::string_view::npos) return false;
    return true;
}

} // namespace selvan
