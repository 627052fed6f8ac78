/*
 * Checks which commands are enabled and which menu items carry a check mark in each state of the
 * program. Both functions under test derive their answer from ProgramTables, with MenuCheckInputs
 * added for the check marks, so a test sets modes and a model code and compares the result. Two
 * tests compare the whole set of enabled ids, which catches a command wrongly enabled as well as
 * one missing. The others look at single commands whose state depends on the model, the view,
 * simulation or monitoring.
 */
#include "ladder/app/CommandEnablers.h"
#include "ladder/app/CommandIds.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace selvan;

namespace {

// Every id that the menu, the toolbar and the palette can send, and a few that none does.
std::vector<int> allIds()
{
    // enabledIds can report only ids listed here, so a new command must be added or the whole-set
    // tests will not notice it.
    std::vector<int> ids = {101, 102, 103, 104, 105, 106, 107, 108, 201, 202, 203, 204, 205, 206,
                            301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315,
                            401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 901, 902, 0, 100, 520, 999};
    for (int id = 890; id <= 897; ++id) ids.push_back(id);
    for (int id = 502; id <= 519; ++id) ids.push_back(id);
    return ids;
}

std::set<int> enabledIds(const ProgramTables& t)
{
    std::set<int> on;
    for (int id : allIds())
        if (IsCommandEnabled(id, t)) on.insert(id);
    return on;
}

std::set<int> range(int first, int last)
{
    std::set<int> s;
    for (int id = first; id <= last; ++id) s.insert(id);
    return s;
}

std::set<int> operator+(std::set<int> a, const std::set<int>& b)
{
    // The left set is a copy, so the union leaves both operands unchanged and expected sets can be
    // written as a list plus ranges.
    a.insert(b.begin(), b.end());
    return a;
}

class CommandEnablers : public ::testing::Test {
protected:
    void SetUp() override { InitStartValues(t); }
    void openProgram(int model)
    {
        // Sets just these two fields. Calling it again changes the model and leaves the other
        // modes as they are, which the model table test relies on.
        t.Mode.ProgramOpen = true;
        t.setting(Setting::ModelCode) = model;
    }
    ProgramTables t;
};

} // namespace

TEST_F(CommandEnablers, NoProgramOffersOnlyNewOpenExitLinkRecentHelpAndAbout)
{
    EXPECT_EQ(enabledIds(t), (std::set<int>{101, 102, 108, 308, 901, 902} + range(890, 897)));
}

TEST_F(CommandEnablers, EditingAnUnmodifiedProgram)
{
    openProgram(0);   // analog model with display, no PWM, no data link
    const std::set<int> expected =
        std::set<int>{101, 102, 104, 105, 106, 107, 108, 201, 202, 203, 204, 205, 206, 302, 303, 304, 307,
                      308, 309, 310, 314, 315, 401, 402, 403, 404, 405, 406, 901, 902} +
        range(890, 897) + range(502, 517);
    EXPECT_EQ(enabledIds(t), expected);

    t.Mode.Modified = true;
    EXPECT_TRUE(IsCommandEnabled(cmd::FileSave, t));
}

TEST_F(CommandEnablers, ModelGatedToolsAndCommands)
{
    struct Row { int model; bool g, h, p, l, textScreens, clock; };
    // Compared with model 0, model 20 adds P, 48 adds L and 52 adds both, while model 2 loses H
    // together with the text screens.
    const Row rows[] = {
        {0, true, true, false, false, true, true},
        {8, false, true, false, false, true, true},     // small model: no comparators
        {2, true, false, false, false, false, true},    // no display: no text screens
        {20, true, true, true, false, true, true},      // PWM
        {52, true, true, true, true, true, true},       // PWM and data link
        {48, true, true, false, true, true, true},      // data link
        {12, false, true, false, false, true, false},   // unknown code: no clock
    };
    for (const Row& r : rows) {
        // Adds the model code to a failure message, since every row runs the same expectations.
        SCOPED_TRACE(r.model);
        openProgram(r.model);
        EXPECT_EQ(IsCommandEnabled(cmd::ToolG, t), r.g);
        EXPECT_EQ(IsCommandEnabled(cmd::ToolH, t), r.h);
        EXPECT_EQ(IsCommandEnabled(cmd::ToolP, t), r.p);
        EXPECT_EQ(IsCommandEnabled(cmd::ToolL, t), r.l);
        EXPECT_EQ(IsCommandEnabled(cmd::TextScreens, t), r.textScreens);
        EXPECT_EQ(IsCommandEnabled(cmd::DeviceClock, t), r.clock);
    }
}

TEST_F(CommandEnablers, SimulatingInTheLadderView)
{
    // Model 16 offers all four simulation input commands, 407 to 410, so the losses further down
    // come from the view or from the model change.
    openProgram(16);
    t.Mode.SimulationMode = true;
    t.Mode.RunState = true;
    const std::set<int> on = enabledIds(t);
    for (int id = 502; id <= 519; ++id) EXPECT_FALSE(on.count(id)) << id;   // no editing while running
    EXPECT_FALSE(on.count(cmd::ViewPalette));
    EXPECT_TRUE(on.count(cmd::TextScreens));
    for (int id : {407, 408, 409, 410}) EXPECT_TRUE(on.count(id)) << id;
    EXPECT_TRUE(on.count(cmd::Find));
    EXPECT_FALSE(on.count(cmd::Monitor));   // not linked

    t.Mode.LadderView = false;              // panel view: 407 needs monitoring, 408 the ladder view
    EXPECT_FALSE(IsCommandEnabled(cmd::ViewSimIn, t));
    EXPECT_FALSE(IsCommandEnabled(cmd::ViewSimAnaIn, t));
    EXPECT_TRUE(IsCommandEnabled(cmd::ViewSimHighIn, t));
    EXPECT_FALSE(IsCommandEnabled(cmd::Find, t));

    // The modes stay as they were, so the model alone takes ViewSimHighIn away; ViewSimExtAnaIn
    // does not depend on these inputs.
    t.setting(Setting::ModelCode) = 24;     // no analog inputs
    EXPECT_FALSE(IsCommandEnabled(cmd::ViewSimHighIn, t));
    EXPECT_TRUE(IsCommandEnabled(cmd::ViewSimExtAnaIn, t));
}

TEST_F(CommandEnablers, MonitoringALinkedRelay)
{
    openProgram(0);
    // RunState is set as in the simulation test, so the differences come from the link and
    // monitoring: 408 to 410 go off, and the text screens with them.
    t.Mode.Linked = true;
    t.Mode.MonitorMode = true;
    t.Mode.RunState = true;
    const std::set<int> on = enabledIds(t);
    for (int id : {301, 305, 306}) EXPECT_TRUE(on.count(id)) << id;
    EXPECT_FALSE(on.count(cmd::TextScreens));
    EXPECT_FALSE(on.count(cmd::ViewPalette));
    for (int id : {408, 409, 410}) EXPECT_FALSE(on.count(id)) << id;   // simulation only
    EXPECT_TRUE(on.count(cmd::ViewSimIn));
    for (int id = 502; id <= 519; ++id) EXPECT_FALSE(on.count(id)) << id;

    t.Mode.LadderView = false;
    // In the panel view this command was off while simulating; monitoring keeps it on.
    EXPECT_TRUE(IsCommandEnabled(cmd::ViewSimIn, t));
}

TEST_F(CommandEnablers, MenuChecksFollowTheModes)
{
    openProgram(0);
    MenuCheckInputs in{true, false};
    // Captures by reference, so each call sees the modes and inputs as they are at that moment.
    auto checked = [&] {
        std::set<int> s;
        for (int id : MenuCheckItems)
            if (IsMenuItemChecked(id, t, in)) s.insert(id);
        return s;
    };
    EXPECT_EQ(checked(), (std::set<int>{203, 304, 312, 401, 402, 403, 406}));

    t.Mode.ViewOption402 = false;
    t.Mode.SimulationMode = t.Mode.RunState = true;
    t.Mode.SimInShown = true;
    t.DeviceInitialMode = 1;
    // Against the first set, 402 is gone with its option, the run state moves the mark from 304 to
    // 303, the initial mode moves it from 312 to 313, and 302 and 407 join for the simulation and
    // its input window.
    EXPECT_EQ(checked(), (std::set<int>{203, 302, 303, 313, 401, 403, 406, 407}));

    // Linked: Run and Stop follow the relay's own run state; the panel view drops 406.
    t.Mode.SimulationMode = t.Mode.RunState = t.Mode.SimInShown = false;
    t.Mode.Linked = t.Mode.MonitorMode = true;
    t.Mode.LadderView = false;
    in.deviceRunning = true;
    // RunState is false here, so the mark on 303 comes from deviceRunning; clearing that input
    // moves it to 304.
    EXPECT_EQ(checked(), (std::set<int>{202, 301, 303, 313, 401, 403}));
    in.deviceRunning = false;
    EXPECT_TRUE(checked().count(304));
}
