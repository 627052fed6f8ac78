#pragma once
// Draws the emulated panel from its geometry and a paint model: the relay front, the
// keys as their hit regions, terminals, LEDs, analog cells and buttons, the expansion
// unit and the LCD cells. It only reads; every value is derived before painting.
#include "diagram/panel/PanelPaintModel.h"
#include "lcd/LcdGlyphPictures.h"

#include <QPainter>
#include <QRegion>


namespace dorvik {

class PanelPainter {
public:
    PanelPainter();
    void paint(QPainter& p, const PanelPaintModel& m) const;
    // Paints what shows inside `exposed` (the painter clipped to it): the LCD cells
    // wholly outside are left out.
    void paint(QPainter& p, const PanelPaintModel& m, const QRegion& exposed) const;
    // One LCD cell's glyph into the 10 x 21 cell whose top-left is (x, y).
    void drawGlyph(QPainter& p, int x, int y, int glyph) const;

private:
    void drawWide(QPainter& p, int x, int y, const PanelGlyph16& glyph) const;
    lcd::LcdGlyphPictures pictures_;
};

} // namespace dorvik
