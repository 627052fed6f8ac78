// The frame of every page: set-up, the title block or the page-number line, the clock
// line of the first parameter page, and the heading with its rules that closes the
// parameter and text-screen pages.
#include "ladder/print/PageContext.h"
#include "ladder/print/PageGeometry.h"

#include "ladder/program/StoredText.h"
#include "ladder/program/TextScreenRender.h"

#include <array>
#include <cstdio>

namespace selvan {

namespace {

// One rule of the title block, in page units relative to the page top, negative being higher. The
// x values serve both targets, while the preview has its own heights.
struct TitleLine {
    int x1, y1, x2, y2;       // printer
    int y1Preview, y2Preview; // preview
};

// Rows are 26 units apart on the printer and 24 in the preview, so both sets of heights must be
// changed together. At 600 dpi with twelve rows the top rule, -208, falls at 1200 + 120 - 208 x 5
// = 280.
constexpr std::array<TitleLine, 15> TitleLines = {{
    {0, -208, 864, -208, -208, -208},
    {0, -182, 864, -182, -184, -184},
    {0, -156, 864, -156, -160, -160},
    {0, -130, 864, -130, -136, -136},
    {118, -104, 864, -104, -112, -112},
    {118, -78, 864, -78, -88, -88},
    {0, -52, 864, -52, -64, -64},
    {0, -208, 0, -54, -208, -63},
    {864, -208, 864, -54, -208, -63},
    {108, -208, 108, -182, -208, -183},
    {178, -182, 178, -156, -184, -159},
    {148, -156, 148, -130, -160, -135},
    {118, -130, 118, -52, -136, -63},
    {576, -208, 576, -130, -208, -135},
    {704, -208, 704, -130, -208, -135},
}};

// A text of the title block: a label string (number) or a title field (1..8, negative),
// or the page number (0).
struct TitleText {
    int what;
    int xu;
    int yu, yuPreview;
};

// Each text starts 29 units right of the vertical rule that opens its cell, e.g. 137 for the rule
// at 108, so moving a rule means moving its texts.
constexpr std::array<TitleText, 16> TitleTexts = {{
    {7001, 29, -202, -202}, {-1, 137, -202, -202}, {7002, 29, -176, -178}, {-2, 207, -176, -178},
    {7003, 29, -150, -154}, {-3, 177, -150, -154}, {7004, 29, -99, -106},  {-6, 147, -124, -130},
    {-7, 147, -98, -106},   {-8, 147, -72, -82},   {7005, 605, -202, -202}, {-4, 733, -202, -202},
    {7006, 605, -176, -178}, {-5, 733, -176, -178}, {7007, 605, -150, -154}, {0, 733, -150, -154},
}};

std::string pageNumberText(const PageContext& ctx)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%1d/%d", ctx.pageNumber, ctx.pageCount);
    return buf;
}

void horizontal(PageDc& dc, double base, double yu)
{
    const PageCanvas& c = dc.canvas();
    const int y = PageY(c, base, yu);
    dc.line(LineX(c, 0), y, LineX(c, 864), y);
}

void vertical(PageDc& dc, double base, double xu, double yu1, double yu2)
{
    const PageCanvas& c = dc.canvas();
    dc.line(LineX(c, xu), PageY(c, base, yu1), LineX(c, xu), PageY(c, base, yu2));
}

} // namespace

void FrameSetup(PageDc& dc, const PageContext& ctx)
{
    const PageCanvas& c = dc.canvas();
    if (c.preview()) {
        const ProgramTables& t = ctx.tables;
        dc.selectPenWidth(0);
        // The grey surround goes first and the white sheet second: operations are replayed in
        // order, so the sheet has to come later to lie on top. Page units 0 to 864 map to x 177 to
        // 566 in the preview, inside the sheet's 120 to 637.
        dc.rectangle(-1, -1, t.setting(Setting::ScreenWidth) - 37, t.setting(Setting::ScreenHeight) - 122, PageGrey);
        dc.selectPenWidth(PenWidth(c, 3));
        dc.rectangle(120, 10, 637, c.LargeFonts ? 459 : 465, PageWhite);
    } else {
        dc.selectPenWidth(PenWidth(c, 3));
    }
    dc.selectFont(PageFont::F10);
}

// Only the twelve-row layout has the title block; the other puts a label and the page number on
// one line above the body. F12B is left selected at the end, and the clock line draws in whatever
// font is selected.
void FrameHeader(PageDc& dc, const PageContext& ctx)
{
    const PageCanvas& c = dc.canvas();
    const double v = c.top();
    const bool preview = c.preview();
    dc.selectFont(PageFont::F10);
    dc.setTextColour(PageBlack);
    if (ctx.tables.PrintOptions.TwelveRungsPerPage == 1) {
        dc.selectPenWidth(PenWidth(c, 3));
        for (const TitleLine& l : TitleLines) {
            const int y1 = preview ? l.y1Preview : l.y1;
            const int y2 = preview ? l.y2Preview : l.y2;
            dc.line(LineX(c, l.x1), PageY(c, v, y1), LineX(c, l.x2), PageY(c, v, y2));
        }
        for (const TitleText& tt : TitleTexts) {
            std::string text;
            if (tt.what > 0) {
                text = std::string(ctx.labels(tt.what));
            } else if (tt.what < 0) {
                // Entry -1 reads field 0 and -8 reads field 7. A field that converts to an empty
                // text draws nothing, because textOut drops it.
                text = StoredTextToUtf8(ctx.tables.PrintTitleFields[static_cast<std::size_t>(-tt.what - 1)].view());
            } else {
                text = pageNumberText(ctx);
            }
            dc.textOut(TextX(c, tt.xu), PageY(c, v, preview ? tt.yuPreview : tt.yu), std::move(text));
        }
    } else {
        dc.textOut(TextX(c, 725), PageY(c, v, -34), std::string(ctx.labels(7008)));
        dc.textOut(TextX(c, 805), PageY(c, v, -34), pageNumberText(ctx));
    }
    dc.selectFont(PageFont::F12B);
}

std::string ClockLineText(const SimClock& clock, int language)
{
    std::string text;
    if (const auto name = WeekdayName(language, clock.Weekday)) text = *name;
    char buf[64];
    // The date runs year, month, day: Year 7, Month 3 and Day 9 print as 07.03.09. The minutes are
    // joined from their two digits, so 0 and 5 give 05.
    std::snprintf(buf, sizeof buf, " %02d:%02d  %02d.%02d.%02d", clock.Hour, 10 * clock.MinuteTens + clock.MinuteUnits,
                  clock.Year, clock.Month, clock.Day);
    return text + buf;
}

// On the printer a rowF of 1 puts the text at 0 units and the rule at 24 x 1.7 - 18 = 22.8, and
// leaves rowF at 2.2 for what follows. For a model without clock switches nothing is drawn and
// rowF stays as it was.
void FrameClockLine(PageDc& dc, const PageContext& ctx, float& rowF)
{
    if (!isClockSwitchModel(ctx.tables.ModelCode())) return;
    const PageCanvas& c = dc.canvas();
    const double v = c.top();
    const bool preview = c.preview();
    const int y = PageY(c, v, 24.0 * rowF - 24.0);
    dc.textOut(LineX(c, 6), y, std::string(ctx.labels(7014)));
    dc.textOut(LineX(c, preview ? 480 : 534), y, ClockLineText(ctx.clock, ctx.tables.DeviceLanguage));
    rowF = static_cast<float>(rowF + (preview ? 0.65 : 0.7));
    horizontal(dc, v, 24.0 * rowF - 18.0);
    rowF = static_cast<float>(rowF + (preview ? 0.65 : 0.5));
}

void FrameSectionEnd(PageDc& dc, const PageContext& ctx, HeadingKind kind)
{
    const PageCanvas& c = dc.canvas();
    const double v = c.top();
    const double s = c.PageScale;
    const double l = c.RowBase;
    const bool params = kind == HeadingKind::BlockParams;
    const std::string heading(ctx.labels(params ? 7052 : 7053));
    dc.selectPenWidth(PenWidth(c, 3));

    if (c.preview()) {
        if (params) {
            // The closing rule falls at 295 + 367 x 0.45 = 460 with twelve rows, and five pixels
            // higher with large fonts, which keeps it above the sheet's bottom edge at 465 or 459.
            const double f = c.LargeFonts ? -5.0 : 0.0;
            const double twelve = ctx.tables.PrintOptions.TwelveRungsPerPage == 1 ? 367.0 : 288.0;
            const int y = TruncDevice(f + 295.0 + twelve * s);
            dc.line(LineX(c, 0), y, LineX(c, 864), y);
        }
        // The heading comes in the font that the body left selected.
        const double h = v - 14.0;
        dc.setTextColour(PageBlack);
        dc.textOut(LineX(c, 3), TruncDevice(h + 105.0 + (24.0 * l + 18.0) * s), heading);
        horizontal(dc, h, 24.0 * l + (params ? 3.0 : 15.0));
        return;
    }

    if (params) {
        const auto rowF = static_cast<float>(l + 0.7 + 40.5 + 2.5 + 0.2);
        horizontal(dc, v, 24.0 * rowF - 18.0);
    }
    dc.setTextColour(PageBlack);
    dc.selectFont(PageFont::F12B);
    const double g = c.RowGap;
    // At 600 dpi with sixteen rows this gives 300 + 120 + 84 - 240 = 264. The parameter heading
    // then starts at y 268 and, being 112 high, ends above its rule at 389.
    const double h = v + g * 0.5 + 42.0 * c.HeadGap - g;
    const double textShift = params ? -30.0 : -18.0;
    const double ruleShift = params ? -21.0 : -9.0;
    dc.textOut(LineX(c, 3), TruncDevice(h + 120.0 - 10.0 - c.TextLift + (24.0 * l + c.HeadTextShift + textShift) * s),
               heading);
    const double rule = 24.0 * l + c.HeadRuleShift + ruleShift;
    horizontal(dc, h, rule);
    static constexpr std::array<int, 6> paramTicks = {0, 102, 168, 522, 795, 864};
    static constexpr std::array<int, 3> textTicks = {0, 432, 864};
    if (params) {
        // The ticks run 12 units down from the rule, since a larger yu is lower on the page.
        for (int x : paramTicks) vertical(dc, h, x, rule, rule + 12.0);
    } else {
        for (int x : textTicks) vertical(dc, h, x, rule, rule + 12.0);
    }
}

} // namespace selvan
