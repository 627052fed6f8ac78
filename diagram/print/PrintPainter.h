#pragma once
// Replays a composed print page on a QPainter (printer, preview or image) in the
// painter's device units. The page font is Liberation Mono, metric-compatible with
// "Courier New"; texts are placed by their top-left corner. LCD character pictures
// mark the page with their dark pixels only; the 16 by 16 glyphs are copied with their
// white ground. Block pictures are the diagram view's own, their white ground left
// out so that only their dark pixels mark the page.
#include "diagram/print/PrintDrawing.h"
#include "diagram/view/BlockPictures.h"

#include <QFont>
#include <QImage>

#include <map>

class QPainter;

namespace lcd {
class LcdGlyphPictures;
}

namespace dorvik {

class PrintPainter {
public:
    explicit PrintPainter(const lcd::LcdGlyphPictures& pictures) : pictures_(pictures) {}

    void paint(QPainter& painter, const PrintPageDrawing& page);

private:
    QFont font(int pixelSize, bool serif);
    const QImage& blockPicture(int id);

    const lcd::LcdGlyphPictures& pictures_;
    BlockPictures blockPictures_;
    std::map<std::pair<int, bool>, QFont> fonts_;
    std::map<int, QImage> inkOnly_; // block pictures with a transparent ground
};

} // namespace dorvik
