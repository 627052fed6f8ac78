/*
 * Turns a diagram, a print plan and a page geometry into a list of drawing operations for one
 * page, without touching a painter. ComposePrintPage asks the plan which section the page lies in,
 * composes the diagram part first, then the frame and title block, and last the operand list or
 * the text displays. The list is painted in the order it is built, and the title block relies on
 * that: its white bands cover what the diagram drew into the margins. All parts take their
 * positions from one PrintGeometry, so they must be given the same one to fit together.
 */
#include "diagram/print/PrintPages.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/VfxFile.h"
#include "diagram/print/OperandTexts.h"
#include "diagram/print/PrintStrings.h"
#include "diagram/view/DiagramLabels.h"
#include "lcd/LcdGlyphTable.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace dorvik {

namespace {

constexpr int BandReach = 1000; // how far the white bands reach past the page edges

// Pages are 1-based and 680 units high: y 679 is on page 1 and y 680 on page 2. Division truncates
// toward zero, so a y slightly above the diagram still counts as page 1.
int pageOfY(int y) { return y / PrintPageHeight + 1; }

std::string fmtInt(int v) { return std::to_string(v); }

} // namespace

PrintGeometry MakePrintGeometry(int right, int bottom)
{
    PrintGeometry g;
    g.right = right;
    g.bottom = bottom;
    // Whole-number division comes before the multiplication, so margins and title rows are
    // multiples of one unit. For 3000 by 2100: mx = 5 * 7 = 35, my = 2 * 10 = 20, s is the smaller
    // of 2930 / 1090 = 2.69 and 2060 / 680 = 3.03, uy = 10, yb = 2080 and ytop = 2080 - 280 =
    // 1800. A height below 201 makes uy zero and the title rows collapse.
    g.mx = 5 * (bottom / 288);
    g.my = 2 * (bottom / 201);
    g.s = std::min(static_cast<float>(right - 2 * g.mx) / PrintPageWidth,
                   static_cast<float>(bottom - 2 * g.my) / PrintPageHeight);
    g.ux = right / 288;
    g.uy = bottom / 201;
    g.yb = bottom - g.my;
    g.ytop = g.yb - 28 * g.uy;
    g.d = static_cast<int>(g.s * 10.0f / 3.0f);
    return g;
}

// A point is 1/72 inch, so 9 points at scale 2 give 2 * 9 * 96 / 72 = 24. The floor of 1 keeps a
// tiny preview from asking for a font of size zero.
int PrintFontPixels(float s, float points) { return std::max(1, static_cast<int>(s * points * 96.0f / 72.0f)); }

void BlockPainter::DrawBlock(PrintPageDrawing& page, const CItemBase& block, const PrintRect& rect, float scale,
                            const BlockRunState& run, RunModes modes) const
{
    // As the diagram view draws a block: the comment and the label centred over the
    // body at 8 units a character, the block's picture, and the line of values under
    // the body; no selection handles on paper.
    const auto dev = [&](int units) { return static_cast<int>(scale * static_cast<float>(units)); };
    const bool fn = InFamily(block.m_nType, family::SettingsBlock);
    const int font = PrintFontPixels(scale, 10.0f);
    const bool split = block.IsSplit();
    const int width = split ? 48 : BlockSize;
    const auto text = [&](int dx, int dy, std::string s, std::uint32_t rgb = 0) {
        page.ops.emplace_back(PrintText{rect.left + dev(dx), rect.top + dev(dy), font, std::move(s), fn, rgb});
    };
    // The length is cast to int because the offset may go negative: on a body 60 wide, 5
    // characters start at (60 - 40) / 2 = 10, but 10 characters start at -10, left of the body.
    // Unsigned arithmetic would wrap there.
    if (!block.m_strComment.empty())
        text((width - 8 * static_cast<int>(block.m_strComment.size())) / 2, split ? -16 : -32, block.m_strComment);
    // CentredTextX works in diagram coordinates, while text() adds the block's own corner, so m_x
    // is taken off again. A split point shows no label.
    if (!split) text(block.CentredTextX(block.m_strLabel.size()) - block.m_x, -16, block.m_strLabel);
    if (const auto picture = BlockPicture(block, run.m_nValue, modes.m_bSimulating != 0))
        page.ops.emplace_back(PrintBlockPicture{rect.left, rect.top, dev(width), dev(split ? 24 : BlockSize), picture->id});
    std::string under;
    // Analog inputs have their own value line; a PWM block gets a line only while its run value is
    // not zero. Other types leave the text empty and print nothing below the body.
    if (const auto* ai = BlockAs<CAinput>(&block)) under = ai->ValueLine();
    else if (fn || block.m_nType == ItemType::HsInput || (block.m_nType == ItemType::Pwm && run.m_nValue != 0)) under = block.ParamText(run, modes);
    while (!under.empty() && under.back() == '\n') under.pop_back();
    // Trailing line ends are stripped before this test, so a text made only of them prints
    // nothing. The colour is 0xRRGGBB: black for PWM, blue for the rest.
    if (!under.empty()) text(0, BlockSize, under, block.m_nType == ItemType::Pwm ? 0x000000u : 0x0000FAu);
}

TextDisplayCells TextDisplaySource::Cells(const Diagram& diagram, int n) const
{
    TextDisplayCells cells;
    // The blanks are what remains when no block carries the label, and the copy below overwrites
    // them from the first cell on. The copy has no bound of its own: the block may hold at most 48
    // cells.
    cells.fill(' ');
    // Block labels end in one hex digit, so display 12 is looked up as "H0C" although its printed
    // title is "H12".
    const int index = FindBlockByLabel(diagram.m_blockList, OperandLabel(10, n));
    if (const auto* h = BlockAs<CHMI>(diagram.m_blockList.At(index))) {
        std::copy(h->m_chCells.begin(), h->m_chCells.end(), cells.begin());
    }
    return cells;
}

void ComposeDiagramPage(PrintPageDrawing& out, const PrintSource& src, const PrintGeometry& g, int p)
{
    const Diagram& dg = src.diagram;
    const int commentFont = PrintFontPixels(g.s, 9.0f);
    for (const CTextLabel& c : dg.m_commentList) {
        if (pageOfY(c.m_y) == p) out.text(g.X(c.m_x), g.Y(c.m_y, p), commentFont, c.m_strText);
    }

    static const BlockPainter defaultPainter;
    const BlockPainter& painter = src.blockPainter ? *src.blockPainter : defaultPainter;
    const DiagramRunState rest;
    const DiagramRunState& run = src.run ? *src.run : rest;
    for (const CItemBase& b : dg.m_blockList) {
        const LogicalRect box = b.BoundsRect();
        // The bottom edge is exclusive, hence the - 1: a box ending at y 680 stays on page 1
        // alone. A box from 650 to 710 touches both pages and is drawn on both, each time with the
        // other part beyond the page edge.
        if (pageOfY(box.top) != p && pageOfY(box.bottom - 1) != p) continue;
        const PrintRect rect{g.X(b.m_x), g.Y(b.m_y, p), g.X(b.m_x + BlockSize), g.Y(b.m_y + BlockSize, p), false};
        painter.DrawBlock(out, b, rect, g.s, run.Of(b), run.Modes());
    }

    // Each wire along the path it is drawn on: printing leaves the diagram as it is.
    const LogicalRect canvas = dg.Canvas();
    for (const CWire& wire : dg.m_wireList) {
        const std::optional<WirePath> path = wire.RoutedPath(dg.m_linkList, canvas);
        // Fewer than two points make no segment, and front() and back() below need a path that is
        // not empty.
        if (!path || path->points.size() < 2) continue;
        const int startPage = pageOfY(path->points.front().y);
        const int endPage = pageOfY(path->points.back().y);
        if (startPage != p && endPage != p) continue;
        // The whole path is drawn on the page of its first point and on that of its last. From y
        // 600 to y 700, pages 1 and 2 both get every segment, and Y() moves the foreign part off
        // the page.
        for (std::size_t k = 1; k < path->points.size(); ++k) {
            const LogicalPoint a = path->points[k - 1];
            const LogicalPoint b = path->points[k];
            out.line(g.X(a.x), g.Y(a.y, p), g.X(b.x), g.Y(b.y, p));
        }
    }

    // Dots are recorded for a fixed number of pages; a later page has none, and the test keeps the
    // index inside the array.
    if (p >= 1 && p <= static_cast<int>(src.junctions.size())) {
        for (const LogicalPoint& j : src.junctions[static_cast<std::size_t>(p - 1)])
            out.ops.emplace_back(PrintDot{g.X(j.x - 3), g.Y(j.y - 3, p), g.X(j.x + 3), g.Y(j.y + 3, p)});
    }
}

void ComposeTitleBlock(PrintPageDrawing& out, const PrintSource& src, const PrintGeometry& g, int p)
{
    const int font = PrintFontPixels(g.s, 8.0f);
    const int R = g.right, B = g.bottom;
    // The white bands over whatever of the diagram reaches into the margins or under
    // the title block.
    out.ops.emplace_back(PrintRect{-BandReach, -BandReach, g.mx, B + BandReach, true});
    out.ops.emplace_back(PrintRect{-BandReach, -BandReach, R + BandReach, g.my, true});
    out.ops.emplace_back(PrintRect{R - g.mx, -BandReach, R + BandReach, B + BandReach, true});
    out.ops.emplace_back(PrintRect{-BandReach, g.ytop, R + BandReach, B + BandReach, true});
    // The frame comes after the bands, which would otherwise paint over its edges.
    out.ops.emplace_back(PrintRect{g.mx, g.my, R - g.mx, B - g.my, false});

    const int ux = g.ux, uy = g.uy;
    // The first divider runs the full height, the other two stop one row short, because the lowest
    // row has no second pair of fields and its text may use the full width.
    out.line(35 * ux, g.ytop, 35 * ux, g.yb);
    out.line(200 * ux, g.ytop, 200 * ux, g.yb - 7 * uy);
    out.line(225 * ux, g.ytop, 225 * ux, g.yb - 7 * uy);
    for (int y : {g.yb - 7 * uy, g.yb - 14 * uy, g.yb - 21 * uy, g.ytop}) out.line(g.mx, y, R - g.mx, y);

    const auto& info = src.diagram.m_info.texts;
    const platform::StringTable& s = src.strings;
    const std::array<int, 4> rows = {g.ytop, g.yb - 21 * uy, g.yb - 14 * uy, g.yb - 7 * uy};
    for (int r = 0; r < 4; ++r) {
        const int y = rows[static_cast<std::size_t>(r)] + g.d;
        // Relies on four consecutive string ids from TitleProject on, in the same order as the
        // first four info texts.
        out.text(ux, y, font, s.text(PrintStr::TitleProject + r));
        out.text(36 * ux, y, font, info[static_cast<std::size_t>(r)]);
    }
    out.text(201 * ux, rows[0] + g.d, font, s.text(PrintStr::TitleDate));
    out.text(226 * ux, rows[0] + g.d, font, info[4]);
    out.text(201 * ux, rows[1] + g.d, font, s.text(PrintStr::TitleDate + 1));
    out.text(226 * ux, rows[1] + g.d, font, info[5]);
    out.text(201 * ux, rows[2] + g.d, font, s.text(PrintStr::TitlePage));
    // This is the page number within the whole printout, not within its section.
    out.text(226 * ux, rows[2] + g.d, font, fmtInt(p));
}

void ComposeOperandList(PrintPageDrawing& out, const PrintSource& src, const PrintPlan& plan, const PrintGeometry& g,
                        int first, int end)
{
    const int font = PrintFontPixels(g.s, 8.0f);
    const float ux = static_cast<float>(g.ux);
    // A full page fits above the title block: header and 22 lines end at my + 23 * 7 * uy = 163 *
    // uy, and ytop is never less than 171 * uy.
    const int row = 7 * g.uy;
    const int y0 = g.my;
    const int col1 = static_cast<int>(22.0f * ux) + g.mx;
    const int col2 = static_cast<int>(230.0f * ux) + g.mx;
    const auto xAt = [&](float units) { return static_cast<int>(units * ux) + g.mx; };

    out.line(g.mx, y0 + row, g.right - g.mx, y0 + row);
    out.line(col1, y0, col1, y0 + row);
    out.line(col2, y0, col2, y0 + row);
    out.text(xAt(2), y0 + g.d, font, src.strings.text(PrintStr::ListHeaderLabel));
    out.text(xAt(60), y0 + g.d, font, src.strings.text(PrintStr::ListHeaderKind));
    out.text(xAt(235), y0 + g.d, font, src.strings.text(PrintStr::ListHeaderSettings));

    // Row 0 is the header, so entries start at row 1. An index without a block is skipped and
    // leaves no gap.
    int r = 1;
    const int last = std::min(end, static_cast<int>(plan.operands.size()));
    for (int e = std::max(0, first); e < last; ++e) {
        const CItemBase* b = src.diagram.m_blockList.At(plan.operands[static_cast<std::size_t>(e)]);
        if (!b) continue;
        for (const OperandEntryText& t : OperandEntryTexts(*b, src.strings))
            out.text(xAt(t.xUnits), y0 + (r + t.row) * row + g.d, font, t.text);
        const int rows = OperandEntryRows(*b);
        const int lower = y0 + (r + rows) * row;
        out.line(g.mx, lower, g.right - g.mx, lower);
        // The dividers are drawn from the top again for each entry, so they end exactly at the
        // last one printed.
        out.line(col1, y0, col1, lower);
        out.line(col2, y0, col2, lower);
        r += rows;
    }
}

std::string TextDisplayTitle(int n) { return (n < 10 ? "H0" : "H") + fmtInt(n); }

void ComposeTextDisplays(PrintPageDrawing& out, const PrintSource& src, const PrintGeometry& g)
{
    static const TextDisplaySource defaultScreens;
    const TextDisplaySource& screens = src.screens ? *src.screens : defaultScreens;
    const int font = PrintFontPixels(g.s, 10.0f);
    const int W = (g.right - 2 * g.mx) / 4;
    const int ux = g.ux, uy = g.uy;
    const int glyphW = static_cast<int>(g.s * 10.0f), glyphH = static_cast<int>(g.s * 16.0f);
    const int wide = static_cast<int>(g.s * 20.0f);
    const UserGlyph blank{};
    for (int n = 1; n <= 15; ++n) {
        // Four displays to a row, each 40 uy high: display 6 has d = 1 and k = 1, the second
        // column of the second row. The sixteenth place stays empty.
        const int d = (n - 1) / 4, k = (n - 1) % 4;
        const int X = g.mx + k * W;
        out.text(X + 15 * ux, g.my + (40 * d + 3) * uy, font, TextDisplayTitle(n));
        const TextDisplayCells cells = screens.Cells(src.diagram, n);
        for (std::size_t i = 0; i < cells.size();) {
            const int c = static_cast<int>(i % 12), r = static_cast<int>(i / 12);
            const int x = X + (15 + 4 * c) * ux;
            const int y = g.my + (40 * d + 10 + 7 * r) * uy;
            const std::uint8_t code = cells[i];
            // A wide glyph takes two cells, the code and its number, and is placed at the column
            // of the first. A code in the very last cell has no number after it and goes the way
            // of an ordinary character.
            if ((code == ScreenBuiltInGlyph || code == ScreenUserGlyph) && i + 1 < cells.size()) {
                const int number = cells[i + 1];
                const UserGlyph* pattern = &blank;
                // A missing table or a number out of range leaves the pattern blank; the glyph is
                // still emitted, so its ground is painted white and the cells after it keep their
                // places.
                if (code == ScreenBuiltInGlyph && src.builtinGlyphs && number < BuiltinGlyphCount)
                    pattern = &(*src.builtinGlyphs)[static_cast<std::size_t>(number)];
                // With the offset of 5, number 7 means user glyph 2. Numbers below the offset turn
                // negative and fail the test that follows.
                const int user = number - UserGlyphByteOffset;
                if (code == ScreenUserGlyph && user >= 0 && user < static_cast<int>(UserGlyphCount))
                    pattern = &src.diagram.m_glyphs[static_cast<std::size_t>(user)];
                out.ops.emplace_back(PrintWideGlyph{x, y, wide, wide, *pattern});
                i += 2;
                continue;
            }
            if (code != ' ')
                out.ops.emplace_back(
                    PrintLcdGlyph{x, y, glyphW, glyphH, lcd::LcdGlyphPicture(lcd::LcdGlyphTableKind::Preview, code)});
            ++i;
        }
    }
    const int y0 = g.my;
    for (int k = 1; k <= 4; ++k) out.line(g.mx, y0 + 40 * k * uy, g.right - g.mx, y0 + 40 * k * uy);
    for (int k = 1; k <= 3; ++k) out.line(g.mx + k * W, y0, g.mx + k * W, y0 + 160 * uy);
}

PrintPageDrawing ComposePrintPage(const PrintSource& src, const PrintPlan& plan, const PrintGeometry& g, int page)
{
    PrintPageDrawing out;
    const PrintSection section = plan.SectionOf(page);
    // Has to come before the title block, whose bands hide the overhang. The page number needs no
    // conversion, as the diagram section comes first in the printout. A page outside every section
    // gets only the frame and title block.
    if (section == PrintSection::Diagram) ComposeDiagramPage(out, src, g, page);
    ComposeTitleBlock(out, src, g, page);
    if (section == PrintSection::OperandList) {
        const auto [first, end] = plan.ListRange(page);
        ComposeOperandList(out, src, plan, g, first, end);
    } else if (section == PrintSection::TextDisplays) {
        ComposeTextDisplays(out, src, g);
    }
    return out;
}

} // namespace dorvik
