#pragma once
// Replays a composed page on a QPainter (printer, preview window or image), in the
// painter's device units. The page fonts use Liberation Mono for "Courier New" and
// Liberation Serif for "Times New Roman", sized so that a line of text is as high as
// the page asks; texts are placed by their top-left corner. LCD character pictures are
// shrunk as a black-on-white stretch does, keeping every ink pixel's trace.
#include "ladder/print/PageDrawing.h"

#include <QFont>
#include <QImage>

#include <map>
#include <utility>

class QPainter;

namespace lcd {
class LcdGlyphPictures;
}

namespace selvan {

class PagePainter {
public:
    explicit PagePainter(const lcd::LcdGlyphPictures& pictures);

    void paint(QPainter& painter, const PageDrawing& page);

    // The font of a page font at `height` device units (line height) on `painter`.
    QFont font(QPainter& painter, PageFont id, int height);

private:
    const QImage& glyph(int picture, int width, int height);

    const lcd::LcdGlyphPictures& pictures_;
    std::map<std::pair<int, int>, QFont> fonts_;   // (font, height)
    std::map<std::tuple<int, int, int>, QImage> glyphs_;
};

} // namespace selvan
