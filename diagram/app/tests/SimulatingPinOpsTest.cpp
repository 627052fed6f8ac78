#include "diagram/app/SimulatingPinOps.h"
#include "diagram/model/ItemType.h"
#include "diagram/sim/tests/SimFixture.h"

#include <gtest/gtest.h>

using namespace dorvik;

// A counter whose preset a dialog lowers below its count while the diagram is
// simulated keeps no count above its preset; outside a simulation nothing is touched.
TEST(SimulatingPinOps, ABlockDialogClampsACountOnlyWhileSimulating)
{
    test::SimFixture f;
    auto& counter = f.Add<CCounter>(static_cast<int>(ItemType::Counter), "C01", 0);
    counter.m_nPreset = 5;
    f.RunOf(counter).m_nCount = 9;

    SimulatingPinOps idle(f.diagram, &f.sim);
    idle.ClampCounterCount("C01");
    EXPECT_EQ(f.RunOf(counter).m_nCount, 9);

    f.Start();
    f.RunOf(counter).m_nCount = 9;
    SimulatingPinOps running(f.diagram, &f.sim);
    running.ClampCounterCount("C01");
    EXPECT_EQ(f.RunOf(counter).m_nCount, 5);

    SimulatingPinOps windowWithoutSimulation(f.diagram, nullptr);
    f.RunOf(counter).m_nCount = 9;
    windowWithoutSimulation.ClampCounterCount("C01");
    EXPECT_EQ(f.RunOf(counter).m_nCount, 9);
}
