#include "ladder/print/PageCanvas.h"

#include <array>

namespace selvan {

namespace {

struct ScaleRow {
    int dpi;
    float pageScale, fontScale, penScale, columnOffset, top12, top16, rowGap, textLift, headTextShift,
        headRuleShift, headGap;
};

// PrintScaleTable; the last row serves every resolution not listed.
constexpr std::array<ScaleRow, 5> PrintScaleTable = {{
    {1200, 10.0f, 18.8f, 6.66f, 2.75f, 2400, 600, 480, 132, -4, -4, 4},
    {360, 3.0f, 5.64f, 2.0f, 0.8f, 720, 120, 120, 40, 0, 0, 1},
    {180, 1.5f, 2.82f, 1.0f, 0.8f, 240, 120, 60, 20, 6, 1, 1},
    {300, 2.5f, 4.7f, 2.0f, 3.0f, 480, 120, 120, 33, 0, 0, 1},
    {0, 5.0f, 9.4f, 3.33f, 2.2f, 1200, 300, 240, 66, -2, -2, 2},
}};

// The block step of the text-screen pages and the comment gap of ladder rows, at 600 dpi.
// Every row takes them scaled by its PageScale, as its other values are (480 and 4 at
// 1200 dpi, 120 and 1 at 300 dpi); a fixed 120 and 1 at 360 and 180 dpi misplaced the
// text-screen blocks and the comment lines there.
constexpr float BaseBlockStep = 240.0f;
constexpr float BaseCommentGap = 2.0f;

} // namespace

PageCanvas PrinterCanvas(int dpiX, int dpiY, bool twelveRows)
{
    const ScaleRow* row = &PrintScaleTable.back();
    for (const ScaleRow& r : PrintScaleTable) {
        if (r.dpi != 0 && (r.dpi == dpiX || r.dpi == dpiY)) {
            row = &r;
            break;
        }
    }
    PageCanvas c;
    c.target = PageTarget::Printer;
    c.PageScale = row->pageScale;
    c.FontScale = row->fontScale;
    c.PenScale = row->penScale;
    c.PageColumnOffset = row->columnOffset;
    c.TextColumnOffset = row->columnOffset;
    c.PageTop = twelveRows ? row->top12 : row->top16;
    c.RowGap = row->rowGap;
    c.TextLift = row->textLift;
    c.SymbolDrop = static_cast<float>(-2.4 * static_cast<double>(row->textLift));
    c.RowBase = 1.0f;
    c.HeadTextShift = row->headTextShift;
    c.HeadRuleShift = row->headRuleShift;
    c.HeadGap = row->headGap;
    const float scale = row->pageScale / PrintScaleTable.back().pageScale;
    c.BlockStep = BaseBlockStep * scale;
    c.CommentGap = BaseCommentGap * scale;
    return c;
}

PageCanvas PreviewCanvas(bool twelveRows, bool largeFonts)
{
    PageCanvas c;
    c.target = PageTarget::Preview;
    c.PageScale = 0.45f;
    c.FontScale = 0.8f;
    c.PenScale = 0.4f;
    c.PageColumnOffset = 16.0f;
    c.TextColumnOffset = 16.5f;
    c.PageTop = (twelveRows ? -5.0f : -85.0f) - (largeFonts ? 5.0f : 0.0f);
    c.RowGap = 15.0f;
    c.TextLift = 5.0f;
    c.SymbolDrop = -12.0f;
    c.RowBase = twelveRows ? 0.0f : 4.0f;
    c.HeadTextShift = 0.0f;
    c.HeadRuleShift = 0.0f;
    c.HeadGap = 0.0f;
    c.CommentGap = 0.0f;
    c.BlockStep = 0.0f;
    c.LargeFonts = largeFonts;
    return c;
}

int FontHeight(const PageCanvas& c, PageFont font)
{
    const double size = font == PageFont::F10 ? 10.0 : font == PageFont::F16 ? 16.0 : 12.0;
    return TruncDevice(size * static_cast<double>(c.FontScale));
}

bool FontBold(PageFont font) { return font == PageFont::F12B; }
bool FontSerif(PageFont font) { return font == PageFont::TNR12; }

int PenWidth(const PageCanvas& c, double units) { return TruncDevice(units * static_cast<double>(c.PenScale)); }

} // namespace selvan
