// The text-screen pages: the 15 screens of the text displays as the LCD shows them, two
// screens side by side in four blocks a page (H1..H8, then H9..HF).
#include "ladder/print/PageContext.h"
#include "ladder/print/PageGeometry.h"
#include "lcd/LcdGlyphTable.h"
#include "lcd/PrintLcdChar.h"

#include <array>
#include <cstdio>
#include <optional>

namespace selvan {

namespace {

// Uneven offsets of the four blocks in the preview; the printer computes its own in
// printerBlockTop.
constexpr std::array<double, 4> PreviewBlockTop = {138.0, 215.5, 298.0, 380.5};
constexpr int PreviewGlyphWidth = 5;
constexpr int PreviewGlyphHeight = 8;

// The top of block k on the printer: V + BlockStep x F, F = 0, 2 x 0.974, 4 x 0.974 x 0.985,
// 6 x 0.974 x 0.985 x 0.992.
int printerBlockTop(const PageCanvas& c, int k)
{
    // With a BlockStep of 100, blocks 0 to 3 begin 0, 194.8, 383.8 and 571.0 below the top, before
    // TruncDevice is applied.
    double f = 0.0;
    if (k == 1) f = 2.0 * 0.974;
    if (k == 2) f = 4.0 * 0.974 * 0.985;
    if (k == 3) f = 6.0 * 0.974 * 0.985 * 0.992;
    return TruncDevice(c.top() + static_cast<double>(c.BlockStep) * f);
}

// The screen number (1..15) at block k, side 0 (left) or 1 (right) of page 1 or 2.
std::optional<int> screenAt(int page, int k, int side)
{
    // Page 2, block 3 gives 9 + 6 + 0 = 15 on the left, the last screen; the right side would be
    // 16, so that place stays empty.
    const int n = (page == 1 ? 1 : 9) + 2 * k + side;
    if (n > TextScreenCount) return std::nullopt;
    return n;
}

} // namespace

// Draws the vertical lines first, then for each block its labels, its character cells and the rule
// below it. Preview and printer share the lines and labels but place the characters differently:
// the preview uses small glyph pictures at fixed steps, the printer strokes scaled to the canvas.
void TextScreenPageBody(PageDc& dc, const PageContext& ctx, int page)
{
    const PageCanvas& c = dc.canvas();
    const double v = c.top();
    const float l = c.RowBase;
    const bool preview = c.preview();
    // Rows count from 1 and are 24 units high, so row 1 lies at offset 0 and row 2.5 at 36.
    const auto rowY = [&](double rowF) { return PageY(c, v, 24.0 * rowF - 24.0); };
    const auto rule = [&](double rowF) { dc.line(LineX(c, 0), rowY(rowF), LineX(c, 864), rowY(rowF)); };

    dc.selectFont(PageFont::F16);
    dc.selectPenWidth(PenWidth(c, 3));
    dc.setTextColour(PageBlack);
    for (int x : {0, 432, 864})
        dc.line(LineX(c, x), PageY(c, v, 24.0 * l - 15.0), LineX(c, x), PageY(c, v, 24.0 * l + 710.0));

    const lcd::StrokeScales strokes{c.PageScale, c.PenScale};
    for (int k = 0; k < 4; ++k) {
        for (int side = 0; side < 2; ++side) {
            const auto n = screenAt(page, k, side);
            if (!n) continue;
            char label[8];
            // Hexadecimal keeps the number to one digit: screen 10 is labelled HA and screen 15
            // HF.
            std::snprintf(label, sizeof label, "H%X:", static_cast<unsigned>(*n));
            dc.textOut(LineX(c, side == 0 ? 54 : 486), rowY(l + 1.5 + 7.5 * k), label);
        }
        for (int r = 0; r < TextScreenRows; ++r) {
            for (int side = 0; side < 2; ++side) {
                const auto n = screenAt(page, k, side);
                if (!n) continue;
                const TextScreenCellsArray& screen = ctx.tables.TextScreenImage[static_cast<std::size_t>(*n - 1)];
                for (int j = 0; j < TextScreenColumns; ++j) {
                    // The cells of a screen are stored row after row.
                    const std::uint8_t code = screen[static_cast<std::size_t>(r * TextScreenColumns + j)];
                    if (code == ' ') continue;
                    if (preview) {
                        const auto picture = lcd::LcdGlyphEntry(lcd::LcdGlyphTableKind::Preview, code);
                        // A code without a preview picture leaves its cell empty.
                        if (!picture) continue;
                        // A step of 6 leaves one unit between glyphs 5 wide; the row step of 11
                        // below leaves three under glyphs 8 high.
                        const double left = (side == 0 ? 220.0 : 415.0) + c.PageColumnOffset + 6.0 * j;
                        const int y = TruncDevice(v + 10.0 * l + PreviewBlockTop[static_cast<std::size_t>(k)] + 11.0 * r);
                        dc.glyph(TruncDevice(left), y, PreviewGlyphWidth, PreviewGlyphHeight, *picture);
                    } else {
                        // Column and row are in character and line units here, not device units;
                        // the right screen starts 27 columns after the left one.
                        const auto column = static_cast<float>(j + (side == 0 ? 10 : 37) + c.PageColumnOffset);
                        const auto row = static_cast<float>(l + 4.0 + 7.5 * k + 2.0 * r);
                        lcd::PrintLcdChar(dc, code, column, row, printerBlockTop(c, k), strokes);
                    }
                }
            }
        }
        if (k < 3) {
            rule(l + 7.5 + 7.5 * k);
        } else {
            // The last rule lies lower than the regular step would put it: at l + 30.5 in the
            // preview or l + 30.6 on the printer, instead of l + 30.
            rule(l + 29.5 + (preview ? 1.0 : 1.1));
        }
    }
}

// Builds any page of the document on one PageDc: the frame and header come first, then the body of
// the section. The parameter and text-screen pages also get a section end here, after their body;
// ladder pages do not.
PageDrawing ComposePage(const PageContext& ctx, const PlannedPage& page)
{
    PageDc dc(ctx.canvas);
    FrameSetup(dc, ctx);
    FrameHeader(dc, ctx);
    switch (page.section) {
    case PageSection::Ladder:
        LadderPageBody(dc, ctx, page.firstRow, page.rowCount);
        break;
    case PageSection::BlockParams1:
    case PageSection::BlockParams2:
        BlockParamPageBody(dc, ctx, page.section == PageSection::BlockParams1 ? 1 : 2);
        FrameSectionEnd(dc, ctx, HeadingKind::BlockParams);
        break;
    case PageSection::TextScreens1:
    case PageSection::TextScreens2:
        TextScreenPageBody(dc, ctx, page.section == PageSection::TextScreens1 ? 1 : 2);
        FrameSectionEnd(dc, ctx, HeadingKind::TextScreens);
        break;
    }
    // Moved out instead of copied, since dc ends with this call.
    return std::move(dc.drawing());
}

} // namespace selvan
