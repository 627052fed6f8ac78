#pragma once
// Replays a composed print page on a QPainter (printer, preview or image) in the
// painter's device units. The page font is Liberation Mono, metric-compatible with
// "Courier New"; texts are placed by their top-left corner. LCD character pictures
// mark the page with their dark pixels only; the 16 by 16 glyphs are copied with their
// white ground.
#include "diagram/print/PrintDrawing.h"

#include <QFont>

#include <map>

class QPainter;

namespace selvan {
class LcdGlyphPictures;
}

namespace dorvik {

class PrintPainter {
public:
    explicit PrintPainter(const selvan::LcdGlyphPictures& pictures) : pictures_(pictures) {}

    void paint(QPainter& painter, const PrintPageDrawing& page);

private:
    QFont font(int pixelSize);

    const selvan::LcdGlyphPictures& pictures_;
    std::map<int, QFont> fonts_;
};

} // namespace dorvik
