/*
 * Runs the simulation by hand through the fixture, which records the timers in a map, so that
 * scans and block ticks happen only when a test calls for them. The tests follow a run from the
 * start, which sets up the timers and the scan order, through scans that evaluate blocks and copy
 * data links, to the stop, which resets most of the run-time state. Expected numbers depend on how
 * often and in which order ticks and scans ran.
 */
#include "diagram/sim/tests/SimFixture.h"

namespace dorvik::test {
namespace {

TEST(SimulationRun, StartRunsTheScanTimersAndStopClearsTheRunTimeState)
{
    SimFixture f;
    f.Add(2, "I01");
    auto& t = f.Add<CTimer>(20, "B01", 0);
    t.m_fPreset1 = 5.0f;
    f.Add(5, "Q01");
    f.Link("I01", "B01", 1);
    f.Link("B01", "Q01", 1);
    f.Start();
    EXPECT_TRUE(f.sim.IsSimulating());
    EXPECT_EQ(f.sim.m_bDeviceRun, 1);
    EXPECT_EQ(f.timers.running, (std::map<int, int>{{TimerScan, 400}, {TimerBlocks, 400}}));
    EXPECT_EQ(f.sim.Run().m_bSimulating, 1);
    EXPECT_EQ(f.sim.Run().m_bMonitoring, 0);
    f.SetInput("I01", 1);
    f.diagram.m_fAnalog[2] = 3.0f;
    f.sim.m_linkBits.Set(5, 1);
    // One block tick adds 4, and the timer counts only once a scan has seen its input. Three steps
    // therefore give two counted ticks, 2 * 4 = 8.
    f.Step(3);
    EXPECT_EQ(f.RunOf(t).m_nTicks1, 8); // the first tick came before the first scan started it
    EXPECT_EQ(f.WireValue(0), 1);
    // The call that starts a simulation also ends a running one.
    f.sim.OnSimulation();
    EXPECT_FALSE(f.sim.IsSimulating());
    EXPECT_TRUE(f.timers.running.empty());
    EXPECT_EQ(f.RunOf(t).m_nTicks1, 0);
    EXPECT_EQ(f.RunOf(t).m_bCounting1, 0);
    EXPECT_EQ(f.Value("I01"), 0);
    EXPECT_EQ(f.RunOf("I01").m_nPrevValue, 1); // kept
    EXPECT_EQ(f.WireValue(0), 0);
    EXPECT_EQ(f.diagram.m_fAnalog[2], 0.0f);
    EXPECT_EQ(f.sim.m_linkBits.Get(5), 0);
    EXPECT_EQ(f.sim.Run().m_bSimulating, 0);
}

TEST(SimulationRun, DispatcherRunsItsTimersAndIgnoresOthers)
{
    SimFixture f;
    auto& t = f.Add<CTimer>(20, "B01", 0);
    // Set by hand because no scan has run that could start the timer; the flag has to survive
    // Start for the 4 ticks below.
    f.RunOf(t).m_bCounting1 = 1;
    f.Start();
    EXPECT_TRUE(f.sim.OnTimer(TimerBlocks));
    EXPECT_EQ(f.RunOf(t).m_nTicks1, 4);
    // False tells the caller that the timer id is not one of the simulation's.
    EXPECT_FALSE(f.sim.OnTimer(3));
    EXPECT_FALSE(f.sim.OnTimer(999));
    EXPECT_TRUE(f.sim.OnTimer(TimerScan));
}

TEST(SimulationRun, EmptyDiagramScansWithoutSettingOutputs)
{
    SimFixture f;
    f.Start();
    EXPECT_TRUE(f.sim.m_simOrder.empty());
    // A scan with nothing to evaluate still counts as handled, and the arrays must stay equal to
    // fresh ones.
    EXPECT_TRUE(f.sim.OnScanTimer());
    SimIoArrays none;
    EXPECT_EQ(f.sim.m_io.Q, none.Q);
    EXPECT_EQ(f.sim.m_io.M, none.M);
}

TEST(SimulationRun, ScanOrderPutsMarkersNOutputsYFirstByNumberThenTheLooseEnds)
{
    SimFixture f;
    // The blocks are added out of order on purpose, so that the expected list cannot come from the
    // diagram's own order.
    f.Add(5, "Q02");
    f.Add(8, "M0A");
    f.Add(14, "High01"); // drives nothing: a loose end
    f.Add(7, "Y01");
    f.Add(10, "P01");
    f.Add(8, "M03");
    f.Add(9, "N01");
    f.Add(5, "Q01");
    f.Add(24, "B01");
    f.Link("B01", "Q01", 1);
    f.Start();
    const auto at = [&f](const char* label) { return f.diagram.m_blockList.FindLabel(label); };
    // B01 has no entry of its own because it drives Q01. M0A follows M03, and High01 and P01,
    // which drive nothing, come last.
    EXPECT_EQ(f.sim.m_simOrder, (std::vector<int>{at("M03"), at("M0A"), at("N01"), at("Q01"), at("Q02"), at("Y01"),
                                                  at("High01"), at("P01")}));
}

TEST(SimulationRun, HeldAndUserSetBlocksKeepTheirStateForOneScan)
{
    SimFixture f;
    f.Add(2, "I01");
    f.Add(5, "Q01");
    f.Start();
    f.SetInput("I01", 1);
    // The first scan uses up the user-set mark and leaves the previous value alone; only the
    // second one brings it up to 1.
    f.Scan();
    EXPECT_EQ(f.RunOf("I01").m_nPrevValue, 0); // set by the panel, not overwritten
    EXPECT_EQ(f.RunOf("I01").m_bUserSet, 0);
    f.Scan();
    EXPECT_EQ(f.RunOf("I01").m_nPrevValue, 1);
    // An output held by a data link keeps the held value through the evaluation.
    f.sim.m_linkBits.Set(1, 1);
    // Q01 has no wire and is put to 0 here, so the 1 read below can only come from link bit 1.
    f.RunOf("Q01").m_nValue = 0;
    f.sim.CopyLinkBitsToBlocks(1, 2, 1, 1);
    EXPECT_EQ(f.RunOf("Q01").m_bHeld, 1);
    EXPECT_EQ(f.sim.EvaluateBlock("Q01"), 1.0f);
}

TEST(SimulationRun, DataLinksCopyStatesAndReceiveOnlyWhenNotMonitoring)
{
    SimFixture f;
    f.Add(14, "High01");
    auto& send = f.Add<CLink>(13, "L01");
    auto& receive = f.Add<CLink>(13, "L02");
    f.Add(8, "M02");
    send.m_nMode = 0;
    send.m_nItemKind = 0; // I01..I08 to bits 1..8
    // Mode 1 receives, mode 0 sends. Two bits from 9 on go to M01 and M02, so bit 10 set below
    // arrives at M02.
    receive.m_nMode = 1;
    receive.m_nItemKind = 4; // bits 9.. to M01..
    receive.m_nFirstWord = 9;
    receive.m_nLength = 2;
    // A range running off the table copies only what lies inside it.
    auto& wide = f.Add<CLink>(13, "L03");
    // Eight items from I10 on would go to bits 60 to 67. I12 is the third of them and lands on bit
    // 62.
    wide.m_nMode = 0;
    wide.m_nFirstWord = 60;
    wide.m_nFirstItem = 10;
    wide.m_nLength = 8;
    f.Link("High01", "L01", 1);
    f.Link("High01", "L02", 1);
    f.Link("High01", "L03", 1);
    f.Start();
    f.sim.m_io.I[3] = 1;
    f.sim.m_io.I[12] = 1;
    f.sim.m_linkBits.Set(10, 1);
    f.Scan(2);
    EXPECT_EQ(f.sim.m_linkBits.Get(3), 1);
    EXPECT_EQ(f.sim.m_linkBits.Get(62), 1);
    EXPECT_EQ(f.sim.m_io.M[2], 1);
    EXPECT_EQ(f.Value("M02"), 1);
    // The bit goes back to 0 under monitoring, so a receive that still ran would clear M[2].
    f.sim.m_linkBits.Set(10, 0);
    f.modes.monitoring = true;
    f.Scan();
    EXPECT_EQ(f.sim.m_io.M[2], 1);
}

} // namespace
} // namespace dorvik::test
