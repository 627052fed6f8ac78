/*
 * Checks the LadderPaintModel that prepare() makes from program tables, editor state and run-time
 * state, before any pixel is drawn. A test fills PaintFixture, calls prepare() and reads the page
 * rows, header, status list or balloon of the result. What was shown last is remembered between
 * calls, so an erase flag is set in one model and clear in the next, and tests about erasing
 * depend on the number and order of their prepare() calls. While a program runs, contacts follow
 * their operands or one-shot flags, and lines, links and coils follow the power left by the last
 * scan.
 */
#include "PaintFixture.h"

#include "ladder/sim/ScanSteps.h"

#include <gtest/gtest.h>

using namespace selvan;
using selvan::test::PaintFixture;

namespace {

// at() throws on a missing row or cell, so a model that is too short fails the test instead of
// being read past its end.
const PageRowPaint& row(const LadderPaintModel& m, int k) { return m.rows.at(static_cast<std::size_t>(k)); }
const ContactPaint& contact(const LadderPaintModel& m, int k, int cell)
{
    return row(m, k).contacts.at(static_cast<std::size_t>(cell));
}

} // namespace

TEST(LadderPaintModel, LineNumbersCountCommentRows)
{
    PaintFixture f;
    f.comment(0, "Pump start");
    f.contact(0, 0, "I1");
    const LadderPaintModel m = f.prepare();
    ASSERT_EQ(m.rows.size(), 8u);
    EXPECT_TRUE(row(m, 0).comment);
    EXPECT_EQ(row(m, 0).commentLines[0], "Pump start");
    EXPECT_EQ(row(m, 0).lineNumber, 1);
    EXPECT_TRUE(row(m, 1).ladder);
    EXPECT_EQ(row(m, 1).lineNumber, 2) << "the first ladder line carries number 002";
    EXPECT_EQ(contact(m, 1, 0).label, "I1");

    // Scrolled by three rows: the numbers follow the page's first display row.
    f.editor.ScrollOffset = 3 * PaintFixture::Rows;
    // One display row is worth Rows units of ScrollOffset, so 3 * Rows skips three rows and the
    // page starts with number 3 + 1 = 4.
    EXPECT_EQ(row(f.prepare(), 0).lineNumber, 4);
}

TEST(LadderPaintModel, LabelsAndSymbolsBySymbolDisplayMode)
{
    PaintFixture f;
    f.contact(0, 0, "I1");
    f.coil(0, CoilPlain, "Q2");
    f.symbol(SymbolKind::I, 1, "Start");
    f.symbol(SymbolKind::Q, 2, "Motor");
    // Mode 0 gives the operand and its symbol name, 1 the operand, 2 the name and 3 neither. The
    // value -1 lies outside that range and also gives neither.
    struct Case { int mode; const char* label; const char* symbol; };
    const Case cases[] = {{0, "I1", "Start"}, {1, "I1", ""}, {2, "", "Start"}, {3, "", ""}, {-1, "", ""}};
    for (const Case& c : cases) {
        f.t->setting(Setting::SymbolDisplayMode) = c.mode;
        const LadderPaintModel m = f.prepare();
        EXPECT_EQ(contact(m, 0, 0).label, c.label) << c.mode;
        EXPECT_EQ(contact(m, 0, 0).symbol, c.symbol) << c.mode;
        // The coil's label appears in the same modes as the contact's, so an empty expected label
        // covers both.
        EXPECT_EQ(row(m, 0).coil.label, c.label[0] ? "Q2" : "") << c.mode;
    }
}

TEST(LadderPaintModel, ElementShapesAndNames)
{
    PaintFixture f;
    f.contact(0, 0, "i3");
    f.contact(0, 1, "D ");
    f.contact(0, 2, "--");
    f.coil(0, CoilSet, "MA");
    // The letter decides the shape even when the number names no operand: IF is still an open
    // contact and Q9 below still a pulse coil, both without a label. "?1" has no known letter and
    // gives no shape at all.
    f.contact(1, 0, "IF");                       // I15 is no input: no name
    f.coil(1, CoilPulse, "Q9");
    f.contact(2, 0, "?1");
    f.symbol(SymbolKind::I, 3, "Emergency st");  // 12 characters
    // The A in "MA" is hexadecimal for 10, so the name is stored under M number 10.
    f.symbol(SymbolKind::M, 10, "Lamp");
    const LadderPaintModel m = f.prepare();

    EXPECT_EQ(contact(m, 0, 0).shape, ContactShape::Closed);
    EXPECT_EQ(contact(m, 0, 0).label, "i3");
    // Next to an element a name is cut to eight characters.
    EXPECT_EQ(contact(m, 0, 0).symbol, "Emergenc");
    EXPECT_EQ(contact(m, 0, 1).shape, ContactShape::Open);
    EXPECT_EQ(contact(m, 0, 1).label, "D ");
    EXPECT_EQ(contact(m, 0, 1).symbol, "");
    EXPECT_EQ(contact(m, 0, 2).shape, ContactShape::Line);
    EXPECT_EQ(contact(m, 0, 2).label, "");
    EXPECT_TRUE(row(m, 0).coil.present);
    EXPECT_EQ(row(m, 0).coil.mark, CoilMark::Set);
    EXPECT_EQ(row(m, 0).coil.label, "MA");
    EXPECT_EQ(row(m, 0).coil.symbol, "Lamp");

    EXPECT_EQ(contact(m, 1, 0).shape, ContactShape::Open);
    EXPECT_EQ(contact(m, 1, 0).label, "");
    EXPECT_EQ(contact(m, 1, 0).symbol, "");
    EXPECT_TRUE(row(m, 1).coil.present);
    EXPECT_EQ(row(m, 1).coil.mark, CoilMark::Pulse);
    EXPECT_EQ(row(m, 1).coil.label, "") << "Q9 is no output";
    EXPECT_EQ(contact(m, 2, 0).shape, ContactShape::None);
    EXPECT_FALSE(row(m, 3).coil.present);
}

TEST(LadderPaintModel, SymbolNamesAreCutByCharacters)
{
    PaintFixture f;
    f.contact(0, 0, "I1");
    // The literal is split after \xbc because the hexadecimal escape would otherwise take the
    // following f as one more digit.
    f.symbol(SymbolKind::I, 1, "L\xc3\xbc" "fter Nord");   // "Lüfter Nord", UTF-8
    f.cursor(0, 0);
    const LadderPaintModel m = f.prepare();
    // The second character takes two bytes, so the eight characters kept are nine bytes long. A
    // cut after eight bytes would lose the N.
    EXPECT_EQ(contact(m, 0, 0).symbol, "L\xc3\xbc" "fter N");
    // Integer division makes 33 / 2 equal 16, plus 1 is 17, so the eleven characters of the name
    // are followed by six blanks. The header keeps the part of the name that the cell cuts off.
    EXPECT_EQ(m.header.symbolText, "L\xc3\xbc" "fter Nord      ") << "(22 + 11) / 2 + 1 = 17 characters";
}

TEST(LadderPaintModel, CursorElementHeader)
{
    PaintFixture f;
    f.contact(0, 0, "I1");
    f.contact(0, 1, "d ");
    f.contact(0, 2, "--");
    f.coil(0, CoilPlain, "TB");
    f.symbol(SymbolKind::I, 1, "Start button");
    f.comment(1, "note");
    // Columns 0, 2 and 4 are contacts, 1, 3 and 5 link positions, and 6 is the coil. An operand's
    // name is padded to (22 + length) / 2 + 1 characters: 18 for twelve letters, and 12 for a coil
    // without a name. Positions without an operand get 22 blanks instead.
    struct Case { int column; int row; const char* element; std::string symbol; };
    const Case cases[] = {
        {0, 0, "I1", "Start button" + std::string(6, ' ')},   // 12 characters: 18 in all
        {2, 0, "d ", std::string(22, ' ')},
        {4, 0, "--", std::string(22, ' ')},
        {6, 0, "TB", std::string(12, ' ')},                    // no name: 12 blanks
        {1, 0, "  ", std::string(22, ' ')},                    // a link position
        {0, 1, "  ", std::string(22, ' ')},                    // the comment row
    };
    for (const Case& c : cases) {
        f.cursor(c.column, c.row);
        const LadderPaintModel m = f.prepare();
        EXPECT_EQ(m.header.elementText, c.element) << c.column << "," << c.row;
        EXPECT_EQ(m.header.symbolText, c.symbol) << c.column << "," << c.row;
    }
}

TEST(LadderPaintModel, CursorAndRowSelection)
{
    PaintFixture f;
    f.cursor(3, 2);
    // Collects (column, row) pairs page row by page row, which is the order an expected vector
    // must have.
    auto highlighted = [&](const LadderPaintModel& m) {
        std::vector<std::pair<int, int>> cells;
        for (int k = 0; k < static_cast<int>(m.rows.size()); ++k)
            for (int c = 0; c < 7; ++c)
                if (row(m, k).highlighted[static_cast<std::size_t>(c)]) cells.emplace_back(c, k);
        return cells;
    };
    EXPECT_EQ(highlighted(f.prepare()), (std::vector<std::pair<int, int>>{{3, 2}})) << "a link position is a cell";

    // The selection counts display rows from 1, whereas the cursor above counts page rows from 0.
    f.editor.SelectionFirstRow = 5;              // display numbers 5 and 6: page rows 4 and 5
    f.editor.SelectionLastRow = 6;
    // Two full rows of seven cells add 14 to the cursor's single cell, which lies outside them in
    // row 2.
    EXPECT_EQ(highlighted(f.prepare()).size(), 1u + 14u);
    // A reversed range selects nothing, and neither does 0 to 0 below, so the cursor's cell is the
    // one left.
    f.editor.SelectionFirstRow = 6;
    f.editor.SelectionLastRow = 5;
    EXPECT_EQ(highlighted(f.prepare()).size(), 1u);
    f.editor.SelectionFirstRow = 0;
    f.editor.SelectionLastRow = 0;
    EXPECT_EQ(highlighted(f.prepare()).size(), 1u);
}

TEST(LadderPaintModel, LinksAreCarriedThroughCommentRows)
{
    PaintFixture f;
    f.contact(1, 0, "I1");
    f.contact(2, 0, "I2");
    f.link(2, 0);                                // line 2 joins line 1 after contact 1
    f.comment(2, "between");                     // display row 2 now lies between lines 1 and 2
    const LadderPaintModel m = f.prepare();
    EXPECT_FALSE(f.t->Mode.FullRedraw) << "the links through comment rows were recomputed";
    EXPECT_TRUE(row(m, 2).comment);
    EXPECT_TRUE(row(m, 2).commentLinks[0]);
    EXPECT_EQ(row(m, 1).links[0].glyph, GlyphLinkDown);
    EXPECT_EQ(row(m, 1).links[0].carriedDown, 1);
    EXPECT_EQ(row(m, 3).links[0].glyph, GlyphLinkUp);
    EXPECT_EQ(row(m, 3).links[0].carriedUp, 1);
}

TEST(LadderPaintModel, PageEndAndHeader)
{
    PaintFixture f;
    LadderPaintModel m = f.prepare();
    EXPECT_FALSE(m.pageEndsProgram);
    EXPECT_EQ(m.header.modeCaption, "Edit");
    EXPECT_TRUE(m.header.showFreeCount);
    EXPECT_EQ(m.header.freeCount, "800");

    // The page then starts at display number 200 - Rows + 1, which puts number 200 on its last
    // row.
    f.editor.ScrollOffset = (200 - PaintFixture::Rows) * PaintFixture::Rows;
    m = f.prepare();
    EXPECT_TRUE(m.pageEndsProgram);
    EXPECT_EQ(row(m, PaintFixture::Rows - 1).lineNumber, 200);

    // Switching the count off blanks it once.
    f.t->Mode.ViewOption403 = false;
    // The first call sees the change from shown to hidden and sets the erase flag; the second
    // finds nothing left to erase. Another prepare() before these two would use the flag up.
    EXPECT_TRUE(f.prepare().header.eraseFreeCount);
    EXPECT_FALSE(f.prepare().header.eraseFreeCount);

    f.t->Mode.SimulationMode = true;
    EXPECT_EQ(f.prepare().header.modeCaption, "Simulation");
    // SimulationMode is still set here, so the caption also shows that monitor mode takes
    // precedence.
    f.t->Mode.MonitorMode = true;
    EXPECT_EQ(f.prepare().header.modeCaption, "Monitor");
}

TEST(LadderPaintModel, StatusListIsShownAndErasedOnce)
{
    PaintFixture f;
    LadderPaintModel m = f.prepare();
    EXPECT_TRUE(m.status.show);
    EXPECT_EQ(m.status.heading, "I/O used");
    f.simulateRunning();
    EXPECT_EQ(f.prepare().status.heading, "I/O states");
    f.t->Mode.ViewOption401 = false;
    // Both flags are read from one model, because a second prepare() would already have dropped
    // the erase.
    m = f.prepare();
    EXPECT_FALSE(m.status.show);
    EXPECT_TRUE(m.status.erase);
    EXPECT_FALSE(f.prepare().status.erase);
}

TEST(LadderPaintModel, LiveStatesWhileRunning)
{
    PaintFixture f;
    f.contact(0, 0, "I1");
    f.contact(0, 1, "i2");
    f.contact(0, 2, "--");
    f.coil(0, CoilPlain, "Q1");
    f.contact(1, 0, "D ");
    f.contact(1, 1, "d ");
    f.t->Mode.SimulationMode = true;             // simulating but stopped: no overlay
    EXPECT_FALSE(f.prepare().live);

    f.simulateRunning();
    f.state(StateRow::I, 1) = 0;
    f.state(StateRow::I, 2) = 0;
    // The planes are addressed by grid column, 0 for contact cell 0 and 3 for cell 1, not by the
    // cursor columns 0 and 2. Their senses are opposite: 1 in the rising plane makes the contact
    // active, while 1 in the falling plane means waiting and 0 means the pulse.
    f.run.OneShotRisePlane[static_cast<std::size_t>(ProgramTables::cellOffset(1, 0))] = 1;
    f.run.OneShotFallPlane[static_cast<std::size_t>(ProgramTables::cellOffset(1, 3))] = 1;  // waiting
    LadderPaintModel m = f.prepare();
    EXPECT_TRUE(m.live);
    EXPECT_EQ(m.liveColour, LiveColour::Simulation);
    EXPECT_FALSE(contact(m, 0, 0).active);
    EXPECT_TRUE(contact(m, 0, 1).active) << "a normally closed contact on an operand that is off";
    EXPECT_TRUE(contact(m, 1, 0).active);
    EXPECT_FALSE(contact(m, 1, 1).active) << "a falling one-shot that waits";
    f.run.OneShotFallPlane[static_cast<std::size_t>(ProgramTables::cellOffset(1, 3))] = 0;
    EXPECT_TRUE(contact(f.prepare(), 1, 1).active) << "a falling one-shot in its pulse scan";

    f.t->Mode.SimulationMode = false;
    f.t->Mode.MonitorMode = true;
    EXPECT_EQ(f.prepare().liveColour, LiveColour::Monitor);
}

// Lines, links and coils are live exactly where the scan found power.
TEST(LadderPaintModel, LinesLinksAndCoilsFollowTheScansPowerFlow)
{
    PaintFixture f;
    f.contact(0, 0, "I1");                       // off: nothing right of it has power
    f.contact(0, 1, "--");
    f.contact(0, 2, "--");
    f.coil(0, CoilPlain, "Q1");
    f.contact(1, 0, "I2");                       // on: a timer that is still timing
    f.contact(1, 1, "--");
    f.contact(1, 2, "--");
    f.coil(1, CoilPlain, "T1");
    f.contact(2, 0, "I3");                       // off, but joined to line 1 right of it
    f.link(2, 0);
    f.contact(2, 1, "--");
    f.contact(2, 2, "--");
    f.coil(2, CoilPlain, "M1");
    f.comment(3, "between");                     // line 3 on row 4, linked through the comment
    f.contact(3, 0, "I4");
    f.link(3, 1);
    f.contact(3, 2, "--");
    f.coil(3, CoilPlain, "M2");
    f.simulateRunning();
    f.state(StateRow::I, 2) = 1;
    SimTimeCounters counters;
    ScanContext scan{*f.t, f.run, counters};
    // prepare() does not solve the rungs but shows the power the last scan left, so the scan has
    // to run after the inputs are set and before the model is made.
    SimSolveRungs(scan);
    // With T1 itself off, an active T1 coil below can come from the power into it and not from the
    // timer's state.
    ASSERT_EQ(*f.run.state(StateRow::T, 1), 0);  // the timer has not run out

    const LadderPaintModel m = f.prepare();
    EXPECT_FALSE(contact(m, 0, 1).active) << "right of an open contact";
    EXPECT_FALSE(contact(m, 0, 2).active);
    EXPECT_FALSE(row(m, 0).coil.active);
    EXPECT_TRUE(contact(m, 1, 1).active);
    EXPECT_TRUE(row(m, 1).coil.active) << "a timer coil with power while it times";
    EXPECT_TRUE(row(m, 1).links[0].active);
    EXPECT_TRUE(row(m, 2).links[0].active);
    EXPECT_TRUE(contact(m, 2, 1).active) << "powered through the link";
    EXPECT_TRUE(row(m, 2).coil.active);
    EXPECT_FALSE(contact(m, 2, 0).active);
    ASSERT_TRUE(row(m, 3).comment);
    EXPECT_TRUE(row(m, 3).commentLinksActive[1]);
    EXPECT_TRUE(row(m, 4).links[1].active);
    EXPECT_TRUE(row(m, 4).coil.active);

    f.state(StateRow::I, 2) = 0;                 // the next scan: no power anywhere
    // Changing the input leaves the stored power as it was. Without this second solve the model
    // would still show the old flow.
    SimSolveRungs(scan);
    const LadderPaintModel off = f.prepare();
    EXPECT_FALSE(row(off, 1).coil.active);
    EXPECT_FALSE(row(off, 2).links[0].active);
    EXPECT_FALSE(row(off, 3).commentLinksActive[1]);
    EXPECT_FALSE(row(off, 4).coil.active);
}

TEST(LadderPaintModel, BalloonIsDrawnAndErasedWhenTheCursorLeaves)
{
    PaintFixture f;
    f.coil(2, CoilPlain, "T1");
    f.coil(7, CoilPulse, "T3");
    // Column 6 is the coil. T1 is a single timer, so its balloon starts at 60 * 2 = 120 for page
    // row 2.
    f.cursor(6, 2);
    LadderPaintModel m = f.prepare();
    EXPECT_FALSE(m.balloon.erase);
    ASSERT_TRUE(m.balloon.draw);
    EXPECT_EQ(m.balloon.shape.row, 2);
    EXPECT_EQ(m.balloon.shape.y0, 120);

    // Moving to a contact erases the balloon at its old row, once.
    f.cursor(4, 2);
    m = f.prepare();
    EXPECT_TRUE(m.balloon.erase);
    EXPECT_EQ(m.balloon.erased.row, 2);
    EXPECT_FALSE(m.balloon.draw);
    EXPECT_FALSE(f.prepare().balloon.erase);

    // A paired timer on the last page row is drawn 163 pixels higher.
    f.cursor(6, 7);
    m = f.prepare();
    ASSERT_TRUE(m.balloon.draw);
    EXPECT_TRUE(m.balloon.shape.paired);
    // Row 7 would give 60 * 7 = 420 without the shift; with it the balloon starts at 257.
    EXPECT_EQ(m.balloon.shape.y0, 60 * 7 - 163);

    // The pointer over a block coil wins over the cursor.
    f.editor.HoverBlockCoil = true;
    f.editor.HoverColumn = 6;
    f.editor.HoverRow = 2;
    m = f.prepare();
    EXPECT_TRUE(m.balloon.erase) << "another row";
    EXPECT_EQ(m.balloon.shape.row, 2);
    // The cursor still stands on T3 in row 7, so number 1 shows that the element information was
    // taken from the coil under the pointer, T1.
    EXPECT_EQ(f.editor.ElementInfo.InfoNumber, 1);

    f.t->Mode.ViewOption402 = false;
    // The pointer still rests on T1, so the option alone hides the balloon, and the one just drawn
    // at row 2 has to be erased.
    m = f.prepare();
    EXPECT_TRUE(m.balloon.erase);
    EXPECT_FALSE(m.balloon.draw);
}

TEST(LadderPaintModel, PaintingChangesNoProgramOrRunTimeState)
{
    PaintFixture f;
    f.t->setting(Setting::ModelCode) = 16;
    f.contact(0, 0, "I9");
    f.coil(0, CoilPulse, "T3");
    f.coil(1, CoilPlain, "R1");
    f.comment(2, "text");
    f.simulateRunning();
    f.t->setting(Setting::SimA1) = 985;          // would switch I9 on at the next tick
    // The seven whole-number fields all differ, so one that is overwritten or swapped shows up in
    // the comparison.
    f.run.Clock = SimClock{0.0f, 1, 2, 3, 4, 5, 6, 7};
    f.cursor(6, 1);                              // a clock switch: shows the PC's time

    // Both copies are taken after the set-up and before the first prepare(). Taken later, they
    // would already contain the changes this test looks for.
    const auto before = std::make_unique<ProgramTables>(*f.t);
    const RunTimeTables runBefore = f.run;
    f.prepare();
    // The second model has the cursor on the paired timer T3, so a clock switch and a timer have
    // both been shown before the tables are compared.
    f.cursor(6, 0);
    f.prepare();

    EXPECT_EQ(f.t->ModelCode(), 16);
    EXPECT_EQ(f.t->LadderGrid, before->LadderGrid);
    EXPECT_EQ(f.t->LinkPlane, before->LinkPlane);
    EXPECT_EQ(f.t->CommentRowFlags, before->CommentRowFlags);
    EXPECT_EQ(f.t->BlockParamTable, before->BlockParamTable);
    EXPECT_EQ(f.t->PwmParams, before->PwmParams);
    EXPECT_EQ(f.t->SymbolTable, before->SymbolTable);
    EXPECT_EQ(f.t->SettingsTable, before->SettingsTable);
    EXPECT_EQ(f.run.ElementStates, runBefore.ElementStates);
    EXPECT_EQ(f.run.Clock, runBefore.Clock);
    // Mode is checked for this one flag and not compared as a whole, since prepare() itself clears
    // FullRedraw in the ladder view.
    EXPECT_FALSE(f.t->Mode.Modified);
}

TEST(LadderPaintModel, PanelViewGetsOnlyTheHeader)
{
    PaintFixture f;
    f.t->Mode.LadderView = false;
    // Set by hand so that the last check can tell a flag that was kept from one that was cleared.
    // In the ladder view prepare() clears it when it recomputes the links through comment rows.
    f.t->Mode.FullRedraw = true;
    const LadderPaintModel m = f.prepare();
    EXPECT_FALSE(m.ladderView);
    EXPECT_TRUE(m.rows.empty());
    EXPECT_TRUE(m.header.showFreeCount);
    EXPECT_TRUE(f.t->Mode.FullRedraw) << "left for the next ladder view";
}
