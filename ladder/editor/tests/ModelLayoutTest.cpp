/*
 * Checks what happens to the editor and the simulated panel when a device model's layout is
 * applied. One part computes the drawing offsets for a model code; the other resets view, tools
 * and simulation settings, and calls a panel object in a fixed order. The panel is first a
 * recorder that shows the order of calls, then the real PanelModelLayout working on panel state
 * and run-time tables. A panel must be handed over with SetModelLayoutPanel before
 * ApplyModelLayout runs.
 */
#include "EditorFixture.h"

#include "ladder/editor/PanelLayout.h"
#include "ladder/editor/PanelModelLayout.h"

using namespace selvan;
using namespace selvan::test;

namespace {
// Stands in for the panel and notes each call in order. ClearInsteadChosen is a query and leaves
// no trace in calls; its answer is set through clearInstead.
class RecordingPanel : public ModelLayoutPanel {
public:
    void ResetPanelState() override { calls += "reset "; }
    bool ClearInsteadChosen() const override { return clearInstead; }
    void SetEmulatedClockFromPc() override { calls += "clock "; }
    void ResetClockSeconds() override { calls += "seconds "; }
    void ShowHomeScreenTemplate() override { calls += "home "; }
    bool clearInstead = false;
    std::string calls;
};

class ModelLayout : public EditorTest {
protected:
    RecordingPanel panel;
};
} // namespace

TEST_F(ModelLayout, OffsetsPerModelGroup)
{
    PanelLayoutOffsets o;
    SetPanelLayoutOffsets(o, 16);                 // wide analog
    PanelLayoutOffsets wide;
    wide.WideShiftX = -90;
    wide.OutputShiftX = -17;
    wide.InputGroupShiftX = {-71, -53, -35};
    wide.AnalogShiftX = 95;
    wide.AnalogTextShiftY = {-6, -30};
    wide.KnobShiftY = {-12, -36};
    EXPECT_EQ(o, wide);

    // The function updates the offsets it is given and does not start from zero, so the result for
    // model 26 depends on the earlier values. The copy therefore starts from the analog offsets.
    PanelLayoutOffsets toWideDigital = o;
    SetPanelLayoutOffsets(toWideDigital, 26);     // 24..27 keep the analog offsets; 26 has no display
    PanelLayoutOffsets expected26 = wide;
    expected26.FaceShiftX = -138;
    expected26.FaceShiftY = -18;
    EXPECT_EQ(toWideDigital, expected26);

    // Model 0 must clear whatever an earlier model left behind; comparing with a fresh struct
    // covers all fields at once.
    SetPanelLayoutOffsets(o, 0);                  // every wide offset back to 0
    EXPECT_EQ(o, PanelLayoutOffsets{});

    SetPanelLayoutOffsets(o, 10);                 // small and without display
    EXPECT_EQ(o.InputShiftX, 36);
    EXPECT_EQ(o.FaceShiftX, -138);
    EXPECT_EQ(o.WideShiftX, 0);
}

TEST_F(ModelLayout, ResetsTheViewAndKeepsTheRowClipboard)
{
    setLine(0, "I1       =Q1");
    state.HoverRow = 0;
    editor.CmMarkFirstRow();
    editor.CmCopyRows();
    // Marked again after copying, so that there is a selection to be reset as well as a filled
    // clipboard to be kept.
    editor.CmMarkFirstRow();
    // Every value from here on differs from the one expected after the reset, so a field that the
    // reset misses shows up.
    state.ScrollOffset = 40 * Rpp;
    state.CursorColumn = 5;
    state.CursorRow = 3;
    state.LastNumber.fill(7);
    state.LastNcFlag.fill(1);
    state.CurrentTool = 4;
    state.ShiftDown = state.EditorCtrlDown = true;
    state.AnalogDigitCursor = {1, 2, 3, 0};
    state.PanelKey = 3;
    state.SelHoldActive = true;
    state.ElementInfo.InfoKind = 2;
    t->setting(Setting::ModelCode) = 20;
    t->setting(Setting::SimA1) = 500;
    t->setting(Setting::SimA8) = 120;
    t->setting(Setting::MonitorList0 + 2) = 9;
    t->setting(Setting::PanelShiftY) = 14;
    t->DeviceInitialMode = 1;

    editor.SetModelLayoutPanel(&panel);
    editor.ApplyModelLayout();

    // The order counts: the panel is reset first, the clock is set before its seconds are cleared,
    // and the home screen comes last.
    EXPECT_EQ(panel.calls, "reset clock seconds home ");
    EXPECT_EQ(state.Layout.WideShiftX, -90);
    EXPECT_EQ(state.ScrollOffset, 0);
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(state.CursorRow, 0);
    // Not everything goes back to 0: the last numbers restart at 1, and PanelShiftY below at 5.
    EXPECT_EQ(state.LastNumber, (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(state.LastNcFlag, (std::array<std::uint8_t, 10>{}));
    EXPECT_EQ(state.CurrentTool, 0);
    EXPECT_FALSE(state.ShiftDown || state.EditorCtrlDown || state.SelHoldActive);
    EXPECT_EQ(state.AnalogDigitCursor, (std::array<int, 4>{}));
    EXPECT_EQ(state.PanelKey, 0);
    EXPECT_EQ(state.ElementInfo.InfoKind, 0);
    EXPECT_EQ(state.SelectionFirstRow, 0);
    EXPECT_EQ(state.SelectionDrawnFirst, 0);
    EXPECT_EQ(t->setting(Setting::SimA1), 0);
    EXPECT_EQ(t->setting(Setting::SimA8), 0);
    EXPECT_EQ(t->setting(Setting::MonitorList0 + 2), 0);
    EXPECT_EQ(t->setting(Setting::PanelShiftX), 0);
    EXPECT_EQ(t->setting(Setting::PanelShiftY), 5);
    EXPECT_EQ(t->DeviceInitialMode, 0);
    EXPECT_TRUE(t->Mode.FullRedraw);
    EXPECT_TRUE(state.RowClip.RowClipboardFull);
    EXPECT_EQ(state.RowClip.Rows.size(), 1u);
}

TEST_F(ModelLayout, ClearInsteadChoiceKeepsTheEmulatedClock)
{
    // With this choice the clock is not taken from the PC and DeviceInitialMode keeps its 1, but
    // the seconds are still cleared.
    panel.clearInstead = true;
    t->DeviceInitialMode = 1;
    editor.SetModelLayoutPanel(&panel);
    editor.ApplyModelLayout();
    EXPECT_EQ(panel.calls, "reset seconds home ");
    EXPECT_EQ(t->DeviceInitialMode, 1);
}

TEST_F(ModelLayout, PanelModelLayoutOverThePanelStateAndTheRunTimeTables)
{
    PanelState panelState;
    RunTimeTables run;
    panelState.PanelMenuState = PanelStates::LcdProgram;
    panelState.LcdWindowLine = 24;
    panelState.RunChoiceRow = 3;
    panelState.LanguageCursor.Row = 4;
    panelState.HomeScreenTemplate.fill('h');
    run.Clock.Seconds = 42.0f;
    run.ActiveTextScreen = 3;
    std::tm pc{};
    // tm_mon counts from 0 and tm_year from 1900, so 1 and 124 mean February 2024, expected as
    // Month 2 and Year 24. Minute 47 is split into the digits 4 and 7.
    pc.tm_wday = 2, pc.tm_hour = 13, pc.tm_min = 47, pc.tm_mday = 29, pc.tm_mon = 1, pc.tm_year = 124;
    bool clearInstead = false;
    // Both callbacks capture by reference, so changing clearInstead later in the test takes effect
    // without building a new layout. The editor gets only its address, so it has to live through
    // both calls.
    PanelModelLayout layout(panelState, run, [&] { return pc; }, [&] { return clearInstead; });
    editor.SetModelLayoutPanel(&layout);

    editor.ApplyModelLayout();
    EXPECT_EQ(panelState.PanelMenuState, PanelStates::Home);
    EXPECT_EQ(panelState.LcdWindowLine, 0);
    // The run choice goes back to row 2, not to 0 like the other cursors.
    EXPECT_EQ(panelState.RunChoiceRow, 2);
    EXPECT_EQ(panelState.LanguageCursor.Row, 0);
    EXPECT_EQ(run.ActiveTextScreen, 0);
    SimClock expected;
    expected.Weekday = 2, expected.Hour = 13, expected.MinuteTens = 4, expected.MinuteUnits = 7;
    expected.Day = 29, expected.Month = 2, expected.Year = 24;
    EXPECT_EQ(run.Clock, expected);
    // The template was filled with 'h' above, so equality shows that it was copied to the screen
    // and not cleared by the reset.
    EXPECT_EQ(panelState.LcdScreen, panelState.HomeScreenTemplate);

    // On the second pass the hour set by hand must survive, while the seconds still drop to 0.
    clearInstead = true;
    run.Clock.Hour = 5;
    run.Clock.Seconds = 12.0f;
    editor.ApplyModelLayout();
    EXPECT_EQ(run.Clock.Hour, 5);
    EXPECT_EQ(run.Clock.Seconds, 0.0f);
}
