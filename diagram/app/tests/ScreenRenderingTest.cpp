// The text-display screens built by the panel's renderer for the print page and the
// screen editor: live values while running, placeholders otherwise, two-cell glyphs
// carried through, the diagram's screens left as they are.
#include "diagram/app/ScreenRendering.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/VfxFile.h"
#include "diagram/dialogs/screens/ScreenCodes.h"
#include "lcd/LcdGlyphTable.h"

#include <gtest/gtest.h>

#include <string>

namespace dorvik {
namespace {

struct ScreenRenderingTest : testing::Test {
    Diagram d;
    DiagramRunState run; // the values the live screens show
    CHMI* hmi = nullptr;

    ScreenRenderingTest()
    {
        auto in = MakeBlock(2);
        in->m_strLabel = "I01";
        run.Block("I01").m_nValue = 1;
        d.m_blockList.Append(std::move(in));
        auto h = MakeBlock(10);
        hmi = static_cast<CHMI*>(h.get());
        hmi->m_strLabel = "H01";
        d.m_blockList.Append(std::move(h));
        hmi->m_chCells.fill(' ');
        // Row 0: the state of input I01; row 1: analog channel 1; row 2: text with a
        // user glyph; row 3: text with a built-in glyph.
        Put(0, {0xF1, 'I', '1'});
        Put(12, {0xF1, 'A', '1'});
        Put(24, {'P', 'u', 'm', 'p', ScreenUserGlyph, UserGlyphByteOffset + 7});
        Put(36, {ScreenBuiltInGlyph, 4, 'o', 'k'});
        d.m_fAnalog[0] = 2.5f;
    }
    void Put(int cell, std::initializer_list<int> bytes)
    {
        for (int b : bytes) hmi->m_chCells[static_cast<std::size_t>(cell++)] = static_cast<std::uint8_t>(b);
    }
    static std::string Row(const TextDisplayCells& cells, int row)
    {
        return std::string(cells.begin() + 12 * row, cells.begin() + 12 * row + 12);
    }
};

TEST_F(ScreenRenderingTest, PrintedScreensShowLiveValuesOnlyWhileRunning)
{
    struct Case {
        ScreenRunState state;
        std::string row0, row1;
    };
    ScreenRunState simulating;
    simulating.simulating = simulating.deviceRun = true;
    simulating.run = &run;
    ScreenRunState monitoringStopped;
    monitoringStopped.monitoring = true; // a monitored relay that does not run
    monitoringStopped.run = &run;
    const Case cases[] = {
        {ScreenRunState{}, " I1=###     ", " A1=##.##V  "},
        {simulating, " I1=ON      ", " A1=02.50V  "},
        {monitoringStopped, " I1=###     ", " A1=02.50V  "},
    };
    for (const Case& c : cases) {
        RenderedTextDisplays source(d, c.state);
        const TextDisplayCells cells = source.Cells(d, 1);
        EXPECT_EQ(Row(cells, 0), c.row0);
        EXPECT_EQ(Row(cells, 1), c.row1);
        // The two-cell glyphs come through as they are stored.
        EXPECT_EQ(Row(cells, 2), Row(hmi->m_chCells, 2));
        EXPECT_EQ(Row(cells, 3), Row(hmi->m_chCells, 3));
    }
    // A number without a text display prints blank; the diagram's screens are unchanged.
    TextDisplayCells blank;
    blank.fill(' ');
    EXPECT_EQ(RenderedTextDisplays(d, simulating).Cells(d, 2), blank);
    EXPECT_EQ(hmi->m_chCells[0], 0xF1);
}

// Every character the editor's palette offers prints with its own picture, also where
// the renderer's glyph numbers of two codes coincide (229 to 231 and 232 to 234).
TEST_F(ScreenRenderingTest, TextCharactersPrintAsTheirOwnPictures)
{
    using lcd::LcdGlyphPicture;
    using lcd::LcdGlyphTableKind;
    const auto& palette = ScreenPalette().m_chPaletteCode;
    const std::vector<std::uint8_t> codes(palette.begin(), palette.end());
    for (std::size_t from = 0; from < codes.size(); from += 48) {
        hmi->m_chCells.fill(' ');
        for (std::size_t i = 0; i < 48 && from + i < codes.size(); ++i) hmi->m_chCells[i] = codes[from + i];
        const TextDisplayCells cells = RenderedTextDisplays(d, ScreenRunState{}).Cells(d, 1);
        for (std::size_t i = 0; i < 48; ++i)
            EXPECT_EQ(LcdGlyphPicture(LcdGlyphTableKind::Preview, cells[i]),
                      LcdGlyphPicture(LcdGlyphTableKind::Preview, hmi->m_chCells[i]))
                << "code " << int(hmi->m_chCells[i]);
    }
}

TEST_F(ScreenRenderingTest, PrintPageDrawsTheRenderedScreen)
{
    ScreenRunState simulating;
    simulating.simulating = simulating.deviceRun = true;
    simulating.run = &run;
    d.m_glyphs[7][0] = 0x80;
    platform::StringTable strings;
    PrintSource src{d, strings};
    RenderedTextDisplays screens(d, simulating);
    src.screens = &screens;
    const PrintGeometry g = MakePrintGeometry(6814, 4760);
    PrintPageDrawing page;
    ComposeTextDisplays(page, src, g);
    // Display 1's cell 4 (row 0) shows "O" of "ON", at the position of its LCD cell.
    const int x = g.mx + (15 + 4 * 4) * g.ux;
    const int y = g.my + 10 * g.uy;
    bool found = false;
    for (const PrintLcdGlyph* glyph : page.all<PrintLcdGlyph>())
        if (glyph->x == x && glyph->y == y) {
            found = true;
            EXPECT_EQ(glyph->picture, lcd::LcdGlyphPicture(lcd::LcdGlyphTableKind::Preview, 'O'));
        }
    EXPECT_TRUE(found);
    const auto wide = page.all<PrintWideGlyph>();
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0]->pattern[0], 0x80); // user glyph 7 in row 2
}

TEST_F(ScreenRenderingTest, EditorPreviewIsDrawnWithTheDeviceStopped)
{
    ScreenRunState simulating;
    simulating.simulating = simulating.deviceRun = true;
    ScreenEditor editor(d, nullptr, EditorScreenRenderer(d, simulating));
    ASSERT_EQ(editor.TextDisplayCount(), 1);
    const CScreenItem& screen = editor.Screen(0);
    const auto glyphs = RenderTextDisplay(d, 1, ScreenRunState{});
    // The input's state shows its placeholders, as with the device stopped...
    for (int c = 4; c < 7; ++c) EXPECT_EQ(screen.m_nCellGlyph[static_cast<std::size_t>(c)], 282) << c;
    // ...while the analog value of the running simulation is live.
    EXPECT_EQ(screen.m_nCellGlyph[16], 295);
    EXPECT_EQ(screen.m_nCellGlyph[17], 297);
    EXPECT_NE(glyphs[16], screen.m_nCellGlyph[16]);
    // The characters are the block's own, the glyph pairs its glyph numbers.
    EXPECT_EQ(screen.m_chCells, hmi->m_chCells);
    EXPECT_EQ(screen.m_nCellGlyph[28], 1210);
    EXPECT_EQ(screen.m_nCellGlyph[29], 7);
    EXPECT_EQ(screen.m_nCellGlyph[36], 1216);
    EXPECT_EQ(screen.m_nCellGlyph[37], 4);
}

} // namespace
} // namespace dorvik
