/*
 * Parses drawn glyph pictures in one pass over the lines. A header line opens a picture, row lines
 * fill its bitmap, and the next line that is no row, or the end of the text, closes it and checks
 * its height. The first error ends the parse with no pictures and a message naming the line.
 */
#include "lcd/GlyphArt.h"

#include <charconv>
#include <set>

namespace lcd {

namespace {

constexpr std::string_view Header = "picture ";

// A picture row holds nothing but ink and paper marks; a comment has other characters.
bool isRow(std::string_view line)
{
    return !line.empty() && line.find_first_not_of(".#") == std::string_view::npos;
}

std::string_view trimEnd(std::string_view s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

} // namespace

GlyphArtResult ParseGlyphArt(std::string_view text)
{
    GlyphArtResult result;
    std::set<int> seen;
    GlyphArtPicture* open = nullptr; // the picture whose rows are being read
    int rowsRead = 0;
    int headerLine = 0;
    // Drops the pictures read so far, so a caller never gets part of a damaged text.
    auto fail = [&](int line, const std::string& message) {
        result.pictures.clear();
        result.error = "line " + std::to_string(line) + ": " + message;
        return result;
    };
    // Accepts only 16 or 2 rows, so a header followed by no rows fails as well. With no picture
    // open there is nothing to check.
    auto closePicture = [&]() -> bool {
        if (open == nullptr) return true;
        if (rowsRead != LcdGlyphBitmap::CellHeight && rowsRead != LcdGlyphBitmap::StripHeight) return false;
        open->bitmap.height = rowsRead;
        open = nullptr;
        return true;
    };

    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t nl = text.find('\n');
        const std::string_view line = trimEnd(text.substr(0, nl));
        // A last line without a newline takes the whole rest, which ends the loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);

        // Tested before the comment rule below, because inside a picture a line of '#' alone is a
        // row of ink.
        if (open != nullptr && isRow(line)) {
            if (line.size() != LcdGlyphBitmap::Width) return fail(lineNo, "a row must be 10 characters of '#' and '.'");
            if (rowsRead == LcdGlyphBitmap::CellHeight) return fail(lineNo, "more than 16 rows");
            for (int x = 0; x < LcdGlyphBitmap::Width; ++x)
                if (line[static_cast<std::size_t>(x)] == '#') open->bitmap.setInk(x, rowsRead);
            ++rowsRead;
            continue;
        }
        // The fault shows only at the line after the picture, so the message names the picture's
        // header instead.
        if (!closePicture()) return fail(headerLine, "a picture must have 16 rows, or 2 for a cursor strip");
        if (line.empty() || line.front() == '#') continue;
        if (!line.starts_with(Header)) return fail(lineNo, "expected \"picture <id>\"");

        std::string_view rest = line.substr(Header.size());
        int id = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
        if (ec != std::errc{} || id < 1 || id > MaxGlyphPictureId)
            return fail(lineNo, "picture id must be a number from 1 to 999");
        if (!seen.insert(id).second) return fail(lineNo, "picture " + std::to_string(id) + " given twice");
        // The number ends at the first character that is no digit: "12 left edge" gives id 12 and
        // the title "left edge".
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);

        result.pictures.push_back(GlyphArtPicture{id, std::string(rest), LcdGlyphBitmap{}});
        // Points into the vector, which may move its elements when it grows; the pointer is
        // therefore set anew after each push_back.
        open = &result.pictures.back();
        rowsRead = 0;
        headerLine = lineNo;
    }
    if (!closePicture()) return fail(headerLine, "a picture must have 16 rows, or 2 for a cursor strip");
    return result;
}

} // namespace lcd
