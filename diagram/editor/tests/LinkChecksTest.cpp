/*
 * Tests functions that work over a whole diagram: whether it counts as fully linked, how wires and
 * fan-outs are brought back in step with the inputs' driver fields, and which station slot and
 * word link blocks get. Each test builds its diagrams with the fixture and reads the result from a
 * return value or from the pins, wires or blocks. The repair test writes pin fields directly to
 * put pins and wires out of step.
 */
#include "EditorFixture.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/LinkChecks.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

TEST(LinkChecks, CheckAllLinked)
{
    struct Case {
        const char* what;
        std::function<void(Diagram&)> build;
        bool linked;
    };
    const Case cases[] = {
        {"empty diagram", [](Diagram&) {}, true},
        {"a lone input", [](Diagram& d) { Place(d, 2, "I01", 0, 0); }, false},
        {"input to output", [](Diagram& d) { Place(d, 2, "I01", 0, 0); Place(d, 5, "Q01", 200, 0); Wire(d, "I01", "0", "Q01", "1"); }, true},
        {"marker feeding a gate, input open",
         [](Diagram& d) { Place(d, 8, "M01", 0, 0); Place(d, 31, "B01", 200, 0); Place(d, 5, "Q01", 400, 0);
                          // The marker's own input stays open, yet the diagram passes; the next
                          // row shows that a marker feeding nothing does not.
                          Wire(d, "M01", "0", "B01", "1"); Wire(d, "B01", "0", "Q01", "1"); }, true},
        {"a lone marker", [](Diagram& d) { Place(d, 8, "M01", 0, 0); }, false},
        {"high-speed counter with input 1 open",
         [](Diagram& d) { Place(d, 21, "B01", 0, 0, 6); Place(d, 5, "Q01", 200, 0); Wire(d, "B01", "0", "Q01", "1"); }, false},
        {"counter mode 0 with input 1 open",
         [](Diagram& d) { Place(d, 21, "B01", 0, 0, 0); Place(d, 5, "Q01", 200, 0); Wire(d, "B01", "0", "Q01", "1"); }, true},
        {"comparator mode 0 with pin 3 open",
         [](Diagram& d) { Place(d, 23, "B01", 200, 0, 0); Place(d, 3, "Ai01", 0, 0); Place(d, 5, "Q01", 400, 0);
                          Wire(d, "Ai01", "0", "B01", "2"); Wire(d, "B01", "0", "Q01", "1"); }, false},
        {"comparator mode 3 with pin 2 linked",
         [](Diagram& d) { Place(d, 23, "B01", 200, 0, 3); Place(d, 3, "Ai01", 0, 0); Place(d, 5, "Q01", 400, 0);
                          // Same blocks and wires as the row before, so only the mode decides:
                          // mode 0 fails with pin 3 open, mode 3 passes.
                          Wire(d, "Ai01", "0", "B01", "2"); Wire(d, "B01", "0", "Q01", "1"); }, true},
        {"gate whose output feeds nothing",
         [](Diagram& d) { Place(d, 8, "M01", 0, 0); Place(d, 31, "B01", 200, 0); Wire(d, "M01", "0", "B01", "1"); }, false},
        {"timer using only its value output",
         [](Diagram& d) { Place(d, 20, "B01", 0, 0, 0); Place(d, 23, "B02", 200, 0, 3); Place(d, 5, "Q01", 400, 0);
                          Place(d, 3, "Ai01", 0, 200); Wire(d, "B01", "1", "B02", "3"); Wire(d, "Ai01", "0", "B02", "2");
                          // B02 and Q01 are wired as in the passing comparator row, with pin 3
                          // linked besides, so the false comes from the timer, whose output 0
                          // feeds nothing.
                          Wire(d, "B02", "0", "Q01", "1"); }, false},
        {"a split pair on the way",
         [](Diagram& d) { Place(d, 2, "I01", 0, 0); Place(d, 5, "Q01", 400, 0); Wire(d, "I01", "0", "Q01", "1"); SplitWire(d, 0); }, true},
    };
    for (const Case& c : cases) {
        Diagram d = MakeDiagram();
        c.build(d);
        EXPECT_EQ(CheckAllLinked(d), c.linked) << c.what;
    }
}

TEST(LinkChecks, SyncWiresRepairsBothWaysAndIsIdempotent)
{
    Diagram d = MakeDiagram();
    Place(d, 8, "M01", 0, 0);
    Place(d, 8, "M02", 0, 100);
    Place(d, 5, "Q01", 300, 0);
    Place(d, 5, "Q02", 300, 100);
    Wire(d, "M01", "0", "Q01", "1");
    // A link with no wire: Q02 names M02 as driver.
    CPin& q2 = In(d, "Q02");
    // The fields are set by hand, with neither a wire nor a fan-out change, so this link exists on
    // the input's side only.
    q2.m_bConnected = 1;
    q2.DriverLabel = "M02";
    q2.m_nDriverPin = Out(d, "M02").m_nId;
    // Q01 now names M02; its wire from M01 is stale.
    CPin& q1 = In(d, "Q01");
    q1.DriverLabel = "M02";
    q1.m_nDriverPin = Out(d, "M02").m_nId;
    SyncWiresWithLinks(d);
    // The driver fields win over the wires: M01 loses its one link and drops from 1 to 0, while
    // M02 now drives Q01 and Q02 and reaches 2, which makes two wires.
    EXPECT_EQ(Out(d, "M01").FanOut, 0);
    EXPECT_EQ(Out(d, "M02").FanOut, 2);
    EXPECT_EQ(d.m_wireList.Count(), 2u);
    EXPECT_EQ(CheckLinkInvariants(d), "");
    // Copies of the repaired state: a second run on a consistent diagram must keep wire order,
    // wire ends and fan-outs.
    const CWireList wires = d.m_wireList;
    const CPinList pins = d.m_linkList;
    SyncWiresWithLinks(d);
    ASSERT_EQ(d.m_wireList.Count(), wires.Count());
    for (std::size_t i = 0; i < wires.Count(); ++i) {
        EXPECT_EQ(d.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_nStartPin, wires.At(static_cast<std::ptrdiff_t>(i))->m_nStartPin);
        EXPECT_EQ(d.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_nEndPin, wires.At(static_cast<std::ptrdiff_t>(i))->m_nEndPin);
    }
    for (std::size_t i = 0; i < pins.Count(); ++i)
        EXPECT_EQ(d.m_linkList.At(static_cast<std::ptrdiff_t>(i))->FanOut, pins.At(static_cast<std::ptrdiff_t>(i))->FanOut);
}

TEST(LinkChecks, LinkBlockAddressesFollowTheStation)
{
    Diagram d = MakeDiagram();
    auto& own = static_cast<CLink&>(Place(d, 13, "L01", 0, 0));
    auto& chosen = static_cast<CLink&>(Place(d, 13, "L02", 0, 100));
    // Place stores no mode for type 13, so it is set here, before the addresses are worked out. In
    // mode 1 L02 keeps its 2 and 17, while L01, left as made, is given 5 and 41.
    chosen.m_nMode = 1;
    chosen.m_nStationSlot = 2;
    chosen.m_nFirstWord = 17;
    SetLinkBlockAddresses(d, 13);
    EXPECT_EQ(own.m_nStationSlot, 5);
    EXPECT_EQ(own.m_nFirstWord, 41);
    EXPECT_EQ(chosen.m_nStationSlot, 2);
    EXPECT_EQ(chosen.m_nFirstWord, 17);
}
