// The composed pages, read as drawing operations: what lands where on each target.
#include "ladder/print/BlockParamText.h"
#include "ladder/print/ElementSymbols.h"
#include "ladder/print/PageContext.h"
#include "ladder/print/tests/PrintTestPrograms.h"
#include "ladder/program/StoredText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace selvan;
using namespace selvan::printtest;

namespace {

// Gives each label number in the range the text "L" plus that number, so a test can look for
// string 7014 as "L7014" and see which label was drawn. The short words set afterwards replace the
// fill for labels that are joined into parameter rows, such as the "s" and "R:" in "1234 s R:I1".
platform::StringTable labelTexts()
{
    platform::StringTable s;
    for (int n = PrintLabelFirst; n <= PrintLabelLast; ++n) s.set(n, "L" + std::to_string(n));
    s.set(7025, "s");
    s.set(7026, "min");
    s.set(7027, "R:");
    s.set(7035, "D:");
    s.set(7059, "In:");
    s.set(7063, "No.");
    s.set(7064, "Sel.");
    s.set(7065, "Out");
    s.set(7066, "In");
    return s;
}

// Holds what a page needs besides the canvas and the page number. Members are initialised in the
// order they are declared, so strings has to stay above labels, which is built from it.
struct Composer {
    std::unique_ptr<ProgramTables> t;
    // Monday 08:05 on day 9 of month 3, year 7. The minutes are two separate digits, 0 and 5, and
    // the clock line prints the whole as "MO 08:05  07.03.09".
    SimClock clock{0.0f, 1, 8, 0, 5, 9, 3, 7};
    platform::StringTable strings = labelTexts();
    PrintLabels labels{strings, false};
    PagePlan plan;

    explicit Composer(std::unique_ptr<ProgramTables> tables) : t(std::move(tables)) {}

    // Plans and composes one page, counted from 1. The plan is made again on every call, so a test
    // may change options or settings in t between two calls and the next page follows them. Making
    // the plan can also write a clamped last line back into the tables.
    PageDrawing page(int n, const PageCanvas& canvas)
    {
        plan = MakePagePlan(*t);
        const PageContext ctx{*t, clock, labels, plan, canvas, n, plan.TotalPages};
        return ComposePage(ctx, plan.page(n));
    }
};

std::vector<int> ys(const std::vector<const PageText*>& texts)
{
    std::vector<int> out;
    for (const PageText* t : texts) out.push_back(t->y);
    return out;
}

// Keeps the texts in the order texts() lists them, so the tests can take the first two results as
// the left and right label of one block. The prefix match respects case.
std::vector<const PageText*> textsStartingWith(const PageDrawing& d, std::string_view prefix)
{
    std::vector<const PageText*> out;
    for (const PageText* t : d.texts())
        if (t->text.starts_with(prefix)) out.push_back(t);
    return out;
}

} // namespace

TEST(PageCanvas, PrinterRowByResolution)
{
    // 600 and 720 dpi share one set of values: scale 5, pens of 9 and 6 pixels and a top of 300.
    for (int dpi : {600, 720}) {
        const PageCanvas c = PrinterCanvas(dpi, dpi, false);
        EXPECT_FLOAT_EQ(c.PageScale, 5.0f) << dpi;
        EXPECT_EQ(FontHeight(c, PageFont::F10), 93) << dpi;   // 9.4 held in single precision
        EXPECT_EQ(PenWidth(c, 3), 9);
        EXPECT_EQ(PenWidth(c, 2), 6);
        EXPECT_EQ(c.top(), 300);
    }
    // Unequal resolutions tell the first two arguments apart: 1200 in first place gives scale 10,
    // where 600 in first place gives 5 in the loop above.
    EXPECT_FLOAT_EQ(PrinterCanvas(1200, 600, true).PageScale, 10.0f);
    EXPECT_EQ(PrinterCanvas(600, 1200, true).top(), 2400);
    EXPECT_FLOAT_EQ(PrinterCanvas(300, 300, false).PageColumnOffset, 3.0f);
    EXPECT_FLOAT_EQ(PrinterCanvas(600, 600, false).SymbolDrop, -158.4f);
    const PageCanvas preview = PreviewCanvas(false, true);
    EXPECT_EQ(preview.top(), -90);
    EXPECT_FLOAT_EQ(preview.RowBase, 4.0f);
}

// The block step of the text-screen pages and the comment gap of ladder rows follow the
// page scale at every resolution, so that the pages look alike on every printer.
TEST(PageCanvas, BlockStepAndCommentGapFollowThePageScale)
{
    struct Case {
        int dpi;
        float blockStep, commentGap;
    };
    // The factors are 48 and 0.4 per unit of page scale: scale 5 at 600 dpi gives 240 and 2, scale
    // 10 at 1200 dpi gives 480 and 4. By the same factors 360 dpi stands for scale 3, hence 144
    // and 1.2.
    for (const Case& c : {Case{1200, 480, 4}, Case{600, 240, 2}, Case{720, 240, 2}, Case{360, 144, 1.2f},
                          Case{300, 120, 1}, Case{180, 72, 0.6f}}) {
        const PageCanvas canvas = PrinterCanvas(c.dpi, c.dpi, false);
        EXPECT_FLOAT_EQ(canvas.BlockStep, c.blockStep) << c.dpi;
        EXPECT_FLOAT_EQ(canvas.CommentGap, c.commentGap) << c.dpi;
    }
    // The section heading keeps its own gap.
    EXPECT_FLOAT_EQ(PrinterCanvas(360, 360, false).HeadGap, 1.0f);

    // The first comment line lies as far above its row's line number, in page units, at
    // 360 and 180 dpi as at 600 dpi; text-screen blocks are as far apart.
    Composer composer(DemoProgram(52));
    composer.t->PrintOptions.TwelveRungsPerPage = 0;
    // Measures the distance from the comment text down to the row number 002 and divides it by the
    // page scale, which turns pixels into page units. A missing text gives 0.
    const auto commentLift = [&](int dpi) {
        const PageCanvas canvas = PrinterCanvas(dpi, dpi, false);
        const PageDrawing d = composer.page(1, canvas);
        const PageText* comment = d.findText("Motor start with interlock");
        const PageText* row = d.findText("002");
        return (comment && row) ? (row->y - comment->y) / static_cast<double>(canvas.PageScale) : 0.0;
    };
    const double at600 = commentLift(600);
    // Two missing texts would give 0 at both resolutions and compare as equal, so the reference
    // distance must be above 0 before the others are held against it.
    EXPECT_GT(at600, 0.0);
    // Text positions are whole pixels, and at a low resolution one pixel is a large part of a page
    // unit, hence the tolerance of 1.0.
    for (int dpi : {1200, 360, 300, 180}) EXPECT_NEAR(commentLift(dpi), at600, 1.0) << dpi;
}

TEST(ElementSymbols, PensAndShapes)
{
    PageDc printer(PrinterCanvas(600, 600, false));
    DrawElementSymbol(printer, '1', 2.2f + 4, 1, 300);
    // A multiset compares the pens without regard to drawing order but still counts the lines: '1'
    // must give four lines, two of 9 pixels and two of 16.
    std::multiset<int> widths;
    for (const PageLine* l : printer.drawing().lines()) widths.insert(l->penWidth);
    EXPECT_EQ(widths, (std::multiset<int>{9, 9, 16, 16}));
    // The symbol changes pens while it draws and must leave the 9 pixel pen selected, or whatever
    // is drawn next would come out in the wrong width.
    EXPECT_EQ(printer.penWidth(), 9);

    // In the preview the pens shrink to one and two pixels, so thin and thick strokes still
    // differ.
    PageDc preview(PreviewCanvas(false, false));
    DrawElementSymbol(preview, '2', 20, 1, -85);
    widths.clear();
    for (const PageLine* l : preview.drawing().lines()) widths.insert(l->penWidth);
    EXPECT_EQ(widths, (std::multiset<int>{1, 1, 1, 2, 2}));

    PageDc coil(PrinterCanvas(600, 600, false));
    DrawElementSymbol(coil, 226, 10, 1, 0);
    for (const PageLine* l : coil.drawing().lines()) EXPECT_EQ(l->penWidth, 13);
    // Emptying the operation list makes the last operation below belong to '3' and not to the coil
    // drawn before it.
    coil.drawing().ops.clear();
    DrawElementSymbol(coil, '3', 10, 1, 0);
    // The circle is expected as the last operation. get_if gives null for another kind of
    // operation, and the assertion then stops the test before the pointer is read.
    const auto* circle = std::get_if<PageEllipse>(&coil.drawing().ops.back());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->right - circle->left, 120);   // closed: 24 units at scale 5
    coil.drawing().ops.clear();
    // Code 1 has no drawing as an element symbol: the list stays empty and the pen stays at 9.
    DrawElementSymbol(coil, 1, 10, 1, 0);
    EXPECT_TRUE(coil.drawing().ops.empty());
    EXPECT_EQ(coil.penWidth(), 9);
}

TEST(PageFrame, TitleBlockOrPageNumberLine)
{
    Composer c(DemoProgram(52));
    // Without the twelve-rung option the page has no title block, so the company title is absent
    // and the number line "1/5" stands near the top.
    c.t->PrintOptions.TwelveRungsPerPage = 0;
    PageDrawing d = c.page(1, PrinterCanvas(600, 600, false));
    EXPECT_EQ(d.findText("Example Machines Ltd"), nullptr);
    const PageText* number = d.findText("1/5");
    ASSERT_NE(number, nullptr);
    // 300 is the canvas top at 600 dpi, and with the other two terms the line lies at 250, above
    // the top value itself.
    EXPECT_EQ(number->y, 300 + 120 - 170);

    // The option in the tables and the canvas flag are two separate inputs. The test switches
    // both, so that the plan and the canvas describe the same layout.
    c.t->PrintOptions.TwelveRungsPerPage = 1;
    // Fifty characters go into title 5, and the search below is for the complete text, so a
    // shortened remark would not be found.
    const std::string longRemark(50, 'R');
    c.t->setPrintTitle(5, longRemark);
    d = c.page(1, PrinterCanvas(600, 600, true));
    EXPECT_NE(d.findText("Example Machines Ltd"), nullptr);
    EXPECT_NE(d.findText(longRemark), nullptr);   // drawn whole
    ASSERT_NE(d.findText("1/5"), nullptr);
    // Preview: the title rows are 24 units apart and the texts 12 units further right.
    const PageDrawing p = c.page(1, PreviewCanvas(true, false));
    const PageText* t2 = p.findText("Conveyor 3");
    ASSERT_NE(t2, nullptr);
    // The cast cuts the fraction off: -5 + 120 - 80.1 is 34.9 and becomes 34. In the same way x is
    // 603 x 0.45 = 271.35 and becomes 271.
    EXPECT_EQ(t2->y, static_cast<int>(-5 + 120 - 178 * 0.45));
    EXPECT_EQ(t2->x, static_cast<int>((16.5 * 24 + 207) * 0.45));
}

// Titles are kept as the program file keeps its other texts: UTF-8, and a title of an
// older file that is no UTF-8 is one character per byte.
TEST(PageFrame, TitlesAreDrawnInTheProgramFilesTextEncoding)
{
    Composer c(DemoProgram(52));
    c.t->PrintOptions.TwelveRungsPerPage = 1;
    c.t->setPrintTitle(0, "\xe6\xb3\xb5\xe7\xab\x99\xe6\x94\xb9\xe9\x80\xa0\xe5\xb7\xa5\xe7\xa8\x8b");   // 泵站改造工程
    // The byte E4 would open a three-byte UTF-8 sequence, but an "s" follows it, so the title is
    // no UTF-8. It is then read byte by byte, and E4 is drawn as the two bytes C3 A4.
    c.t->setPrintTitle(1, "Fr\xe4se 2");                                                                  // Latin-1
    // Both targets are checked, since the printer page and the preview page must decode the titles
    // alike.
    for (const PageDrawing& d : {c.page(1, PrinterCanvas(600, 600, true)), c.page(1, PreviewCanvas(true, false))}) {
        EXPECT_NE(d.findText("\xe6\xb3\xb5\xe7\xab\x99\xe6\x94\xb9\xe9\x80\xa0\xe5\xb7\xa5\xe7\xa8\x8b"), nullptr);
        EXPECT_NE(d.findText("Fr\xc3\xa4se 2"), nullptr);
    }
}

TEST(PageFrame, ClockLineByModelLanguageAndWeekday)
{
    // The second argument picks the language of the weekday name. The numbers after the weekday
    // are hour, two minute digits, day, month and year, while the text puts the year first.
    EXPECT_EQ(ClockLineText(SimClock{0, 1, 8, 0, 5, 9, 3, 7}, 0), "MO 08:05  07.03.09");
    // Weekday 0 is accepted and gives SU here, and the next case shows that 7 gives a name as
    // well.
    EXPECT_EQ(ClockLineText(SimClock{0, 0, 23, 5, 9, 31, 12, 99}, 6), "SU 23:59  99.12.31");
    EXPECT_EQ(ClockLineText(SimClock{0, 7, 0, 0, 0, 1, 1, 0}, 4), "SO 00:00  00.01.01");
    // Weekday 9 names no day. The name is left out, but the space after it stays, so the text
    // starts with a blank.
    EXPECT_EQ(ClockLineText(SimClock{0, 9, 0, 0, 0, 1, 1, 0}, 0), " 00:00  00.01.01");

    Composer c(DemoProgram(52));
    // A last line of 0 leaves no ladder pages, so page 1 is the first block parameter page, where
    // T1 is listed.
    c.t->setting(Setting::PrintLastLine) = 0;
    const PageDrawing with = c.page(1, PrinterCanvas(600, 600, false));
    ASSERT_NE(with.findText("MO 08:05  07.03.09"), nullptr);
    // The height is kept as a number, to be compared with a second page composed for another
    // model.
    const int t1With = with.findText("T1")->y;
    c.t->setting(Setting::ModelCode) = 12;   // no clock switches
    const PageDrawing without = c.page(1, PrinterCanvas(600, 600, false));
    EXPECT_EQ(without.findText("L7014"), nullptr);
    // Without the clock line the timer list moves up by 1.2 steps of 24 units at scale 5, about
    // 144 pixels.
    EXPECT_EQ(t1With - without.findText("T1")->y, static_cast<int>(1.2 * 24 * 5));
}

TEST(LadderPage, CommentRowsLineNumbersAndSymbols)
{
    Composer c(DemoProgram(52));
    c.t->PrintOptions.TwelveRungsPerPage = 0;
    const PageDrawing d = c.page(1, PrinterCanvas(600, 600, false));
    // The comment row between lines 1 and 2 is row 002; line 2 is row 003.
    const PageText* comment = d.findText("Motor start with interlock");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->colour, CommentOlive);
    const PageText* row2 = d.findText("002");
    const PageText* row3 = d.findText("003");
    ASSERT_TRUE(row2 && row3);
    EXPECT_EQ(row3->y - row2->y, 360);   // 24 x 5 + 240 a row
    EXPECT_LT(row2->y, comment->y + 300);
    const PageText* symbol = d.findText("MOTOR_ON");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->colour, SymbolBlue);
    // The terms add up to 688.4, which the cast cuts to 688: canvas top, the 120 pixel offset, the
    // symbol's own offset and one step of 24 units at scale 5.
    EXPECT_EQ(symbol->y, static_cast<int>(300 + 120 + 148.4 + 24 * 5));
    EXPECT_NE(d.findText("i"), nullptr);   // a normally-closed contact keeps its case
    EXPECT_NE(d.findText("P"), nullptr);   // the pulse coil's function letter

    c.t->PrintOptions.PrintSymbols = 0;
    const PageDrawing plain = c.page(1, PrinterCanvas(600, 600, false));
    // With symbols switched off no text at all may be blue, which covers all symbol names on the
    // page and not just MOTOR_ON.
    for (const PageText* t : plain.texts()) EXPECT_NE(t->colour, SymbolBlue) << t->text;
}

// Comments and symbol names are stored as UTF-8 by the editor; an older file's Latin-1
// bytes still print as their letters.
TEST(LadderPage, StoredTextsPrintAsTheirLetters)
{
    Composer c(DemoProgram(52));
    c.t->PrintOptions.TwelveRungsPerPage = 0;
    c.t->CommentTexts[1][0] = "F\xC3\xB6rderband";        // UTF-8, as the comment dialog stores it
    // The literal is split after DF because a hex escape takes in all hex digits that follow, and
    // "e" is one of them. The same holds for the "f" after BC below.
    c.t->CommentTexts[1][1] = "Stra\xDF" "e";              // Latin-1, as an older file may hold it
    c.t->symbol(SymbolKind::Q, 1) = "L\xC3\xBC" "fter";       // UTF-8
    const PageDrawing d = c.page(1, PrinterCanvas(600, 600, false));
    EXPECT_NE(d.findText("F\xC3\xB6rderband"), nullptr);
    // C3 83 C2 B6 is what comes out when the two bytes of the stored letter are each converted as
    // Latin-1, that is, when text that is already UTF-8 gets encoded a second time.
    EXPECT_EQ(d.findText("F\xC3\x83\xC2\xB6rderband"), nullptr);   // not read as Latin-1
    EXPECT_NE(d.findText("Stra\xC3\x9F" "e"), nullptr);
    EXPECT_NE(d.findText("L\xC3\xBC" "fter"), nullptr);

    EXPECT_EQ(StoredTextToUtf8("plain"), "plain");
    EXPECT_EQ(StoredTextToUtf8("\xE2\x82\xAC 5"), "\xE2\x82\xAC 5");              // a euro sign
    // A lone C3 announces a second byte that never comes, so it is taken as the character C3 and
    // written as C3 83.
    EXPECT_EQ(StoredTextToUtf8("\xC3"), "\xC3\x83");                            // a cut sequence
    // C0 AF is a two-byte spelling of the slash, which UTF-8 forbids, so both bytes are converted
    // singly. The three bytes below spell a surrogate and are treated the same way.
    EXPECT_EQ(StoredTextToUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF");                 // overlong
    EXPECT_EQ(StoredTextToUtf8("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");   // a surrogate
}

TEST(LadderPage, LastPageClosesUnderItsLastRow)
{
    auto t = EmptyProgram(10);
    for (int line = 0; line < 20; ++line) SetLine(*t, line, "I1-      7Q1");
    t->PrintOptions.TwelveRungsPerPage = 0;
    t->PrintOptions.PrintComments = 0;
    t->setting(Setting::PrintLastLine) = 20;
    Composer c(std::move(t));
    const PageDrawing d = c.page(2, PrinterCanvas(600, 600, false));
    EXPECT_NE(d.findText("020"), nullptr);
    EXPECT_EQ(d.findText("021"), nullptr);
    // The bottom border: row base after 4 rows, yu 24 x 4 + 13.
    const int bottom = static_cast<int>(300 + 4 * 240 + 120 + (24 * 4 + 13) * 5.0);
    const auto lines = d.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const PageLine* l) { return l->y1 == bottom && l->y2 == bottom; }));
}

TEST(LadderPage, ContactWithoutNumberHasNoLineToItsJunction)
{
    // Composes a program of one single line and counts the lines on its page. The frame is the
    // same in each call, so a difference between two counts comes from the contact alone.
    const auto wires = [](std::string_view line) {
        auto t = EmptyProgram(10);
        SetLine(*t, 0, line);
        t->setting(Setting::PrintLastLine) = 1;
        Composer c(std::move(t));
        return c.page(1, PrinterCanvas(600, 600, false)).lines().size();
    };
    EXPECT_EQ(wires("I1          ") - wires("I0          "), 3u);
    // A blank number counts like '0': both give the same number of lines, three fewer than a
    // contact with a number.
    EXPECT_EQ(wires("I           "), wires("I0          "));
}

TEST(TextScreenPage, PreviewPositions)
{
    auto t = DemoProgram(52);
    t->PrintOptions.TwelveRungsPerPage = 1;
    // With no ladder range and no block parameters, page 1 of the document is the first text
    // screen page.
    t->setting(Setting::PrintLastLine) = 0;
    t->PrintOptions.PrintBlockParams = 0;
    Composer c(std::move(t));
    const PageDrawing d = c.page(1, PreviewCanvas(true, false));
    const auto labels = textsStartingWith(d, "H");
    ASSERT_EQ(labels.size(), 8u);
    // Eight labels stand in two columns and four block rows, and the rows are 81 pixels apart:
    // 120, 201, 282, 363.
    EXPECT_EQ(ys(labels), (std::vector<int>{120, 120, 201, 201, 282, 282, 363, 363}));
    EXPECT_EQ(labels[0]->x, 202);
    EXPECT_EQ(labels[1]->x, 396);
    // Sets drop the repeated positions, so many glyphs reduce to the distinct rows and columns
    // they stand in.
    std::set<int> glyphYs, glyphXs;
    for (const PageOp& op : d.ops)
        if (const auto* g = std::get_if<PageGlyph>(&op)) {
            glyphYs.insert(g->y);
            glyphXs.insert(g->x);
            EXPECT_EQ(g->width, 5);
        }
    EXPECT_EQ(glyphYs, (std::set<int>{133, 144, 155}));   // H1's three rows
    EXPECT_EQ(*glyphXs.begin(), 236);
    EXPECT_EQ(*glyphXs.rbegin(), 302);
    std::set<int> rules;
    for (const PageLine* l : d.lines())
        if (l->y1 == l->y2 && l->x1 == 177 && l->x2 > 560) rules.insert(l->y1);
    EXPECT_TRUE(rules.count(185) && rules.count(266) && rules.count(347) && rules.count(433));
    // The upright at x 372 separates the two label columns, which start at 202 and 396.
    const auto verticals = d.lines();
    EXPECT_TRUE(std::any_of(verticals.begin(), verticals.end(),
                            [](const PageLine* l) { return l->x1 == 372 && l->y1 == 108 && l->y2 == 434; }));

    // The same tables are used again with the other layout, and page 2 takes up the numbering
    // where the first page stopped, ending at HF.
    c.t->PrintOptions.TwelveRungsPerPage = 0;
    const PageDrawing sixteen = c.page(2, PreviewCanvas(false, false));
    const auto labels2 = textsStartingWith(sixteen, "H");
    ASSERT_EQ(labels2.size(), 7u);   // HF alone in the last block
    EXPECT_EQ(labels2.back()->text, "HF:");
    EXPECT_EQ(labels2.front()->y, 83);
}

TEST(TextScreenPage, PrinterBlocksAndGlyphs)
{
    auto t = DemoProgram(52);
    t->PrintOptions.TwelveRungsPerPage = 0;
    t->setting(Setting::PrintLastLine) = 0;
    t->PrintOptions.PrintBlockParams = 0;
    // All screens are blanked first, so the glyph strokes measured below come from the codes set
    // here and not from the demo program's texts.
    for (auto& screen : t->TextScreenImage) screen.fill(' ');
    t->TextScreenImage[2][0] = 'A';   // H3: block 1, left
    t->TextScreenImage[6][0] = 18;    // a blank code draws nothing
    t->TextScreenImage[7][0] = 254;   // no glyph
    Composer c(std::move(t));
    const PageDrawing d = c.page(1, PrinterCanvas(600, 600, false));
    // top starts far below any page so that the first stroke replaces it, and the smallest y
    // remains at the end.
    int glyphLines = 0, top = 1 << 30;
    for (const PageLine* l : d.lines())
        if (l->penWidth == 6) {
            // At 600 dpi a pen of 6 pixels is what width 2 gives, and here it marks the strokes of
            // the glyphs.
            ++glyphLines;
            top = std::min({top, l->y1, l->y2});
        }
    EXPECT_GT(glyphLines, 0);
    // Block 1 at V + 467, row L + 4 + 7.5 = 12.5 in 12-unit rows, glyph top dy 3.
    EXPECT_EQ(top, static_cast<int>(300 + 467 + 120 + (12 * 12.5 + 3) * 5.0));
}

TEST(BlockParamText, RowsOfEveryKind)
{
    const platform::StringTable strings = labelTexts();
    const PrintLabels labels(strings, false);
    // The preset is read as decimal digits in hex form, so 12 34 means 1234. In the second byte
    // the low digit picks the time base (3 whole seconds, 1 seconds with two decimals, 4 minutes),
    // and the high digit decides whether the reset input is shown: 1 leaves it out, 2 adds R:I1.
    EXPECT_EQ(TimerParamText({0x81, 0x13, 0x12, 0x34, 'I', '1'}, labels), "1234 s");
    EXPECT_EQ(TimerParamText({0x81, 0x23, 0x12, 0x34, 'I', '1'}, labels), "1234 s R:I1");
    // A preset byte of B3 is no number but names block T3 as the source. C5 and A1 in the counter
    // rows below work likewise.
    EXPECT_EQ(TimerParamText({0x81, 0x14, 0xB3, 0x00}, labels), "T3 min");
    EXPECT_EQ(TimerParamText({0x81, 0x11, 0x01, 0x50}, labels), "01.50 s");
    EXPECT_EQ(TimerParamText({0x81, 0x15, 0x01, 0x50}, labels), "");   // no time base, no preset
    // The last two digits of the preset are stored apart from the first four: 00 and 12 come from
    // the third and fourth bytes, 34 from the ninth.
    EXPECT_EQ(CounterParamText({0x81, 0x10, 0x00, 0x12, 'I', '1', 'I', '2', 0x34}, labels), "001234 D:I1,R:I2");
    EXPECT_EQ(CounterParamText({0x81, 0x73, 0xC5, 0, 0, 0, 'M', '1', 0}, labels), "C5 R:M1,In:I3");
    EXPECT_EQ(CounterParamText({0x81, 0x82, 0x12, 0x34, 0xA1, 0, 0x56, 0, 0x01, 0x00}, labels), "01.00 123456 A1 I:I2");
    // The same six bytes have two readings: with 0x30 they are a range of years and two dates,
    // with 0x10 a range of weekdays and two times.
    EXPECT_EQ(ClockSwitchParamText({0x81, 0x30, 0x05, 0x09, 0x03, 0x15, 0x10, 0x31}, 0), "05-09 03.15 10.31");
    EXPECT_EQ(ClockSwitchParamText({0x81, 0x10, 0x01, 0x05, 0x08, 0x00, 0x17, 0x30}, 6), "MO-FR 08:00 17:30");
    // The second day is 8, which is no weekday, so the row names one day instead of a range.
    EXPECT_EQ(ClockSwitchParamText({0x81, 0x10, 0x01, 0x08, 0x08, 0x00, 0x17, 0x30}, 1), "LU 08:00 17:30");
    // The two numbers come before the two kinds, so Ax joins '1' with 'A' and Ay joins '2' with
    // 'T'.
    EXPECT_EQ(ComparatorParamText({0x81, 0x10, 0x05, 0x00, '1', '2', 'A', 'T'}), "05.00V Ax:A1,Ay:T2");
    EXPECT_EQ(ComparatorParamText({0x81, 0x10, 0xA3, 0x00, '1', '2', 'A', 'T'}), "A3 V Ax:A1,Ay:T2");
    std::array<char, 2> station{'1', '3'};
    EXPECT_EQ(DataLinkParamText({0x81, 0x41, 'I', '1'}, station), "From I1-4 To W41-44");
    // The row bytes are those of the case before. Changing the station from 13 to 08 moves the W
    // range from 41-44 to 01-04.
    station = {'0', '8'};
    EXPECT_EQ(DataLinkParamText({0x81, 0x41, 'I', '1'}, station), "From I1-4 To W01-04");
    // The high digit of 0x22 is the count, here two points, and the low digit the direction: 1
    // goes from the inputs to W, 2 from W to the local points, and 3 gives no text.
    EXPECT_EQ(DataLinkParamText({0x81, 0x22, 'M', '3', 0x17}, station), "From W17-18 To M3-4");
    EXPECT_EQ(DataLinkParamText({0x81, 0x23, 'M', '3', 0x17}, station), "");
    EXPECT_EQ(DataLinkModeText({0x81, 0x22}, labels), "In, No. 2");
    EXPECT_EQ(ModeNameString('C', 6), 7055);
    EXPECT_EQ(ModeNameString('R', 3), 7058);
    // 0 means that there is no name for this mode.
    EXPECT_EQ(ModeNameString('T', 8), 0);
}

TEST(BlockParamPage, SectionsOfModel52AndTheirRows)
{
    Composer c(DemoProgram(52));
    c.t->setting(Setting::PrintLastLine) = 0;
    const PageDrawing page1 = c.page(1, PreviewCanvas(false, false));
    const PageDrawing page2 = c.page(2, PreviewCanvas(false, false));
    // The first and last label of each section are looked up. Numbers above 9 are written as
    // letters, so F is block 15.
    for (const char* label : {"T1", "TF", "C1", "CF", "R1", "RF"}) EXPECT_NE(page1.findText(label), nullptr) << label;
    EXPECT_EQ(page1.findText("G1"), nullptr);
    for (const char* label : {"G1", "GF", "H1", "HF", "P1", "L1", "L8"}) EXPECT_NE(page2.findText(label), nullptr) << label;
    EXPECT_EQ(page2.findText("L9"), nullptr);
    // The second title line of L stands on the row of L2 in the preview.
    EXPECT_EQ(page2.findText("L7062")->y, page2.findText("L2")->y);
    EXPECT_NE(page2.findText("No. 1, Sel. I7 I8 M1"), nullptr);
    EXPECT_NE(page2.findText("01000 00500"), nullptr);
    // On the printer the second title line lies between L1 and L2.
    const PageDrawing printed = c.page(2, PrinterCanvas(600, 600, false));
    EXPECT_GT(printed.findText("L7062")->y, printed.findText("L1")->y);
    EXPECT_LT(printed.findText("L7062")->y, printed.findText("L2")->y);
}
