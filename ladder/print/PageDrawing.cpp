/*
 * Records page drawing as a list of operations and answers questions about that list. The drawing
 * calls copy the pen width, font or colour they use into the operation, so a later selection does
 * not alter what is already recorded. The stroke printer reaches the same list through pen
 * handles, which are resolved to plain widths in the one current pen.
 */
#include "ladder/print/PageDrawing.h"

#include <algorithm>

namespace selvan {

// The pointers refer into ops, so they hold only until an operation is added or the drawing goes
// away.
std::vector<const PageText*> PageDrawing::texts() const
{
    std::vector<const PageText*> out;
    for (const PageOp& op : ops)
        if (const auto* t = std::get_if<PageText>(&op)) out.push_back(t);
    return out;
}

std::vector<const PageLine*> PageDrawing::lines() const
{
    std::vector<const PageLine*> out;
    for (const PageOp& op : ops)
        if (const auto* l = std::get_if<PageLine>(&op)) out.push_back(l);
    return out;
}

const PageText* PageDrawing::findText(std::string_view text) const
{
    for (const PageOp& op : ops)
        if (const auto* t = std::get_if<PageText>(&op); t && t->text == text) return t;
    return nullptr;
}

int PageDc::selectPenWidth(int width)
{
    const int old = pen_;
    pen_ = width;
    return old;
}

PageFont PageDc::selectFont(PageFont font)
{
    const PageFont old = font_;
    font_ = font;
    return old;
}

void PageDc::line(int x1, int y1, int x2, int y2)
{
    drawing_.ops.emplace_back(PageLine{x1, y1, x2, y2, pen_});
    // The end point becomes the current position, so successive lineTo calls, which come through
    // here too, join up.
    x_ = x2;
    y_ = y2;
}

void PageDc::ellipse(int left, int top, int right, int bottom)
{
    drawing_.ops.emplace_back(PageEllipse{left, top, right, bottom, pen_});
}

void PageDc::rectangle(int left, int top, int right, int bottom, PageColour fill)
{
    drawing_.ops.emplace_back(PageRect{left, top, right, bottom, fill, pen_});
}

void PageDc::textOut(int x, int y, std::string text)
{
    if (text.empty()) return;
    drawing_.ops.emplace_back(PageText{x, y, font_, FontHeight(canvas_, font_), textColour_, std::move(text)});
}

void PageDc::glyph(int x, int y, int width, int height, int picture)
{
    drawing_.ops.emplace_back(PageGlyph{x, y, width, height, picture});
}

lcd::PenHandle PageDc::makeSolidPen(lcd::PenColour, int width)
{
    // The colour is dropped, since recorded lines carry none; the width is kept under the new
    // handle.
    const lcd::PenHandle h = nextPen_++;
    strokePens_[h] = width;
    return h;
}

lcd::PenHandle PageDc::selectPen(lcd::PenHandle pen)
{
    // The page's own pen comes back as a handle of its width, spent once selected again.
    const lcd::PenHandle previous = nextPen_++;
    // With width 15 selected, choosing a made pen of width 8 returns a handle that stands for 15;
    // selecting that handle brings 15 back and removes its entry. A handle found in neither map
    // leaves the width as it is.
    handedBack_[previous] = pen_;
    if (const auto it = strokePens_.find(pen); it != strokePens_.end()) {
        pen_ = it->second;
    } else if (const auto back = handedBack_.find(pen); back != handedBack_.end()) {
        pen_ = back->second;
        handedBack_.erase(back);
    }
    return previous;
}

void PageDc::moveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

void PageDc::lineTo(int x, int y) { line(x_, y_, x, y); }

void PageDc::releasePen(lcd::PenHandle pen) { strokePens_.erase(pen); }

PageExtent ExtentOf(const PageDrawing& page)
{
    PageExtent e;
    const auto reach = [&e](int right, int bottom) {
        e.right = std::max(e.right, right);
        e.bottom = std::max(e.bottom, bottom);
    };
    for (const PageOp& op : page.ops) {
        if (const auto* l = std::get_if<PageLine>(&op)) {
            const int half = l->penWidth / 2;
            reach(std::max(l->x1, l->x2) + half, std::max(l->y1, l->y2) + half);
        } else if (const auto* el = std::get_if<PageEllipse>(&op)) {
            reach(el->right + el->penWidth / 2, el->bottom + el->penWidth / 2);
        } else if (const auto* r = std::get_if<PageRect>(&op)) {
            reach(r->right, r->bottom);
        } else if (const auto* t = std::get_if<PageText>(&op)) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a
            // two-byte umlaut counts as one.
            std::size_t characters = 0;
            for (const char ch : t->text)
                if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++characters;
            reach(t->x + static_cast<int>(static_cast<double>(characters) * 0.6 * t->fontHeight), t->y + t->fontHeight);
        } else if (const auto* g = std::get_if<PageGlyph>(&op)) {
            reach(g->x + g->width, g->y + g->height);
        }
    }
    return e;
}

} // namespace selvan
