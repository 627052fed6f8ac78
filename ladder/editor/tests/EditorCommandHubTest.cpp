/*
 * Sends codes to the editor's command hub and checks what each one sets off. Effects show up in
 * three places: state in the tables, editor, panel and run data; calls logged in order in
 * f.rec.calls; and client requests, which are only queued and run later through RunPending. A test
 * sets the mode flags first, because the same code acts differently when linked, monitoring,
 * simulating or running. Table-driven tests mostly build a new fixture per case so that no state
 * carries over, while tests in stages clear the call log between them.
 */
#include "HubFixture.h"

#include "ladder/program/Junctions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace selvan;
using selvan::test::HubFixture;
using Calls = std::vector<std::string>;

namespace {

// A screen filled with one repeated byte; giving each source buffer its own byte lets a test tell
// which one was copied to the panel.
LcdScreenBuffer filled(std::uint8_t value)
{
    LcdScreenBuffer b;
    b.fill(value);
    return b;
}

} // namespace

TEST(EditorHub, UnusedUnknownAndForeignCodesDoNothing)
{
    HubFixture f;
    // Linked and a running simulation are the modes in which a tick does most, so a code wrongly
    // taken for a tick would move the clock or SimTicks or post a request.
    f.t->Mode.Linked = true;
    f.t->Mode.SimulationMode = true;
    f.t->Mode.RunState = true;
    f.editor.CurrentTool = 5;
    const SimClock clock = f.run.Clock;
    const ModeFlags mode = f.t->Mode;

    // The last three cases carry a tag other than EditorCodeTag, and the hub has to ignore them
    // whatever the code is. The values -1 and 100000 lie outside the range of codes on both sides.
    struct Case { int code; int tag; };
    const Case cases[] = {{0, EditorCodeTag},  {7, EditorCodeTag},    {26, EditorCodeTag},
                          {30, EditorCodeTag}, {68, EditorCodeTag},   {69, EditorCodeTag},
                          {255, EditorCodeTag}, {100000, EditorCodeTag}, {-1, EditorCodeTag},
                          {2, ClientRequestTag}, {2, PreviewCodeTag}, {15, 0}};
    // One fixture serves all cases on purpose: nothing may change, so an effect of any case would
    // still be there in the checks after the loop.
    for (const Case& k : cases) {
        EXPECT_EQ(f.hub.EditorCommand(k.code, k.tag), 0);
        EXPECT_EQ(f.rec.calls, Calls{}) << "code " << k.code << " tag " << k.tag;
        EXPECT_TRUE(f.requests.Empty()) << "code " << k.code;
    }
    EXPECT_EQ(f.run.Clock, clock);
    EXPECT_EQ(f.editor.CurrentTool, 5);
    EXPECT_EQ(f.editor.SimTicks, 0);
    EXPECT_FALSE(f.panel.PanelBlinkPhase);
    EXPECT_EQ(f.t->Mode.FullRedraw, mode.FullRedraw);
    EXPECT_EQ(f.t->Mode.Busy, mode.Busy);
}

TEST(EditorHub, ClientRequestRunsOnlyAfterTheHubReturns)
{
    HubFixture f;
    // Stands in for the client that runs the queued requests. It notes whether the hub was still
    // dispatching when a request reached it, and the |= keeps that note once set, so a single
    // nested run is enough to fail the test.
    struct Client : ClientRequestHandler {
        EditorCommandHub* hub = nullptr;
        std::vector<ClientRequest> got;
        bool ranInsideHub = false;
        void EvEditorRequest(ClientRequest r) override
        {
            ranInsideHub |= hub->Dispatching();
            got.push_back(r);
            // A request that drives the editor again posts behind itself.
            if (r == ClientRequest::crRun) hub->Send(EditorCode::ecReqStop);
        }
    } client;
    // Must be set before RunPending, because the handler uses the pointer on its first request.
    client.hub = &f.hub;

    f.send(EditorCode::ecReqRun);
    EXPECT_TRUE(client.got.empty());
    EXPECT_EQ(f.requests.Size(), 1u);
    EXPECT_FALSE(f.hub.Dispatching());

    // Two requests from one send: crRun was queued, its handler sent ecReqStop, and the crStop
    // posted by that ran in the same RunPending call, behind crRun.
    EXPECT_EQ(f.requests.RunPending(client), 2);
    EXPECT_EQ(client.got, (std::vector<ClientRequest>{ClientRequest::crRun, ClientRequest::crStop}));
    EXPECT_FALSE(client.ranInsideHub);
}

TEST(EditorHub, DeviceCodesPostTheirRequests)
{
    struct Case { EditorCode code; ClientRequest request; };
    const Case cases[] = {
        {EditorCode::ecReqWrite, ClientRequest::crWriteProgram},
        {EditorCode::ecReqRead, ClientRequest::crReadProgram},
        {EditorCode::ecReqRun, ClientRequest::crRun},
        {EditorCode::ecReqClockWrite, ClientRequest::crWriteClock},
        {EditorCode::ecReqPanelTransfer, ClientRequest::crPanelTransfer},
        {EditorCode::ecReqClock, ClientRequest::crReadClock},
        {EditorCode::ecReqStop, ClientRequest::crStop},
        {EditorCode::ecReqClear, ClientRequest::crClearProgram},
        {EditorCode::ecReqRun2, ClientRequest::crRun2},
        {EditorCode::ecReqStop2, ClientRequest::crStop2},
        {EditorCode::ecReqShowId, ClientRequest::crShowStationId},
    };
    for (const Case& k : cases) {
        // A new fixture per case is needed here: ecReqClockWrite leaves RequestPending set, and in
        // a shared fixture that would swallow the ecReqClock further down the table.
        HubFixture f;
        f.send(k.code);
        EXPECT_EQ(f.posted(), std::vector<ClientRequest>{k.request}) << static_cast<int>(k.code);
    }
}

TEST(EditorHub, ClockWriteBlocksClockReadsUntilItIsDone)
{
    HubFixture f;
    f.send(EditorCode::ecReqClockWrite);
    EXPECT_TRUE(f.t->Mode.RequestPending);
    // Both ways to a clock read are tried while the write is pending: the direct code, and the
    // tick of a linked, idle editor. Neither may post crReadClock.
    f.send(EditorCode::ecReqClock);
    f.t->Mode.Linked = true;
    f.send(EditorCode::ecTick);
    EXPECT_EQ(f.posted(), std::vector<ClientRequest>{ClientRequest::crWriteClock});
    // The hub does not clear this flag in the test; the client's side is played by hand. The next
    // posted() lists only the new request, so the call before it has emptied the queue.
    f.t->Mode.RequestPending = false;             // the client's clock write has finished
    f.send(EditorCode::ecTick);
    EXPECT_EQ(f.posted(), std::vector<ClientRequest>{ClientRequest::crReadClock});
}

TEST(EditorHub, IdleTickAdvancesClockAndBlinkAndAsksALinkedRelayForItsClock)
{
    struct Case { const char* what; bool linked, monitor, editing, ladder; bool read; Calls calls; };
    // The ladder view repaints only changes, the panel view repaints whole. A clock read needs a
    // link with neither monitoring nor panel editing going on, which leaves the third case as the
    // only one that posts.
    const Case cases[] = {
        {"not linked, ladder view", false, false, false, true, false, {"RepaintChanges"}},
        {"not linked, panel view", false, false, false, false, false, {"Repaint"}},
        {"linked and idle", true, false, false, false, true, {"Repaint"}},
        {"linked, panel edit", true, false, true, false, false, {"Repaint"}},
        {"linked, monitoring stopped relay", true, true, false, true, false, {"RepaintChanges"}},
    };
    for (const Case& k : cases) {
        HubFixture f;
        f.t->Mode.Linked = k.linked;
        f.t->Mode.MonitorMode = k.monitor;
        f.t->Mode.LadderView = k.ladder;
        f.panel.PanelEditActive = k.editing;
        f.send(EditorCode::ecTick);
        // One tick stands for 0.44 seconds on the simulated clock, and it advances in all these
        // modes, not only while simulating.
        EXPECT_NEAR(f.run.Clock.Seconds, 0.44, 1e-6) << k.what;
        EXPECT_TRUE(f.panel.PanelBlinkPhase) << k.what;
        EXPECT_EQ(f.editor.SimTicks, 0) << k.what;
        EXPECT_EQ(f.rec.calls, k.calls) << k.what;
        EXPECT_EQ(f.posted().size(), k.read ? 1u : 0u) << k.what;
        // The blink phase flips with each tick, so the second one brings it back to false.
        f.send(EditorCode::ecTick);
        EXPECT_FALSE(f.panel.PanelBlinkPhase) << k.what;
    }
}

TEST(EditorHub, SimulatingTickRunsOneScanAndRefreshesTheDialogs)
{
    HubFixture f;
    f.t->Mode.SimulationMode = true;
    f.t->Mode.RunState = true;
    f.t->Mode.SimInShown = true;
    f.t->Mode.SimAnaInShown = true;
    f.t->Mode.ViewOption402 = false;
    f.send(EditorCode::ecTick);
    // A full scan logs one entry per block number, hence 15 each for G, T and H, but solves the
    // rungs just once.
    EXPECT_EQ(f.editor.SimTicks, 1);
    EXPECT_EQ(f.rec.count("G"), 15);
    EXPECT_EQ(f.rec.count("rungs"), 1);
    EXPECT_EQ(f.rec.count("T"), 15);
    EXPECT_EQ(f.rec.count("H"), 15);
    EXPECT_EQ(f.rec.count("L"), 0) << "model 0 has no data links";
    // The dialogs must be refreshed last, after the scan and the repaint, so that they show the
    // values of this tick and not of the one before.
    const Calls tail(f.rec.calls.end() - 3, f.rec.calls.end());
    EXPECT_EQ(tail, (Calls{"RepaintChanges", "ShowStates", "ShowValues"}));

    f.rec.clear();
    // SimAnaInShown is still true, so it is the model alone that keeps ShowValues from being
    // called. The scan itself goes on and SimTicks reaches 2.
    f.t->setting(Setting::ModelCode) = 8;         // no analog inputs
    f.send(EditorCode::ecTick);
    EXPECT_EQ(f.rec.count("ShowValues"), 0);
    EXPECT_EQ(f.editor.SimTicks, 2);
}

TEST(EditorHub, SimulatingTickLetsTheAnalogInputsDriveI9ToIC)
{
    HubFixture f;
    f.t->Mode.SimulationMode = true;             // set up but stopped: the inputs follow still
    f.t->setting(Setting::SimA1) = 985;
    f.send(EditorCode::ecTick);
    EXPECT_EQ(*f.run.state(StateRow::I, 9), 1);
    f.t->setting(Setting::SimA1) = 490;
    // SimA1 has fallen from 985 to 490, but with SimulationMode off the tick does not carry it
    // over, and I9 keeps the 1 from the first tick.
    f.t->Mode.SimulationMode = false;
    f.send(EditorCode::ecTick);
    EXPECT_EQ(*f.run.state(StateRow::I, 9), 1) << "only while simulating";
}

TEST(EditorHub, MonitoringTickSolvesRungsOnlyWhereThePowerFlowIsShown)
{
    // The column rungs is the expected number of rung passes and texts the number of H entries.
    // Rungs are needed where power flow is drawn, in the ladder view and the LCD program view; the
    // H blocks are needed on the home and text screens. The main menu needs neither, and model 2
    // has no display to show them on.
    struct Case { const char* what; bool ladder; int state; int model; int rungs; int texts; };
    const Case cases[] = {
        {"ladder view", true, PanelStates::Home, 0, 1, 0},
        {"panel, LCD program view", false, PanelStates::LcdProgram, 0, 1, 0},
        {"panel, home screen", false, PanelStates::Home, 0, 0, 15},
        {"panel, text display", false, PanelStates::CoilText, 0, 0, 15},
        {"panel, main menu", false, PanelStates::MainMenu, 0, 0, 0},
        {"panel, no-display model", false, PanelStates::Home, 2, 0, 0},
    };
    for (const Case& k : cases) {
        HubFixture f;
        f.t->Mode.MonitorMode = true;
        f.t->Mode.RunState = true;
        f.t->Mode.LadderView = k.ladder;
        f.t->setting(Setting::ModelCode) = k.model;
        f.panel.PanelMenuState = k.state;
        f.send(EditorCode::ecTick);
        EXPECT_EQ(f.rec.count("rungs"), k.rungs) << k.what;
        EXPECT_EQ(f.rec.count("H"), k.texts) << k.what;
        // Counts cannot be negative, so a sum of 0 means that none of the three block kinds was
        // run. Monitoring also leaves SimTicks alone.
        EXPECT_EQ(f.rec.count("G") + f.rec.count("T") + f.rec.count("C"), 0) << k.what;
        EXPECT_EQ(f.editor.SimTicks, 0) << k.what;
    }
}

TEST(EditorHub, HoldingSelShowsTheFirstStartUpTextDisplayAfterSixTicks)
{
    HubFixture f;
    f.t->Mode.LadderView = false;
    // Displays 4 and 9 are both in mode 1; the lower number has to win.
    f.t->block(BlockKind::H, 4)[1] = 0x10;        // mode 1
    f.t->block(BlockKind::H, 9)[1] = 0x10;
    // Images are stored from index 0, so display 4 is at index 3. The byte '4' then identifies it
    // on the LCD.
    f.t->TextScreenImage[3] = filled('4');
    f.editor.SelHoldActive = true;
    // Five ticks only count up; the screen must not change before the sixth.
    for (int i = 1; i <= 5; ++i) f.send(EditorCode::ecTick);
    EXPECT_EQ(f.panel.PanelMenuState, PanelStates::Home);
    EXPECT_EQ(f.editor.SelHoldTicks, 5);
    f.send(EditorCode::ecTick);
    EXPECT_EQ(f.panel.PanelMenuState, PanelStates::StartupText);
    EXPECT_TRUE(f.editor.SelHoldShown);
    EXPECT_EQ(f.run.StartupTextScreen, 4);
    EXPECT_EQ(f.rec.count("RenderTextScreen(4)"), 1);
    EXPECT_EQ(f.rec.count("FillTextScreenLiveValues(4)"), 0) << "nothing runs";
    EXPECT_EQ(f.panel.LcdScreen, filled('4'));
    EXPECT_EQ(f.panel.LcdEditBackup, filled('4'));
    EXPECT_FALSE(f.panel.PanelLiveValues);

    // While a simulation runs the live values are filled in.
    HubFixture g;
    // 0x13 counts as a start-up display just as 0x10 does above: the mode is in the upper four
    // bits, and the lower ones do not decide here.
    g.t->block(BlockKind::H, 2)[1] = 0x13;
    g.t->Mode.SimulationMode = g.t->Mode.RunState = true;
    g.editor.SelHoldActive = true;
    // Starts one tick short of the limit, so a single tick shows the display.
    g.editor.SelHoldTicks = 5;
    g.send(EditorCode::ecTick);
    EXPECT_EQ(g.rec.count("FillTextScreenLiveValues(2)"), 1);
    EXPECT_TRUE(g.panel.PanelLiveValues);
}

TEST(EditorHub, SelHoldShowsNothingWithoutAStartUpDisplayOrWhileADisplayIsOn)
{
    HubFixture f;                                 // the defaults: every H record in mode 2
    f.editor.SelHoldActive = true;
    // Nine ticks are more than the limit, yet SelHoldTicks stops at SelHoldShowTicks instead of
    // counting on.
    for (int i = 0; i < 9; ++i) f.send(EditorCode::ecTick);
    EXPECT_EQ(f.panel.PanelMenuState, PanelStates::Home);
    EXPECT_EQ(f.editor.SelHoldTicks, SelHoldShowTicks);
    EXPECT_EQ(f.rec.count("RenderTextScreen(1)"), 0);

    HubFixture g;
    g.t->block(BlockKind::H, 1)[1] = 0x10;
    g.editor.SelHoldActive = true;
    // Display 1 would qualify as a start-up display, so only the text display that is already on
    // holds it back. Unlike the case above, the hold count does not even start and stays at 0.
    g.run.Blocks.TextCoilWord[15] = 1;
    for (int i = 0; i < 9; ++i) g.send(EditorCode::ecTick);
    EXPECT_EQ(g.editor.SelHoldTicks, 0);
    EXPECT_EQ(g.panel.PanelMenuState, PanelStates::Home);
}

TEST(EditorHub, SecondAndMinuteTicksCountOnlyWhileASimulationRuns)
{
    HubFixture f;
    const int seconds = f.editor.SimSeconds;
    const int minutes = f.editor.SimMinutes;
    f.send(EditorCode::ecSecondTick);
    f.send(EditorCode::ecMinuteTick);
    // SimulationMode without RunState is a simulation that is set up but stopped; this second tick
    // must not count either. Of four second ticks two count, of two minute ticks one.
    f.t->Mode.SimulationMode = true;
    f.send(EditorCode::ecSecondTick);
    f.t->Mode.RunState = true;
    f.send(EditorCode::ecSecondTick);
    f.send(EditorCode::ecSecondTick);
    f.send(EditorCode::ecMinuteTick);
    EXPECT_EQ(f.editor.SimSeconds, seconds + 2);
    EXPECT_EQ(f.editor.SimMinutes, minutes + 1);
}

TEST(EditorHub, KeysRunWithBusyHeldAndTheLastKey)
{
    HubFixture f;
    // The codes carry no key value, so the key has to be in LastKey before the code is sent. The
    // suffix busy in the log shows that Busy was held during the call, and it must be released
    // afterwards.
    f.t->LastKey = 105;
    f.send(EditorCode::ecKeyDown);
    f.t->LastKey = 98;
    f.send(EditorCode::ecKeyUp);
    EXPECT_EQ(f.rec.calls, (Calls{"EvKeyDown(105,busy)", "EvKeyUp(98,busy)"}));
    EXPECT_FALSE(f.t->Mode.Busy);
}

TEST(EditorHub, ToolCodesChooseTheToolAndTool12DeletesASelection)
{
    HubFixture f;
    // The tool is the code minus 30, so 31 to 48 give tools 1 to 18. Code 42 passes through here
    // as plain tool 12 because no rows are selected yet.
    for (int code = 31; code <= 48; ++code) {
        f.hub.EditorCommand(code, EditorCodeTag);
        EXPECT_EQ(f.editor.CurrentTool, code - 30);
    }
    f.editor.SelectionFirstRow = 3;
    f.editor.SelectionLastRow = 5;
    f.t->Mode.LadderView = false;
    f.editor.CurrentTool = 0;
    f.send(EditorCode::ecTool12);
    EXPECT_EQ(f.editor.CurrentTool, 12) << "no row deletion in the panel view";
    EXPECT_EQ(f.rec.count("DeleteSelectedRows"), 0);

    // With the ladder view on, the same code and selection delete the rows at once. The tool stays
    // 0, since the deletion is already done, and the selection is cleared so that it cannot be
    // applied twice.
    f.t->Mode.LadderView = true;
    f.editor.CurrentTool = 0;
    f.send(EditorCode::ecTool12);
    EXPECT_EQ(f.rec.calls, (Calls{"DeleteSelectedRows", "Repaint"}));
    EXPECT_EQ(f.editor.CurrentTool, 0);
    EXPECT_EQ(f.editor.SelectionFirstRow + f.editor.SelectionLastRow, 0);
    EXPECT_TRUE(f.t->Mode.FullRedraw);
}

TEST(EditorHub, SimulationDialogsFollowTheirShownFlagsAndModels)
{
    HubFixture f;
    f.t->setting(Setting::ModelCode) = 8;         // no analog inputs
    f.send(EditorCode::ecSimAnaInOpen);
    f.send(EditorCode::ecSimHighInOpen);
    EXPECT_EQ(f.rec.calls, Calls{});
    EXPECT_FALSE(f.t->Mode.SimAnaInShown);

    // The shown flag decides: a second open only brings the existing dialog to the front instead
    // of creating another, and a second close does nothing. This dialog opens on model 8 too,
    // unlike the two refused above.
    f.send(EditorCode::ecSimExtAnaInOpen);
    f.send(EditorCode::ecSimExtAnaInOpen);
    f.send(EditorCode::ecSimExtAnaInClose);
    f.send(EditorCode::ecSimExtAnaInClose);
    EXPECT_EQ(f.rec.calls, (Calls{"Create(3)", "MakeVisible(3)", "Close(3)"}));
    EXPECT_FALSE(f.t->Mode.SimExtAnaInShown);

    f.rec.clear();
    f.t->setting(Setting::ModelCode) = 0;
    f.send(EditorCode::ecSimInOpen);
    f.send(EditorCode::ecSimAnaInOpen);
    f.send(EditorCode::ecSimHighInOpen);
    EXPECT_TRUE(f.t->Mode.SimInShown && f.t->Mode.SimAnaInShown && f.t->Mode.SimHighInShown);
    f.send(EditorCode::ecSimInClose);
    f.send(EditorCode::ecSimAnaInClose);
    f.send(EditorCode::ecSimHighInClose);
    EXPECT_EQ(f.rec.calls, (Calls{"Create(0)", "Create(1)", "Create(2)", "Close(0)", "Close(1)", "Close(2)"}));
    EXPECT_FALSE(f.t->Mode.SimInShown || f.t->Mode.SimAnaInShown || f.t->Mode.SimHighInShown);
}

TEST(EditorHub, ProgramSetUpRebuildsTheJunctionsAndClearPasswordLoadsDefaults)
{
    HubFixture f;
    // Only the stored link is set, not its glyphs. The rebuild has to draw both ends from it: the
    // upward glyph at row 5 and the downward one in row 4 above.
    f.t->LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(5, 2))] = LinkStored;
    f.send(EditorCode::ecProgramLoaded);
    EXPECT_EQ(f.rec.calls, (Calls{"ApplyModelLayout", "LoadDefaultParams", "Repaint"}));
    EXPECT_EQ(f.t->LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(5, 2))], GlyphLinkUp);
    EXPECT_EQ(f.t->LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(4, 2))], GlyphLinkDown);
    EXPECT_TRUE(f.t->Mode.FullRedraw);

    f.rec.clear();
    // Set beforehand because the defaults must load despite this flag, and the flag must still be
    // set when the command returns.
    f.t->Mode.LoadedFromFile = true;
    f.t->Mode.ProgramPasswordSet = true;
    f.t->ProgramPassword = 1234;
    f.send(EditorCode::ecClearPassword);
    EXPECT_EQ(f.rec.calls, (Calls{"ApplyModelLayout", "LoadDefaultParams"})) << "defaults load as for a new program";
    EXPECT_TRUE(f.t->Mode.LoadedFromFile) << "and the flag comes back";
    EXPECT_FALSE(f.t->Mode.ProgramPasswordSet);
    EXPECT_EQ(f.t->ProgramPassword, 0);
}

TEST(EditorHub, RefreshDropsToolsAndLeavesRelayScreens)
{
    struct Case { const char* what; bool running; int model; int tool; int state; int toolAfter; int stateAfter; };
    // Tools are paired with models that have and lack the function: 7 goes on model 8 but stays on
    // 0, 17 stays on 4 but goes on 0, 18 stays on 48 but goes on 4. Running drops the tool and
    // leaves SET and CLEAR PROG. for the main menu, but not LANGUAGE.
    const Case cases[] = {
        {"running: tool cleared, SET left", true, 0, 3, PanelStates::Set, 0, PanelStates::MainMenu},
        {"running: CLEAR PROG. left", true, 0, 0, PanelStates::ClearProg, 0, PanelStates::MainMenu},
        {"running: LANGUAGE kept", true, 0, 0, PanelStates::Language, 0, PanelStates::Language},
        {"comparator tool on a model without", false, 8, 7, PanelStates::Home, 0, PanelStates::Home},
        {"comparator tool on an analog model", false, 0, 7, PanelStates::Home, 7, PanelStates::Home},
        {"text tool on a no-display model", false, 2, 9, PanelStates::Home, 0, PanelStates::Home},
        {"PWM tool", false, 0, 17, PanelStates::Home, 0, PanelStates::Home},
        {"PWM tool on a PWM model", false, 4, 17, PanelStates::Home, 17, PanelStates::Home},
        {"data-link tool", false, 4, 18, PanelStates::Home, 0, PanelStates::Home},
        {"data-link tool on model 48", false, 48, 18, PanelStates::Home, 18, PanelStates::Home},
        {"SET stays while stopped", false, 0, 0, PanelStates::Set, 0, PanelStates::Set},
    };
    for (const Case& k : cases) {
        HubFixture f;
        f.t->Mode.RunState = k.running;
        f.t->setting(Setting::ModelCode) = k.model;
        f.editor.CurrentTool = k.tool;
        f.panel.PanelMenuState = k.state;
        // A value other than 0, so that the reset of the menu item on the way to the main menu can
        // be seen.
        f.panel.PanelMenuItem = 4;
        f.send(EditorCode::ecRefresh);
        EXPECT_EQ(f.editor.CurrentTool, k.toolAfter) << k.what;
        EXPECT_EQ(f.panel.PanelMenuState, k.stateAfter) << k.what;
        if (k.stateAfter == PanelStates::MainMenu) {
            EXPECT_EQ(f.panel.PanelMenuItem, 0) << k.what;
        }
        // Only a settings screen that stays open needs its contents built again.
        EXPECT_EQ(f.panel.SettingsScreenStale, k.stateAfter == PanelStates::Set) << k.what;
        EXPECT_EQ(f.rec.calls.back(), "Repaint(erase)") << k.what;
        EXPECT_EQ(f.rec.count("SetPanelRunStopWord"), 1) << k.what;
        EXPECT_EQ(f.rec.count("ShowPanelHomeScreen"), k.stateAfter == PanelStates::Home ? 1 : 0) << k.what;
    }
}

TEST(EditorHub, RebuildAfterADeviceReadPutsThePanelBack)
{
    struct Case { int state; int stateAfter; bool runStop; };
    const Case cases[] = {{PanelStates::LcdProgram, PanelStates::LcdProgram, false},
                          {PanelStates::Home, PanelStates::Home, false},
                          {PanelStates::LinkEdit, PanelStates::MainMenu, true}};
    for (const Case& k : cases) {
        HubFixture f;
        // Neighbouring cells get different letters, so a window copied from a shifted offset would
        // not compare equal.
        for (int i = 0; i < 48; ++i) f.t->LadderGrid[static_cast<std::size_t>(24 + i)] = static_cast<std::uint8_t>('a' + i % 26);
        f.panel.HomeScreenTemplate = filled('h');
        f.panel.LcdScreen = filled('x');
        f.panel.LcdWindowLine = 24;
        f.panel.PanelMenuState = k.state;
        f.panel.PanelHomePage = 3;
        f.send(EditorCode::ecRebuildJunctions);
        EXPECT_EQ(f.panel.PanelMenuState, k.stateAfter);
        EXPECT_EQ(f.panel.PanelHomePage, 0);
        EXPECT_EQ(f.rec.count("SetPanelRunStopWord"), k.runStop ? 1 : 0);
        EXPECT_EQ(f.rec.count("ApplyPairedTimers"), 1);
        EXPECT_EQ(f.rec.calls.front(), "LoadDeviceLanguageTexts");
        // Three outcomes for the LCD: the program view copies its window again from offset 24, the
        // home screen comes from its template, and after leaving LinkEdit the old contents 'x' are
        // still there.
        if (k.state == PanelStates::LcdProgram)
            EXPECT_TRUE(std::equal(f.panel.LcdScreen.begin(), f.panel.LcdScreen.end(), f.t->LadderGrid.begin() + 24));
        else if (k.state == PanelStates::Home)
            EXPECT_EQ(f.panel.LcdScreen, filled('h'));
        else
            EXPECT_EQ(f.panel.LcdScreen, filled('x'));
    }
}

TEST(EditorHub, ViewSwitchesSetScrollRangesAndThePanelScreen)
{
    HubFixture f;
    f.t->setting(Setting::CommentRowCount) = 7;
    f.editor.ScrollOffset = 30;                   // display row 3 at the top
    f.editor.CursorRow = 2;
    f.editor.CurrentTool = 4;
    f.send(EditorCode::ecLadderView);
    // The upper end is 206 because the 7 comment rows are added to the last display row, 199. The
    // position is the cursor's display row: 30 / 10 = 3 at the top plus page row 2 gives 5.
    EXPECT_EQ(f.rec.calls, (Calls{"SetScrollRange(0,0)", "SetScrollRange(0,206)", "SetScrollPos(5)"}));
    EXPECT_EQ(f.editor.CurrentTool, 0);

    f.rec.clear();
    f.panel.HomeScreenTemplate = filled('h');
    f.panel.PanelMenuState = PanelStates::CoilText;
    f.panel.PanelEditActive = f.panel.TextFieldSelected = true;
    f.send(EditorCode::ecPanelView);
    EXPECT_EQ(f.rec.calls, (Calls{"SetScrollRange(0,0)", "Repaint"}));
    EXPECT_EQ(f.panel.PanelMenuState, PanelStates::Home);
    EXPECT_FALSE(f.panel.PanelEditActive || f.panel.TextFieldSelected);
    EXPECT_EQ(f.panel.LcdScreen, filled('h'));

    f.rec.clear();
    f.panel.PanelMenuState = PanelStates::LcdProgram;
    // An edit that is open in the program view is ended through PanelEscape, whereas the text
    // screen above only had its flags cleared.
    f.panel.PanelEditActive = true;
    f.panel.LcdWindowLine = 5000;                 // out of range: the last window is shown
    f.send(EditorCode::ecPanelView);
    EXPECT_EQ(f.rec.calls, (Calls{"SetScrollRange(0,0)", "PanelEscape", "Repaint"}));
    EXPECT_TRUE(std::equal(f.panel.LcdScreen.begin(), f.panel.LcdScreen.end(),
                           f.t->LadderGrid.begin() + LastGroupOffsetValue));

    f.rec.clear();
    f.send(EditorCode::ecScrollHome);
    EXPECT_EQ(f.rec.calls, (Calls{"SetScrollRange(0,0)", "SetScrollRange(0,206)", "SetScrollPos(0)", "Repaint(erase)"}));
    EXPECT_EQ(f.editor.ScrollOffset + f.editor.CursorRow + f.editor.CursorColumn, 0);
}

TEST(EditorHub, ChangedTextScreensRedrawTheShownDisplay)
{
    HubFixture f;
    // Index 6 holds display 7, the one named by ActiveTextScreen. The simulation flags set below
    // add the live values to the redraw.
    f.t->TextScreenImage[6] = filled('7');
    f.run.ActiveTextScreen = 7;
    f.panel.PanelMenuState = PanelStates::CoilText;
    f.panel.TextFieldSelected = true;
    f.t->Mode.SimulationMode = f.t->Mode.RunState = true;
    f.send(EditorCode::ecTextScreensChanged);
    EXPECT_EQ(f.rec.calls, (Calls{"RenderTextScreen(7)", "FillTextScreenLiveValues(7)"}));
    EXPECT_EQ(f.panel.LcdScreen, filled('7'));
    EXPECT_FALSE(f.panel.TextFieldSelected);

    f.rec.clear();
    // A parameter screen is not redrawn but left for the main menu.
    f.panel.PanelMenuState = PanelStates::ParamText;
    f.send(EditorCode::ecTextScreensChanged);
    EXPECT_EQ(f.rec.calls, Calls{"SetPanelRunStopWord"});
    EXPECT_EQ(f.panel.PanelMenuState, PanelStates::MainMenu);

    f.rec.clear();
    f.panel.PanelMenuState = PanelStates::StartupText;
    f.run.StartupTextScreen = 0;                  // nothing valid to render
    f.send(EditorCode::ecTextScreensChanged);
    EXPECT_EQ(f.rec.calls, Calls{});
}

TEST(EditorHub, FindAndReplaceCodes)
{
    HubFixture f;
    // Neither dialog is open yet, so this first close must log nothing; the second one, with both
    // flags set, closes both.
    f.send(EditorCode::ecCloseFind);
    f.t->Mode.FindOpen = f.t->Mode.ReplaceOpen = true;
    f.send(EditorCode::ecCloseFind);
    f.send(EditorCode::ecOpenFind);
    f.send(EditorCode::ecFindNext);
    f.send(EditorCode::ecOpenReplace);
    f.send(EditorCode::ecReplace);
    // Monitoring blocks replacing: the two sends that follow add nothing, so the log holds one
    // OpenReplaceDialog and one ReplaceOperand.
    f.t->Mode.MonitorMode = true;
    f.send(EditorCode::ecOpenReplace);
    f.send(EditorCode::ecReplace);
    EXPECT_EQ(f.rec.calls, (Calls{"CloseFind", "CloseReplace", "OpenFindDialog", "FindNext", "OpenReplaceDialog",
                                  "ReplaceOperand"}));
}

TEST(EditorHub, PanelCodes)
{
    HubFixture f;
    f.panel.InitialScreenText = filled('i');
    f.panel.LcdScreen = filled('x');
    f.panel.PanelMenuState = PanelStates::Initial;
    f.send(EditorCode::ecPanelUpdate);
    EXPECT_EQ(f.rec.calls, (Calls{"ShowInitialScreen", "Repaint(erase)"}));
    // Only cells 4 to 11 of the 48 are taken from the initial text; the 'x' around them must
    // survive.
    for (int c = 0; c < 48; ++c) EXPECT_EQ(f.panel.LcdScreen[static_cast<std::size_t>(c)], c >= 4 && c < 12 ? 'i' : 'x') << c;

    f.rec.clear();
    f.panel.PanelMenuState = PanelStates::Language;
    f.send(EditorCode::ecPanelLanguage);
    EXPECT_EQ(f.rec.calls, (Calls{"LoadDeviceLanguageTexts", "SetPanelRunStopWord"}));
    EXPECT_EQ(f.panel.PanelMenuState, PanelStates::MainMenu);

    f.rec.clear();
    f.send(EditorCode::ecResetPanel);
    f.send(EditorCode::ecPresetCounters);
    f.send(EditorCode::ecRepaintQuick);
    // Checked between the sends because ecRepaintQuick must leave FullRedraw off while
    // ecRepaintAll sets it; the call log alone would not show the flag.
    EXPECT_FALSE(f.t->Mode.FullRedraw);
    f.send(EditorCode::ecRepaintAll);
    EXPECT_TRUE(f.t->Mode.FullRedraw);
    f.send(EditorCode::ecRepaint);
    f.send(EditorCode::ecCloseEditor);
    EXPECT_EQ(f.rec.calls, (Calls{"PanelEscape", "Repaint", "PresetCounters", "Repaint", "Repaint(erase)", "Repaint",
                                  "CloseEditorWindow"}));
}
