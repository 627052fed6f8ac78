// lcd_glyph_sheet <out.png>: draws every LCD glyph picture, enlarged and labelled with
// its picture id and the codes that show it, and below them every code of the stroke
// font as the printer draws it, so that both can be checked by eye.
#include "lcd/LcdGlyphImage.h"
#include "lcd/LcdGlyphPictures.h"
#include "lcd/LcdStrokeFont.h"
#include "lcd/PrintLcdChar.h"
#include "lcd/QPainterStrokeCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace lcd;

namespace {

QString codesOf(int picture)
{
    QStringList codes;
    for (int c = 0; c < 256; ++c)
        if (LcdGlyphEntry(LcdGlyphTableKind::Panel, static_cast<std::uint8_t>(c)) == picture) codes << QString::number(c);
    return codes.join(',');
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lcd_glyph_sheet <out.png>\n");
        return 2;
    }

    const LcdGlyphPictures pictures;
    const std::vector<int> ids = pictures.ids();
    constexpr int zoom = 4, perRow = 16, cellW = 64, cellH = 100;
    const int pictureRows = (static_cast<int>(ids.size()) + perRow - 1) / perRow;
    // The stroke font as printed: 16 codes a row, at coordinate scale 1.5 and pen scale 1.
    const StrokeScales scales{1.5f, 1.0f};
    const int strokeRows = (LcdStrokeFont::EntryCount + perRow - 1) / perRow;
    const int strokeTop = pictureRows * cellH + 20;
    const int strokeCellH = 40;

    QImage sheet(perRow * cellW, strokeTop + strokeRows * strokeCellH + 20, QImage::Format_RGB32);
    sheet.fill(QColor(200, 210, 220));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);

    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int x = static_cast<int>(i % perRow) * cellW, y = static_cast<int>(i / perRow) * cellH;
        const QImage glyph = LcdGlyphImage(*pictures.find(ids[i]));
        p.drawImage(QRect(x + 12, y + 4, glyph.width() * zoom, glyph.height() * zoom), glyph);
        p.setPen(Qt::black);
        p.drawText(QRect(x, y + 70, cellW, 14), Qt::AlignHCenter, QString::number(ids[i]));
        p.setPen(Qt::darkBlue);
        p.drawText(QRect(x, y + 84, cellW, 14), Qt::AlignHCenter, codesOf(ids[i]));
    }

    p.fillRect(QRect(0, strokeTop - 10, sheet.width(), sheet.height()), Qt::white);
    QPainterStrokeCanvas canvas(p);
    for (int code = LcdStrokeFont::FirstCode; code <= LcdStrokeFont::LastCode; ++code) {
        const int i = code - LcdStrokeFont::FirstCode;
        const int col = i % perRow, row = i / perRow;
        p.setPen(Qt::darkBlue);
        p.drawText(QRect(col * cellW, strokeTop + row * strokeCellH, 24, 14), Qt::AlignRight, QString::number(code));
        // Cells of 16 units at scale 1.5 are 24 pixels wide; place each code in its sheet cell.
        const float column = static_cast<float>(col * cellW + 22) / (16.0f * scales.coordinate);
        const auto top = static_cast<std::int32_t>(strokeTop + row * strokeCellH - 120);
        PrintLcdChar(canvas, static_cast<std::uint8_t>(code), column, 0.0f, top, scales);
    }
    p.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
