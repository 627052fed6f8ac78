#pragma once
// A composed page: the drawing operations in device units, in drawing order, as the page
// composers produce them and a painter replays them on a printer, a preview window or
// an image. PageDc is the device context the composers draw on: it keeps the selected
// pen, font and text colour and the current position, and records each operation with
// the state it was drawn with.
#include "ladder/print/PageCanvas.h"
#include "lcd/StrokeCanvas.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace selvan {

struct PageColour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const PageColour&, const PageColour&) = default;
};
constexpr PageColour PageBlack{0, 0, 0};
constexpr PageColour PageWhite{255, 255, 255};
constexpr PageColour PageGrey{128, 128, 128};
constexpr PageColour CommentOlive{135, 135, 0};
constexpr PageColour SymbolBlue{0, 0, 230};

// A straight line with a solid black pen (width 0: one device pixel).
struct PageLine {
    int x1, y1, x2, y2;
    int penWidth;
};
// A closed circle or ellipse in its bounding box.
struct PageEllipse {
    int left, top, right, bottom;
    int penWidth;
};
// A filled rectangle outlined with the current pen.
struct PageRect {
    int left, top, right, bottom;
    PageColour fill;
    int penWidth;
};
// A text with its top-left corner at (x, y); UTF-8.
struct PageText {
    int x, y;
    PageFont font;
    int fontHeight;
    PageColour colour;
    std::string text;
};
// An LCD character picture stretched into the rectangle.
struct PageGlyph {
    int x, y, width, height;
    int picture;
};

using PageOp = std::variant<PageLine, PageEllipse, PageRect, PageText, PageGlyph>;

struct PageDrawing {
    std::vector<PageOp> ops;

    // The texts, in drawing order (tests and text extraction).
    std::vector<const PageText*> texts() const;
    std::vector<const PageLine*> lines() const;
    // The first text whose content is `text`, or nullptr.
    const PageText* findText(std::string_view text) const;
};

// How far a composed page reaches right and down, in device units from the page origin.
// A text is taken as wide as its characters at 0.6 of its height each (the page fonts are
// monospaced and narrower), as high as its font.
struct PageExtent {
    int right = 0;
    int bottom = 0;
};
PageExtent ExtentOf(const PageDrawing& page);

class PageDc : public lcd::StrokeCanvas {
public:
    explicit PageDc(const PageCanvas& canvas) : canvas_(canvas) {}

    const PageCanvas& canvas() const { return canvas_; }
    PageDrawing& drawing() { return drawing_; }

    // Pens are given by width; the previous width is returned.
    int selectPenWidth(int width);
    int penWidth() const { return pen_; }
    PageFont selectFont(PageFont font);
    PageFont font() const { return font_; }
    void setTextColour(PageColour colour) { textColour_ = colour; }

    void line(int x1, int y1, int x2, int y2);
    void ellipse(int left, int top, int right, int bottom);
    void rectangle(int left, int top, int right, int bottom, PageColour fill);
    void textOut(int x, int y, std::string text);
    void glyph(int x, int y, int width, int height, int picture);

    // StrokeCanvas, for the stroke printer of LCD characters.
    lcd::PenHandle makeSolidPen(lcd::PenColour colour, int width) override;
    lcd::PenHandle selectPen(lcd::PenHandle pen) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void releasePen(lcd::PenHandle pen) override;

private:
    PageCanvas canvas_;
    PageDrawing drawing_;
    int pen_ = 1;
    PageFont font_ = PageFont::F10;
    PageColour textColour_ = PageBlack;
    int x_ = 0, y_ = 0;
    std::map<lcd::PenHandle, int> strokePens_;   // pens made: handle -> width
    std::map<lcd::PenHandle, int> handedBack_;   // the page's pens handed back by selectPen
    lcd::PenHandle nextPen_ = 1;
};

} // namespace selvan
