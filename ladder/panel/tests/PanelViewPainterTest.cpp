// The device-panel view painted onto an image: the relay front, switches, LEDs, keys,
// analog values and the LCD cells. With LRT_PANEL_PNG set to a folder the pictures are
// also written there, to look at them.
#include "ladder/editor/PanelLayout.h"
#include "ladder/panel/PanelLcdRefresh.h"
#include "ladder/panel/PanelPaintModel.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/panel/PanelViewPainter.h"
#include "ladder/program/DefaultParams.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace selvan {
namespace {

constexpr int OX = 172, OY = 146;   // a 1024 x 768 screen

// Gives the same moment on each call, so the painted home screen does not depend on when the test
// runs.
class Clock : public LocalClock {
public:
    LocalDateTime Now() const override { return {3, 14, 25, 17, 6, 2026}; }
};

// A constant in place of a varying digit, again to keep the LCD contents repeatable.
class Digits : public RunningDigitSource {
public:
    int Draw() override { return 2; }
};

// A test sets the tables and states, lets the refresh write the LCD contents, and then paints.
// Painting draws only what Prepare reads from that state, so a change that affects the LCD text
// needs a Refresh before Paint. The members are declared in the order in which they are built from
// one another.
struct PanelPaintFixture : ::testing::Test {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    PanelState panel;
    EditorState editor;
    Digits digits;
    Clock clock;
    EmulatedPanel routines{*t, run, panel, digits};
    PanelLcdRefresh refresh{*t, run, panel, editor, routines, clock, digits, {}};
    PanelViewPainter painter;
    QImage image{1009, 640, QImage::Format_RGB32};

    void SetUp() override
    {
        InitStartValues(*t);
        LoadDefaultParams(*t, &routines);
        t->Mode.LadderView = false;
        Model(0);
    }
    void Model(int model)
    {
        t->setting(Setting::ModelCode) = model;
        SetPanelLayoutOffsets(editor.Layout, model);
    }
    // Reads the state afresh each time, so a test can change one flag and compare the results.
    PanelPaintModel Prepare() const { return PreparePanelPaint(*t, editor, run, panel, OX, OY); }
    const QImage& Paint(const char* name)
    {
        // Wipes the previous picture, so ink counted later comes from this paint alone.
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paint(p, Prepare());
        p.end();
        // Without the variable, or with it empty, nothing is written. The folder must already
        // exist, as saving does not create it, and a failed save does not fail the test.
        if (const QByteArray dir = qgetenv("LRT_PANEL_PNG"); !dir.isEmpty())
            image.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
        return image;
    }
    // Ink pixels of the LCD cell at (row, column).
    int InkInCell(int row, int column) const
    {
        // Looks at the image as last painted, so Paint has to come first. Cells are 10 x 16
        // pixels, with rows 18 apart: cell (1, 0) starts at KY + 148 + 18 = KY + 166, and the two
        // lines between rows are not counted. At most 160 pixels can be ink.
        const PanelFrame f = MakePanelFrame(*t, editor.Layout, OX, OY);
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 10; ++x)
                if (qGray(image.pixel(f.KX + 216 + 10 * column + x, f.KY + 148 + 18 * row + y)) < 100) ++ink;
        return ink;
    }
};

TEST_F(PanelPaintFixture, HomeScreenOnTheLcdOfAStoppedRelay)
{
    refresh.Refresh();
    Paint("panel-home");
    EXPECT_GT(InkInCell(1, 0), 5);    // "1"
    EXPECT_EQ(InkInCell(0, 0), 0);    // I1 off: blank
    EXPECT_GT(InkInCell(3, 0), 5);    // "S" of STOP
    const PanelPaintModel m = Prepare();
    // Blank positions get a cell too, so the count does not depend on the text shown.
    EXPECT_EQ(m.cells.size(), 48u);
    EXPECT_TRUE(m.switches.empty());
    EXPECT_TRUE(m.leds.empty());
    EXPECT_EQ(m.front.rect, PanelRect::Sized(OX + 200, OY, 263, 377));
}

TEST_F(PanelPaintFixture, SimulationShowsSwitchesLedsAnalogValuesAndThePressedKey)
{
    Model(16);
    t->DeviceOptions[5] = 1;
    t->Mode.SimulationMode = true;
    t->Mode.RunState = true;
    run.state(StateRow::I, 1)[0] = 1;
    run.state(StateRow::Q, 2)[0] = 1;
    t->setting(Setting::SimA1) = 490;
    editor.AnalogDigitCursor[0] = 1;
    editor.PanelKey = PanelItem::Ok;
    editor.PanelKeyPressed = true;
    refresh.Refresh();
    Paint("panel-simulation-16");
    const PanelPaintModel m = Prepare();
    EXPECT_EQ(m.front.face, 2216);
    EXPECT_EQ(m.leds.size(), 8u + 4u);
    EXPECT_EQ(m.switches.size(), 8u + 4u);
    // Three knobs for each of the four analog channels.
    EXPECT_EQ(m.knobs.size(), 12u);
    ASSERT_EQ(m.analog.size(), 4u);
    // The setting holds hundredths: 490 is shown as 4.90.
    EXPECT_EQ(m.analog[0].value, "4.90");
    EXPECT_EQ(m.analog[0].cursorX, OX + 95 + 529);
    EXPECT_TRUE(m.keys[3].pressed);
    EXPECT_FALSE(m.keys[0].pressed);
    // The lists count from 0 and the inputs and outputs from 1, so I1 is switches[0] and Q2 is
    // leds[1].
    EXPECT_TRUE(m.switches[0].on);
    EXPECT_TRUE(m.leds[1].on);
    EXPECT_GT(InkInCell(0, 0), 50);   // I1 on: a full block
    // The pressed OK key is drawn darker than the released DEL key.
    const PanelFrame f = MakePanelFrame(*t, editor.Layout, OX, OY);
    EXPECT_LT(qGray(image.pixel(f.KX + 443, f.KY + 200)), qGray(image.pixel(f.KX + 357, f.KY + 150)));
}

TEST_F(PanelPaintFixture, MenuAndWideGlyphsAdvanceTwoPositions)
{
    panel.PanelMenuState = PanelStates::MainMenu;
    panel.PanelBlinkPhase = true;
    refresh.Refresh();
    Paint("panel-menu");
    EXPECT_GT(InkInCell(0, 0), 5);   // the '>' pointer
    EXPECT_GT(InkInCell(0, 1), 5);   // "L"

    PanelPaintModel m;
    LcdScreenBuffer s{};
    s.fill(' ');
    // The 255 joins with the byte after it into one wide glyph. Positions 0 and 1 thus make a
    // single cell, which leaves 47 of 48, and the 'A' after them starts at 2 x 10 = 20.
    s[0] = 255;
    s[1] = 53;
    s[2] = 'A';
    AppendLcdCells(m, s, panel, 0, 0);
    ASSERT_EQ(m.cells.size(), 47u);
    EXPECT_EQ(m.cells[0].picture, 315);
    EXPECT_TRUE(m.cells[0].wide);
    EXPECT_EQ(m.cells[1].x, 20);
    // State 1 draws a white bar under every cell.
    EXPECT_EQ(m.bars.size(), 47u);
    // The bar of the wide glyph lies under its second position.
    EXPECT_EQ(m.bars[0].x, 10);
}

TEST_F(PanelPaintFixture, ChineseMenuDrawsItsDoubleWidthGlyphs)
{
    t->DeviceLanguage = 6;
    // SetUp loaded the texts for the earlier language, so they are loaded again once the language
    // has changed.
    LoadDefaultParams(*t, &routines);
    panel.PanelMenuState = PanelStates::MainMenu;
    panel.PanelMenuTop = 12;
    panel.PanelBlinkPhase = true;
    refresh.Refresh();
    Paint("panel-menu-chinese");
    // Row 1 shows the RUN item: two wide glyphs over cells 1..4.
    EXPECT_GT(InkInCell(1, 1) + InkInCell(1, 2), 10);
    EXPECT_GT(InkInCell(1, 3) + InkInCell(1, 4), 10);
    EXPECT_EQ(InkInCell(1, 6), 0);
}

TEST_F(PanelPaintFixture, CursorBarIsBlackOnlyWhileEditingOnTheBlink)
{
    panel.PanelMenuState = PanelStates::LcdProgram;
    panel.LcdProgramCursor = {1, 4};
    panel.PanelEditActive = true;
    panel.PanelBlinkPhase = true;
    // No Refresh is needed, as the bars follow from the menu state and the cursor and not from the
    // LCD text.
    PanelPaintModel m = Prepare();
    const auto inked = [](const PanelPaintModel& model) {
        return std::count_if(model.bars.begin(), model.bars.end(), [](const LcdBarPaint& b) { return b.ink; });
    };
    EXPECT_EQ(inked(m), 1);
    panel.PairedTimerError = true;
    EXPECT_EQ(inked(Prepare()), 0);
    // Reset before the blink phase changes, so each condition is shown to suppress the black bar
    // by itself.
    panel.PairedTimerError = false;
    panel.PanelBlinkPhase = false;
    EXPECT_EQ(inked(Prepare()), 0);
    panel.PanelMenuState = PanelStates::Home;
    // Stronger than the checks above: at home there are no bars at all, not even white ones.
    EXPECT_TRUE(Prepare().bars.empty());
}

} // namespace
} // namespace selvan
