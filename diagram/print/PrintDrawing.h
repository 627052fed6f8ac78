#pragma once
// A composed print page: the drawing operations in device units, in drawing order, as
// the page composers produce them and a painter replays them on a printer, a preview
// or an image. Nothing here knows of Qt.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dorvik {

// A straight black line one device pixel wide.
struct PrintLine {
    int x1, y1, x2, y2;
};
// A rectangle: filled white without an outline (the bands round the page), or outlined
// black without a fill (the frame, block outlines).
struct PrintRect {
    int left, top, right, bottom;
    bool whiteFill;
};
// A filled black ellipse in its bounding box (junction dots).
struct PrintDot {
    int left, top, right, bottom;
};
// A text with its top-left corner at (x, y), UTF-8, in the monospaced page font of an
// em `pixelSize` device units high (the serif face for the function blocks' texts), in
// `rgb` (0xRRGGBB). A line feed starts a further line under the first.
struct PrintText {
    int x, y;
    int pixelSize;
    std::string text;
    bool serif = false;
    std::uint32_t rgb = 0;
};
// An LCD character picture (an id of the shared LCD glyph pictures), stretched into the
// rectangle; only its dark pixels mark the page.
struct PrintLcdGlyph {
    int x, y, width, height;
    int picture;
};
// A 16 by 16 dot pattern (two bytes a row, top row first, most significant bit leftmost)
// with a white border of two dots, 20 by 20 dots stretched into the rectangle.
struct PrintWideGlyph {
    int x, y, width, height;
    std::array<std::uint8_t, 32> pattern;
};

// A block picture of the diagram view (its picture number), stretched into the
// rectangle; only its dark pixels mark the page, as on the screen.
struct PrintBlockPicture {
    int x, y, width, height;
    int picture;
};

using PrintOp = std::variant<PrintLine, PrintRect, PrintDot, PrintText, PrintLcdGlyph, PrintWideGlyph, PrintBlockPicture>;

struct PrintPageDrawing {
    std::vector<PrintOp> ops;

    void line(int x1, int y1, int x2, int y2) { ops.emplace_back(PrintLine{x1, y1, x2, y2}); }
    void text(int x, int y, int pixelSize, std::string s) { ops.emplace_back(PrintText{x, y, pixelSize, std::move(s)}); }

    // The texts, in drawing order.
    std::vector<const PrintText*> texts() const;
    // The first text whose content is `s`, or nullptr.
    const PrintText* findText(std::string_view s) const;
    template <class T>
    std::vector<const T*> all() const
    {
        std::vector<const T*> out;
        for (const PrintOp& op : ops)
            if (const auto* p = std::get_if<T>(&op)) out.push_back(p);
        return out;
    }
};

} // namespace dorvik
