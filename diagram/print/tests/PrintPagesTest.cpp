// The composed pages: geometry, frame and title block, where the diagram, the operand
// list and the text displays land.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/VfxFile.h"
#include "diagram/print/PrintPages.h"
#include "diagram/print/PrintStrings.h"

#include <gtest/gtest.h>

#include <limits>

namespace dorvik {
namespace {

// A4 landscape at 600 dpi, printable area.
constexpr int Right = 6814;
constexpr int Bottom = 4760;

struct Fixture : testing::Test {
    Diagram d;
    platform::StringTable strings;
    PrintGeometry g = MakePrintGeometry(Right, Bottom);
    DiagramRunState run;

    Fixture()
    {
        strings.loadText("62198\tProject:\n62204\tPage:\n62195\tLabel\n61524\tNOT\n61518\tAND\n");
        d.m_info.texts = {"Pump station", "Machine 7", "A. Designer", "Remarks", "2026-12-14", "Checker"};
    }
    PrintSource source()
    {
        PrintSource s{d, strings};
        s.run = &run;
        return s;
    }
    CItemBase& add(int type, std::string label, int x, int y)
    {
        auto b = MakeBlock(type);
        b->m_strLabel = std::move(label);
        b->m_x = x;
        b->m_y = y;
        CItemBase& ref = *b;
        d.m_blockList.Append(std::move(b));
        return ref;
    }
};

TEST_F(Fixture, GeometryFromThePrintableArea)
{
    EXPECT_EQ(g.mx, 5 * (Bottom / 288));
    EXPECT_EQ(g.my, 2 * (Bottom / 201));
    EXPECT_EQ(g.ux, Right / 288);
    EXPECT_EQ(g.uy, Bottom / 201);
    EXPECT_EQ(g.ytop, Bottom - g.my - 28 * g.uy);
    EXPECT_FLOAT_EQ(g.s, std::min((Right - 2.0f * g.mx) / 1090.0f, (Bottom - 2.0f * g.my) / 680.0f));
}

// A point far outside the page maps to the nearest int, never to a wrapped value; pages
// compose with blocks at the farthest corners a diagram file may hold.
TEST_F(Fixture, FarPointsMapToTheNearestInt)
{
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    EXPECT_EQ(g.X(1e12), Max);
    EXPECT_EQ(g.X(-1e12), Min);
    EXPECT_EQ(g.Y(static_cast<double>(Max), 1), Max);
    EXPECT_EQ(g.Y(static_cast<double>(Min), 8), Min);
    EXPECT_EQ(g.X(100.0), static_cast<int>(g.mx + g.s * 100.0));

    // Blocks at the farthest corners a diagram file may hold.
    add(31, "B01", 2 * 1090, 9 * 680);
    add(31, "B02", -1090, -680);
    PrintPlan plan;
    plan.diagramPages = 8;
    plan.printOperands = false;
    for (int page = 1; page <= 8; ++page) (void)ComposePrintPage(source(), plan, g, page);
}

TEST_F(Fixture, TitleBlockOnEveryPageWithTheJobsPageNumber)
{
    PrintPlan plan;
    plan.diagramPages = 2;
    plan.printOperands = false;
    for (int page : {1, 3}) {
        const PrintPageDrawing out = ComposePrintPage(source(), plan, g, page);
        const PrintText* label = out.findText("Project:");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x, g.ux);
        EXPECT_EQ(label->y, g.ytop + g.d);
        EXPECT_NE(out.findText("Pump station"), nullptr);
        const PrintText* number = out.findText(std::to_string(page));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->x, 226 * g.ux);
        EXPECT_EQ(number->y, g.yb - 14 * g.uy + g.d);
        EXPECT_EQ(out.findText("Page:")->x, 201 * g.ux);
    }
}

TEST_F(Fixture, BlocksLandOnTheirOwnPageOnly)
{
    add(24, "B01", 100, 40);
    add(31, "B02", 200, 3 * 680 + 40); // on diagram page 4
    PrintPlan plan;
    plan.diagramPages = 4;
    const PrintPageDrawing page1 = ComposePrintPage(source(), plan, g, 1);
    EXPECT_NE(page1.findText("B01"), nullptr);
    EXPECT_EQ(page1.findText("B02"), nullptr);
    const PrintPageDrawing page4 = ComposePrintPage(source(), plan, g, 4);
    const PrintText* b2 = page4.findText("B02");
    ASSERT_NE(b2, nullptr);
    // Shifted up by three diagram pages: at the same height as B01 on page 1.
    EXPECT_EQ(b2->y, page1.findText("B01")->y);
    // The title block's bands come after the diagram and cover it.
    std::size_t textAt = 0, bandAt = 0;
    for (std::size_t i = 0; i < page4.ops.size(); ++i) {
        if (const auto* t = std::get_if<PrintText>(&page4.ops[i]); t && t->text == "B02") textAt = i;
        if (const auto* r = std::get_if<PrintRect>(&page4.ops[i]); r && r->whiteFill && !bandAt) bandAt = i;
    }
    EXPECT_GT(bandAt, textAt);
}

// Each block prints the picture the diagram view shows for it, by type, mode, half and
// state, in the block's square on its own page; its label sits over it as on screen.
TEST_F(Fixture, BlocksPrintTheViewsPictureInTheirSquare)
{
    struct Case {
        int type, mode, value, simulating;
        int picture, width, height;
    };
    const Case cases[] = {
        {24, 0, 0, 0, 231, 60, 60},  // AND
        {20, 6, 0, 0, 950, 60, 60},  // two-time timer
        {23, 3, 0, 0, 245, 60, 60},  // comparator with a reference
        {2, 0, 1, 1, 534, 60, 60},   // an input energised while simulating
        {2, 0, 1, 0, 601, 60, 60},   // ... while monitoring
        {36, 0, 0, 0, 574, 48, 24},  // first half of a split pair
    };
    PrintPlan plan;
    plan.diagramPages = 2;
    for (const Case& c : cases) {
        d.m_blockList.Clear();
        std::unique_ptr<CItemBase> made = c.type == 36 ? std::make_unique<CSplitBlock>() : MakeBlock(c.type);
        CItemBase& b = *made;
        b.m_strLabel = "B07";
        b.m_x = 300;
        b.m_y = 680 + 200; // diagram page 2
        run.Block("B07").m_nValue = c.value;
        run.SetModes(c.simulating, 0);
        if (auto* t = dynamic_cast<CTimer*>(&b)) t->m_nMode = c.mode;
        if (auto* a = dynamic_cast<CComparator*>(&b)) a->m_nMode = c.mode;
        d.m_blockList.Append(std::move(made));

        EXPECT_TRUE(ComposePrintPage(source(), plan, g, 1).all<PrintBlockPicture>().empty());
        const PrintPageDrawing page = ComposePrintPage(source(), plan, g, 2);
        const auto pictures = page.all<PrintBlockPicture>();
        ASSERT_EQ(pictures.size(), 1u) << c.type;
        const PrintBlockPicture& pic = *pictures[0];
        EXPECT_EQ(pic.picture, c.picture) << c.type;
        EXPECT_EQ(pic.x, g.X(300));
        EXPECT_EQ(pic.y, g.Y(680 + 200, 2));
        EXPECT_EQ(pic.width, static_cast<int>(g.s * static_cast<float>(c.width)));
        EXPECT_EQ(pic.height, static_cast<int>(g.s * static_cast<float>(c.height)));
        // No outline of its own: the picture is the block.
        for (const PrintRect* r : page.all<PrintRect>()) EXPECT_TRUE(r->whiteFill || r->left == g.mx);
        const PrintText* label = page.findText("B07");
        if (c.type == 36) {
            EXPECT_EQ(label, nullptr); // split halves show their comment only
        } else {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->x, pic.x + static_cast<int>(g.s * 18.0f)); // (60 - 3 x 8) / 2
            EXPECT_EQ(label->y, pic.y + static_cast<int>(g.s * -16.0f));
        }
    }
}

// The line of values under a function block is its parameter text in blue, in the
// serif face of the function blocks, built from the block's words and the values of the
// run-time table, not the text the block stores; a line feed at its end adds no empty
// line.
TEST_F(Fixture, FunctionBlockValuesPrintUnderTheBody)
{
    CItemBase& timer = add(20, "B01", 100, 100);
    timer.m_strParam = "as read";
    run.Of(timer).m_fCurrent1 = 1.5f;
    CItemBase& hs = add(4, "HS-I01", 300, 100);
    hs.m_strComment = "pump";
    PrintPageDrawing page;
    ComposeDiagramPage(page, source(), g, 1);
    EXPECT_EQ(page.findText("as read"), nullptr);
    EXPECT_EQ(timer.m_strParam, "as read");
    const PrintText* param = page.findText("mode: 1\nTimer: 0\nCur Value1: 1.50\nPre Value1: 0.00");
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->x, g.X(100));
    EXPECT_EQ(param->y, g.Y(100, 1) + static_cast<int>(g.s * 60.0f));
    EXPECT_TRUE(param->serif);
    EXPECT_EQ(param->rgb, 0x0000FAu);
    EXPECT_TRUE(page.findText("B01")->serif);
    ASSERT_NE(page.findText("Value:1"), nullptr);
    EXPECT_FALSE(page.findText("Value:1")->serif);
    const PrintText* comment = page.findText("pump");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->x, g.X(300) + static_cast<int>(g.s * 14.0f)); // (60 - 4 x 8) / 2
    EXPECT_EQ(comment->y, g.Y(100, 1) + static_cast<int>(g.s * -32.0f));
}

TEST_F(Fixture, JunctionDotsLandOnTheirOwnPageAtTheSamePlaces)
{
    PrintSource src = source();
    src.junctions[0] = {{200, 50}};
    src.junctions[2] = {{200, 2 * 680 + 50}};
    PrintPageDrawing page1, page3;
    ComposeDiagramPage(page1, src, g, 1);
    ComposeDiagramPage(page3, src, g, 3);
    const auto dots1 = page1.all<PrintDot>();
    const auto dots3 = page3.all<PrintDot>();
    ASSERT_EQ(dots1.size(), 1u);
    ASSERT_EQ(dots3.size(), 1u);
    EXPECT_EQ(dots3[0]->top, dots1[0]->top);
    EXPECT_EQ(dots3[0]->left, g.X(197));
    EXPECT_EQ(dots3[0]->bottom, g.Y(2 * 680 + 53, 3));
}

TEST_F(Fixture, OperandListRowsAndRules)
{
    add(31, "B01", 0, 0).m_strComment = std::string(61, 'c');
    add(24, "B02", 0, 100);
    PrintPlan plan;
    plan.operands = {0, 1};
    PrintPageDrawing out;
    ComposeOperandList(out, source(), plan, g, 0, 2);
    const int row = 7 * g.uy;
    EXPECT_EQ(out.findText("Label")->y, g.my + g.d);
    EXPECT_EQ(out.findText("B01")->y, g.my + row + g.d);
    EXPECT_EQ(out.findText("NOT")->x, 24 * g.ux + g.mx);
    EXPECT_EQ(out.findText(std::string(60, 'c'))->y, g.my + 2 * row + g.d);
    EXPECT_EQ(out.findText("c")->y, g.my + 3 * row + g.d);
    EXPECT_EQ(out.findText("B02")->y, g.my + 4 * row + g.d);
    // An empty range: the header only.
    PrintPageDrawing empty;
    ComposeOperandList(empty, source(), plan, g, 1, 1);
    EXPECT_EQ(empty.texts().size(), 3u);
}

TEST_F(Fixture, TextDisplayPageTitlesCellsAndGlyphs)
{
    auto h = MakeBlock(10);
    auto& hmi = static_cast<CHMI&>(*h);
    hmi.m_strLabel = "H0A"; // display 10
    hmi.m_chCells.fill(' ');
    hmi.m_chCells[0] = 'A';
    hmi.m_chCells[11] = ScreenUserGlyph; // a two-cell glyph from the last column
    hmi.m_chCells[12] = UserGlyphByteOffset + 3;
    hmi.m_chCells[13] = 'B';
    d.m_glyphs[3][0] = 0x80;
    d.m_blockList.Append(std::move(h));

    PrintPageDrawing out;
    ComposeTextDisplays(out, source(), g);
    std::vector<std::string> titles;
    for (const PrintText* t : out.texts()) titles.push_back(t->text);
    ASSERT_EQ(titles.size(), 15u);
    EXPECT_EQ(titles.front(), "H01");
    EXPECT_EQ(titles[8], "H09");
    EXPECT_EQ(titles[9], "H10");
    EXPECT_EQ(titles.back(), "H15");

    const int W = (Right - 2 * g.mx) / 4;
    const int X = g.mx + 1 * W; // display 10: grid row 2, column 1
    const PrintText* title = out.findText("H10");
    EXPECT_EQ(title->x, X + 15 * g.ux);
    EXPECT_EQ(title->y, g.my + (40 * 2 + 3) * g.uy);
    const auto glyphs = out.all<PrintLcdGlyph>();
    ASSERT_EQ(glyphs.size(), 2u); // 'A' and 'B'; the cell under the wide glyph is not printed
    EXPECT_EQ(glyphs[0]->x, X + 15 * g.ux);
    EXPECT_EQ(glyphs[1]->x, X + (15 + 4) * g.ux); // 'B' in column 1 of line 1
    const auto wide = out.all<PrintWideGlyph>();
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0]->x, X + (15 + 44) * g.ux);
    EXPECT_EQ(wide[0]->pattern[0], 0x80);
    // Four horizontal and three vertical grid lines.
    EXPECT_EQ(out.all<PrintLine>().size(), 7u);
}

} // namespace
} // namespace dorvik
