/*
 * Tests the panel as a widget: Qt key and mouse events go in, and the machine's state and the
 * painted pixels are checked. The fixture shows a focused PanelWidget over a PanelMachine and the
 * test host; render gives its picture, and the ink inside the cells laid out by LayoutPanel tells
 * what was drawn. The refresh test also compares the painted region and the screen with a full
 * picture, and the last test paints single glyphs without a widget. A QApplication has to exist
 * before the fixture is built.
 */
#include "diagram/dialogs/screens/ScreenCodes.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/panel/PanelPainter.h"
#include "diagram/panel/PanelWidget.h"
#include "diagram/panel/tests/PanelTestHost.h"
#include "lcd/LcdGlyphPictures.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// The mean of the corners, which lies inside any convex polygon. The polygon needs at least one
// point, since its size is the divisor.
PanelPoint Centre(const PanelPolygon& p)
{
    int x = 0, y = 0;
    for (const auto& pt : p) {
        x += pt.x;
        y += pt.y;
    }
    return {x / static_cast<int>(p.size()), y / static_cast<int>(p.size())};
}

// A region as its rectangles, "x,y wxh" each.
std::string Described(const QRegion& region)
{
    std::string text;
    for (const QRect& r : region)
        text += (text.empty() ? "" : " ") + std::to_string(r.x()) + "," + std::to_string(r.y()) + " "
            + std::to_string(r.width()) + "x" + std::to_string(r.height());
    return text.empty() ? "nothing" : text;
}

// The order of the members is the order of construction: the widget is given the machine, the host
// and the diagram, so it comes last and is destroyed first.
struct PanelView : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine machine{diagram, host};
    PanelWidget widget{machine, host, diagram};

    void SetUp() override
    {
        // At the canvas size, widget coordinates equal those of the layout computed in Geometry,
        // so key centres can be clicked without scaling.
        widget.resize(PanelWidget::CanvasWidth, PanelWidget::CanvasHeight);
        widget.show();
        widget.activateWindow();
        widget.setFocus();
        // Showing, activating and focusing take effect through events, so they are delivered
        // before the panel is entered and a test asks for the focus widget.
        QApplication::processEvents();
        machine.EnterPanel();
    }
    // The layout depends on the model and on whether the program is simulated or monitored, so it
    // is computed from the host's present state. Take it again after changing either.
    PanelGeometry Geometry() const
    {
        return LayoutPanel(host.ModelCode(), host.IsSimulating() || host.IsMonitoring(), PanelWidget::CanvasWidth,
                           PanelWidget::CanvasHeight);
    }
    // The colour at the centre of an LCD cell's glyph area differs from the paper when
    // the cell shows ink there; counts ink pixels of a cell.
    static int InkIn(const QImage& image, const PanelRect& cell)
    {
        int ink = 0;
        for (int y = cell.top; y < cell.top + 18; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (qGray(image.pixel(x, y)) < 80) ++ink;
        return ink;
    }
};

TEST_F(PanelView, KeyboardDrivesTheMenuThroughTheFocusedWidget)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, &widget);
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_EQ(machine.state().Level(), LevelMenu);
    QTest::keyClick(focus, Qt::Key_Down);
    QTest::keyClick(focus, Qt::Key_Down);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(machine.state().Screen(), 3);
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_EQ(machine.state().Screen(), 0);
    EXPECT_EQ(machine.state().m_nLcdCursor, 24);
}

TEST_F(PanelView, ClicksOnEachKeyRegionPressThatKey)
{
    // One layout serves the whole test because nothing here changes the model or the run state.
    const PanelGeometry g = Geometry();
    const auto click = [&](PanelKey key) {
        // The key regions are indexed by the value of PanelKey.
        const PanelPoint c = Centre(g.keys[static_cast<std::size_t>(key)]);
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(c.x, c.y));
    };
    click(PanelKey::Esc);
    EXPECT_EQ(machine.state().Level(), LevelMenu);
    click(PanelKey::Down);
    EXPECT_EQ(machine.state().m_nLcdCursor, 12);
    click(PanelKey::Up);
    EXPECT_EQ(machine.state().m_nLcdCursor, 0);
    // A click beside the keys does nothing.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(g.picture.left + 2, g.picture.top + 2));
    EXPECT_EQ(machine.state().m_nLcdCursor, 0);
    // A press draws the key pressed until the release.
    const PanelPoint ok = Centre(g.keys[3]);
    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(ok.x, ok.y));
    EXPECT_EQ(machine.state().m_lcd[LcdPressedKey], 3);
    EXPECT_EQ(machine.state().m_lcd[LcdKeyDown], 1);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, QPoint(ok.x, ok.y));
    EXPECT_EQ(machine.state().m_lcd[LcdKeyDown], 0);
}

TEST_F(PanelView, PicturesMatchTheScreensAndHostileCellsPaintSafely)
{
    QTest::keyClick(&widget, Qt::Key_Escape);
    const QImage menu = widget.render();
    menu.save("/tmp/dorvik-panel-menu.png");
    const PanelGeometry g = Geometry();
    // "PROGRAM" on line 0 from column 1: ink in cells 1..7, none in 8..10.
    for (int c = 1; c <= 7; ++c) EXPECT_GT(InkIn(menu, g.lcdCells[static_cast<std::size_t>(c)]), 0) << c;
    for (int c = 8; c <= 10; ++c) EXPECT_EQ(InkIn(menu, g.lcdCells[static_cast<std::size_t>(c)]), 0) << c;

    // The program browser's page of a timer feeding Q01.
    test::AddBlock<COutput>(diagram, "Q01");
    test::AddBlock<CTimer>(diagram, "B01");
    // This pin makes B01 the driver of Q01's input 1, which gives the browser a path from the
    // output back to the timer.
    CPin pin;
    pin.m_strLabel = "Q01";
    pin.PinNumber = "1";
    pin.DriverLabel = "B01";
    diagram.m_linkList.Append(pin);
    QTest::keyClick(&widget, Qt::Key_Return);
    QTest::keyClick(&widget, Qt::Key_Left);
    QTest::keyClick(&widget, Qt::Key_Left);
    ASSERT_EQ(machine.state().m_strPanelLabel, "B01");
    widget.render().save("/tmp/dorvik-panel-browser.png");
    // Box pieces draw ink: the corner at cell 3 and the side at cell 20.
    const QImage browser = widget.render();
    EXPECT_GT(InkIn(browser, g.lcdCells[20]), 0);
    EXPECT_GT(InkIn(browser, g.lcdCells[44]), 0);

    host.simulating = true;
    host.deviceRun = true;
    host.io['I'][1] = 1;
    host.io['Q'][3] = 1;
    diagram.m_fAnalog[0] = 3.25f;
    diagram.m_settings.m_nExpUnits = 2;
    // The panel is still in the browser, so the level is set to home by hand before the home
    // screen is built. This picture is saved for viewing, with no check on its pixels.
    machine.state().m_lcd[LcdLevel] = LevelHome;
    machine.menu().ShowHomeScreen();
    widget.render().save("/tmp/dorvik-panel-live.png");

    // Every cell code a damaged screen could leave, pairs with numbers far outside their
    // tables among them, paints without a fault.
    auto& lcd = machine.state().m_lcd;
    const int codes[] = {-1, 0, 279, 506, 1210, 1216, 100000, -100000, 1210, 9999, 1216, -7, 482, 498, 800, 804};
    // Sixteen codes fill the 48 cells three times over. 1210 and 1216 are followed by neighbours
    // such as 9999 and -7, which a lookup of pairs would meet as its second number.
    for (int i = 0; i < 48; ++i) lcd[static_cast<std::size_t>(i)] = codes[i % 16];
    // Cursor and top line are also put far outside the display, so they cannot be used as indexes
    // without a check.
    machine.state().m_nLcdCursor = 200;
    machine.state().m_nMenuTopLine = 99;
    const QImage hostile = widget.render();
    // Getting this far without a crash is the real test; the picture itself has no expected
    // content.
    EXPECT_FALSE(hostile.isNull());
}

TEST_F(PanelView, ChineseMenuWordsDrawTheirBuiltinGlyphsOnlyWithTheGlyphTable)
{
    // Set before ESC opens the menu, so the menu is built with the Chinese words.
    diagram.m_settings.m_nLanguage = 7;
    QTest::keyClick(&widget, Qt::Key_Escape);
    const PanelGeometry g = Geometry();
    // Without the glyph table (no font file) the pairs draw nothing.
    const QImage bare = widget.render();
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(InkIn(bare, g.lcdCells[static_cast<std::size_t>(c)]), 0) << c;
    // With it, 程序 on line 0 fills cells 1..4 and nothing beyond.
    std::vector<PanelGlyph16> table(96);
    // With all bits set each glyph is a solid block, so a cell that draws any of them shows ink,
    // whichever glyph it picks.
    for (auto& glyph : table) glyph.fill(0xFF);
    widget.setBuiltinGlyphs(table);
    const QImage menu = widget.render();
    for (int c = 1; c <= 4; ++c) EXPECT_GT(InkIn(menu, g.lcdCells[static_cast<std::size_t>(c)]), 0) << c;
    for (int c = 5; c <= 10; ++c) EXPECT_EQ(InkIn(menu, g.lcdCells[static_cast<std::size_t>(c)]), 0) << c;
}

TEST_F(PanelView, ALiveParameterPageFollowsTheRunningValuesBeforeEachPaint)
{
    auto& t = test::AddBlock<CTimer>(diagram, "B01");
    t.m_fPreset1 = 12.34f;
    for (PanelKey k : {PanelKey::Esc, PanelKey::Down, PanelKey::Ok}) machine.keys().Press(k);
    ASSERT_EQ(machine.state().Screen(), 2);
    // The page is opened first and the simulation starts afterwards, so the running value has to
    // come from the refresh and not from the opening of the page.
    host.simulating = true;
    // Running values are kept in the host's run state for each block, apart from the block's own
    // preset.
    host.run.Of(t).m_fCurrent1 = 3.2f;
    // The cells are compared straight after refresh, without events being processed in between, so
    // the page must be rebuilt within the call and not in the later paint.
    widget.refresh();
    EXPECT_EQ(test::Cells(machine.state(), 16, 6), test::GlyphsOf("03.20s"));
    host.run.Of(t).m_fCurrent1 = 4.0f;
    widget.refresh();
    EXPECT_EQ(test::Cells(machine.state(), 16, 6), test::GlyphsOf("04.00s"));
}

// A blink or a value that changes a cell or two draws only those cells again, whatever
// else the panel shows draws it whole; either way the screen then shows what a paint of
// the whole panel shows.
TEST_F(PanelView, ARefreshDrawsOnlyTheCellsThatChangedAndTheScreenShowsTheWholePanel)
{
    auto& timer = test::AddBlock<CTimer>(diagram, "B01");
    timer.m_fPreset1 = 12.34f;
    struct Case {
        std::string what;
        std::function<void()> before;
        std::function<void()> change;
        std::vector<int> cells;   // the shown cells drawn again; {-1} the whole panel
    };
    // Opens the timer's page and then starts the simulation with a current value of 3.2. It sets
    // the value itself because the run state is not cleared between the cases.
    const auto toParameterPage = [&] {
        for (PanelKey k : {PanelKey::Esc, PanelKey::Down, PanelKey::Ok}) machine.keys().Press(k);
        ASSERT_EQ(machine.state().Screen(), 2);
        host.simulating = true;
        host.run.Of(timer).m_fCurrent1 = 3.2f;
    };
    const std::vector<Case> cases = {
        {"the home screen's colon blinks", [] {}, [&] { widget.blinkTick(); }, {45}},
        {"the menu's cursor blinks", [&] { machine.keys().Press(PanelKey::Esc); }, [&] { widget.blinkTick(); }, {0}},
        // "03.20s" becomes "04.00s".
        {"a running value", toParameterPage,
         [&] {
             // In "03.20s" from cell 16, the 3 at 17 becomes 4 and the 2 at 19 becomes 0. The
             // other four glyphs are the same, so two cells are drawn again.
             host.run.Of(timer).m_fCurrent1 = 4.0f;
             widget.refresh();
         },
         {17, 19}},
        {"an input terminal",
         [&] {
             host.simulating = true;
             host.deviceRun = true;
         },
         [&] {
             // The terminal is drawn outside the LCD cells, so this change takes the path that
             // draws the whole panel.
             host.io['I'][1] = 1;
             widget.refresh();
         },
         {-1}},
        {"nothing", [] {}, [&] { widget.refresh(); }, {}},
    };
    // Watches the widget's paint events and joins their regions, so several small paints count as
    // one area. Returning false lets the widget still receive each event and paint.
    struct Paints final : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } paints;
    const auto screen = [&] {
        // Reads what is really on the screen, which can keep old pixels that a fresh render would
        // not show. Both pictures need the same format, or the comparison fails whatever they
        // show.
        return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const Case& c : cases) {
        // Leaving and entering brings the panel back to its starting screen, since the cases share
        // one machine and the previous one may have left it on a page.
        machine.LeavePanel();
        machine.EnterPanel();
        host.simulating = host.deviceRun = false;
        host.io.clear();
        c.before();
        // The pending changes are painted before the filter is installed; otherwise leftovers of
        // the preparation would count as drawn by the change.
        widget.refresh();
        widget.repaint();
        QApplication::processEvents();
        widget.installEventFilter(&paints);
        paints.region = {};
        c.change();
        // Updates are queued, so the paint arrives here, while the filter is still in place.
        QApplication::processEvents();
        widget.removeEventFilter(&paints);
        QRegion expected;
        // Computed after the change, as the change or the preparation may have started the
        // simulation.
        const PanelGeometry g = Geometry();
        if (c.cells == std::vector<int>{-1}) expected = widget.rect();
        for (int cell : c.cells) {
            if (cell < 0) continue;
            const PanelRect& r = g.lcdCells[static_cast<std::size_t>(cell)];
            expected += QRect(r.left, r.top, r.width(), r.height());
        }
        EXPECT_TRUE(paints.region == expected) << c.what << ": drew " << Described(paints.region) << ", not "
                                               << Described(expected);
        // Checks the other half: if a changed cell was left out of the partial paint, the screen
        // still shows its old glyph and differs from the full picture.
        EXPECT_TRUE(screen() == widget.render()) << c.what << ": the screen shows another picture";
    }
}

// Every character the screen editor's palette offers, placed on a text display, paints
// on the panel with the picture of that very character.
TEST(PanelPainting, EveryPaletteCharacterOfTheScreenEditorPaintsAsItself)
{
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine machine(diagram, host);
    auto block = MakeBlock(10);
    block->SetLabel("H01");
    // The cast to a reference throws if the factory made another class. It is taken before the
    // block moves into the list, and stays good because the block itself does not move.
    auto& display = dynamic_cast<CHMI&>(*block);
    diagram.m_blockList.Append(std::move(block));

    const PanelPainter painter;
    const lcd::LcdGlyphPictures pictures;
    // The ink of one 10 x 18 cell as a row-major mask.
    const auto inkOf = [](const auto& draw) {
        QImage image(10, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        draw(p);
        // The painter is ended before the pixels are read, so all drawing is in the image.
        p.end();
        std::vector<bool> ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ink.push_back(qGray(image.pixel(x, y)) < 80);
        return ink;
    };
    const PaletteTables& palette = ScreenPalette();
    // The palette is tested one screenful at a time and the last may be shorter: 100 characters on
    // 48 cells would go as 48, 48 and 4.
    for (int first = 0; first < CharPaletteSize; first += ScreenCellCount) {
        const int count = std::min(ScreenCellCount, CharPaletteSize - first);
        // Clears the characters of the previous screenful, so a shorter last one does not keep
        // them.
        display.m_chCells.fill(BlankChar);
        for (int i = 0; i < count; ++i)
            display.m_chCells[static_cast<std::size_t>(i)] = palette.m_chPaletteCode[static_cast<std::size_t>(first + i)];
        // Turns the block's character cells into LCD glyphs, so it has to run after the cells are
        // filled. Character i then stands in LCD cell i.
        machine.textDisplays().BuildTextDisplayScreen(1);
        for (int i = 0; i < count; ++i) {
            const std::uint8_t code = palette.m_chPaletteCode[static_cast<std::size_t>(first + i)];
            const int glyph = machine.state().m_lcd[static_cast<std::size_t>(i)];
            const auto shown = inkOf([&](QPainter& p) { painter.drawGlyph(p, 0, 0, glyph); });
            const auto expected = inkOf([&](QPainter& p) {
                // The expected picture is looked up by character code, while the panel draws by
                // glyph number. A wrong step from code to glyph therefore shows as a different
                // mask.
                const lcd::LcdGlyphBitmap& b = pictures.forCode(lcd::LcdGlyphTableKind::Panel, code);
                // Rows beyond 18 are left out, as the image has no more.
                for (int row = 0; row < b.height && row < 18; ++row)
                    for (int col = 0; col < lcd::LcdGlyphBitmap::Width; ++col)
                        if (b.ink(col, row)) p.fillRect(col, row, 1, 1, Qt::black);
            });
            EXPECT_EQ(shown, expected) << "code " << int{code} << " glyph " << glyph;
        }
    }
}

} // namespace
} // namespace dorvik
