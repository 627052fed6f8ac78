#pragma once
// Draws a PanelPaintModel onto any QPainter: the relay front with its LEDs, switches,
// keys, knobs and analog values, and the LCD from the program's own glyph pictures. It
// computes nothing; every state and every place comes from the model.
#include "ladder/panel/PanelPaintModel.h"
#include "lcd/LcdGlyphImages.h"

#include <QFont>
#include <QPainter>

namespace selvan {

class PanelViewPainter {
public:
    PanelViewPainter();

    void paint(QPainter& p, const PanelPaintModel& model) const;

private:
    void front(QPainter& p, const PanelPaintModel& m) const;
    void modules(QPainter& p, const PanelPaintModel& m) const;
    void lamps(QPainter& p, const PanelPaintModel& m) const;
    void keys(QPainter& p, const PanelPaintModel& m) const;
    void analog(QPainter& p, const PanelPaintModel& m) const;
    void lcd(QPainter& p, const PanelPaintModel& m) const;

    QFont valueFont_;
    QFont labelFont_;
    lcd::LcdGlyphImages glyphs_;
};

} // namespace selvan
