/*
 * Tests linking pins, moving a wire's end, unlinking, changing a block's mode and the queries that
 * read links back. A link is stored in several places: the wire's labels and pin ids, the input's
 * connected flag and driver fields, and the output's fan-out. The tests make an edit, check some
 * of these places directly and often let CheckLinkInvariants compare the rest. Pins are looked up
 * again after an edit, since a mode change can remove or renumber them.
 */
#include "EditorFixture.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/model/BlockClasses.h"

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

TEST(Linking, ConnectInEitherOrderGivesTheSameWireAndLink)
{
    for (bool inputFirst : {false, true}) {
        Diagram d = MakeDiagram();
        Place(d, 8, "M01", 0, 0);
        Place(d, 5, "Q01", 300, 0);
        // Copies taken before linking; their ids are compared with the wire's ends afterwards.
        const CPin out = Out(d, "M01");
        const CPin in = In(d, "Q01");
        ASSERT_TRUE(inputFirst ? ConnectPins(d, in, out, false) : ConnectPins(d, out, in, false));
        ASSERT_EQ(d.m_wireList.Count(), 1u);
        const CWire& w = *d.m_wireList.At(0);
        EXPECT_EQ(w.m_strFrom, "M01");
        EXPECT_EQ(w.m_strTo, "Q01");
        EXPECT_EQ(w.m_nStartPin, out.m_nId);
        EXPECT_EQ(w.m_nEndPin, in.m_nId);
        EXPECT_EQ(Out(d, "M01").FanOut, 1);
        EXPECT_EQ(In(d, "Q01").DriverLabel, "M01");
        EXPECT_EQ(CheckLinkInvariants(d), "");
    }
}

TEST(Linking, MovingEitherEndOfAWire)
{
    Diagram d = MakeDiagram();
    Place(d, 8, "M01", 0, 0);
    Place(d, 8, "M02", 0, 100);
    Place(d, 5, "Q01", 300, 0);
    Place(d, 5, "Q02", 300, 100);
    Wire(d, "M01", "0", "Q01", "1");
    const int m02 = FindBlockPin(d.m_linkList, "M02", "0", PinOutput);
    // After the diagram come the wire's index, the end to move (0 for the start, 1 for the target)
    // and the index of the new pin. The wire is still number 0 for the second move.
    ASSERT_TRUE(ReconnectWireEnd(d, 0, 0, m02, false));
    EXPECT_EQ(Out(d, "M01").FanOut, 0);
    EXPECT_EQ(Out(d, "M02").FanOut, 1);
    EXPECT_EQ(In(d, "Q01").DriverLabel, "M02");
    EXPECT_EQ(In(d, "Q01").m_nDriverPin, Out(d, "M02").m_nId);
    const int q02 = FindBlockPin(d.m_linkList, "Q02", "1", PinInput);
    ASSERT_TRUE(ReconnectWireEnd(d, 0, 1, q02, false));
    EXPECT_EQ(In(d, "Q01").m_bConnected, 0);
    EXPECT_EQ(In(d, "Q01").DriverLabel, "");
    EXPECT_EQ(In(d, "Q02").m_bConnected, 1);
    EXPECT_EQ(In(d, "Q02").DriverLabel, "M02");
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

TEST(Linking, ValueSourceCodesAndOutputUse)
{
    Diagram d = MakeDiagram();
    Place(d, 21, "B01", 300, 0, 3);
    Place(d, 3, "Ai02", 0, 0);
    auto& timer = static_cast<CTimer&>(Place(d, 20, "B03", 0, 200, 6));
    // Output 2 of a timer in mode 6 is reported under this second number, so B05 should read T7.
    timer.m_nTimerNo2 = 7;
    auto& counter = static_cast<CCounter&>(Place(d, 21, "B04", 0, 400, 0));
    // 12 is C in hexadecimal, and the first C of the expected CC stands for the counter.
    counter.m_nCounterNo = 12;
    Place(d, 23, "B05", 300, 200, 0);
    Place(d, 23, "B06", 300, 400, 0);
    // An input with no wire gives a single space, not an empty string.
    EXPECT_EQ(GetValueSourceCode(d, *FindBlock(d.m_blockList, "B01"), 4), " ");
    Wire(d, "Ai02", "0", "B01", "4");
    Wire(d, "B03", "2", "B05", "4");
    Wire(d, "B04", "1", "B06", "4");
    EXPECT_EQ(GetValueSourceCode(d, *FindBlock(d.m_blockList, "B01"), 4), "A2");
    EXPECT_EQ(GetValueSourceCode(d, *FindBlock(d.m_blockList, "B05"), 4), "T7");
    EXPECT_EQ(GetValueSourceCode(d, *FindBlock(d.m_blockList, "B06"), 4), "CC") << "one hexadecimal digit";
    EXPECT_TRUE(IsInputLinked(d, "B01", 4));
    EXPECT_FALSE(IsInputLinked(d, "B01", 3));

    // A timer whose value output feeds another block and its own preset.
    Diagram e = MakeDiagram();
    Place(e, 20, "B01", 0, 0, 0);
    Place(e, 23, "B02", 300, 0, 3);
    Wire(e, "B01", "1", "B02", "3");
    EXPECT_TRUE(IsOutputUsed(e, "B01", 1));
    Wire(e, "B01", "1", "B01", "2");
    // The wire to B02 is still there, but once the output also feeds its own block's preset the
    // expected answer is false. Output 0 has no wire at all.
    EXPECT_FALSE(IsOutputUsed(e, "B01", 1));
    EXPECT_FALSE(IsOutputUsed(e, "B01", 0));
}

TEST(Linking, ModeChangesKeepTakeAndMovePins)
{
    // Comparator mode 0 -> 3: the preset moves from "4" to "3", the Ay link goes.
    Diagram d = MakeDiagram();
    auto& g = Place(d, 23, "B01", 300, 0, 0);
    Place(d, 3, "Ai01", 0, 0);
    Place(d, 3, "Ai02", 0, 100);
    Wire(d, "Ai01", "0", "B01", "3");
    Wire(d, "Ai02", "0", "B01", "4");
    ASSERT_TRUE(ChangeBlockMode(d, g, 3));
    EXPECT_EQ(g.m_nPins, 4);
    EXPECT_EQ(In(d, "B01", "3").DriverLabel, "Ai02");
    // The block stands at y 0, so 45 is the offset that mode 3 gives input 3.
    EXPECT_EQ(In(d, "B01", "3").m_y, 45);
    EXPECT_EQ(FindBlockPin(d.m_linkList, "B01", "4", PinInput), -1);
    EXPECT_EQ(Out(d, "Ai01").FanOut, 0);
    EXPECT_EQ(CheckLinkInvariants(d), "");

    // Timer mode 2 -> 0: the reset input goes with its link, the preset stays as "2".
    Diagram t = MakeDiagram();
    auto& timer = Place(t, 20, "B01", 300, 0, 2);
    Place(t, 8, "M01", 0, 0);
    Place(t, 3, "Ai01", 0, 100);
    Wire(t, "M01", "0", "B01", "2");
    Wire(t, "Ai01", "0", "B01", "3");
    ASSERT_TRUE(ChangeBlockMode(t, timer, 0));
    // Input 2 was the reset, driven by M01, before the change; a pin number names a pin only
    // together with the block's mode.
    EXPECT_EQ(In(t, "B01", "2").DriverLabel, "Ai01");
    EXPECT_EQ(In(t, "B01", "2").m_y, 40);
    EXPECT_EQ(Out(t, "M01").FanOut, 0);
    EXPECT_EQ(t.m_linkList.Count(), 7u); // the timer's four, the marker's two, the analog input's one

    // Timer mode 6 -> 0: every wire of the removed output "2" goes with it.
    Diagram six = MakeDiagram();
    auto& two = Place(six, 20, "B01", 0, 0, 6);
    Place(six, 23, "B02", 300, 0, 3);
    Place(six, 23, "B03", 300, 200, 3);
    Wire(six, "B01", "2", "B02", "3");
    Wire(six, "B01", "2", "B03", "3");
    ASSERT_TRUE(ChangeBlockMode(six, two, 0));
    EXPECT_EQ(six.m_wireList.Count(), 0u);
    EXPECT_EQ(In(six, "B03", "3").m_bConnected, 0);
    EXPECT_EQ(CheckLinkInvariants(six), "");

    // Counter 0 -> 6 loses input "1"'s link; 6 -> 7 keeps it.
    Diagram c = MakeDiagram();
    auto& counter = Place(c, 21, "B01", 300, 0, 0);
    Place(c, 8, "M01", 0, 0);
    Place(c, 4, "HS-I01", 0, 100);
    Wire(c, "M01", "0", "B01", "1");
    ASSERT_TRUE(ChangeBlockMode(c, counter, 6));
    EXPECT_EQ(In(c, "B01", "1").m_bConnected, 0);
    // Input 1 must be free before this wire is made, since an input holds one wire at most.
    Wire(c, "HS-I01", "0", "B01", "1");
    ASSERT_TRUE(ChangeBlockMode(c, counter, 7));
    EXPECT_EQ(In(c, "B01", "1").DriverLabel, "HS-I01");
    EXPECT_EQ(In(c, "B01", "5").m_y, 52);
    EXPECT_EQ(counter.m_nPins, 7);
    // A refused mode is reported by false, which is what the ASSERT_TRUE calls above watch for.
    EXPECT_FALSE(ChangeBlockMode(c, counter, 9));
}

TEST(Linking, UnlinkingAnOutputRemovesOnlyTheFirstWire)
{
    Diagram d = MakeDiagram();
    auto& m = Place(d, 8, "M01", 0, 0);
    for (const char* q : {"Q01", "Q02", "Q03"}) {
        Place(d, 5, q, 300, 0);
        Wire(d, "M01", "0", q, "1");
    }
    // Called on an output here, despite the name. Of three wires only the first made, to Q01,
    // goes, so M01's fan-out must fall from 3 to 2; the invariant check compares it with the two
    // wires left.
    UnlinkInput(d, m, 0, PinOutput);
    EXPECT_EQ(d.m_wireList.Count(), 2u);
    EXPECT_EQ(In(d, "Q01").m_bConnected, 0);
    EXPECT_EQ(In(d, "Q02").m_bConnected, 1);
    EXPECT_EQ(CheckLinkInvariants(d), "");
}
