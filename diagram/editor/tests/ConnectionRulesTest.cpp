/*
 * Checks which pairs of pins the editor lets a user join, and that the links stay sound through
 * long runs of edits. A table names pairs in one prepared diagram and asks CanConnect about each
 * in both click orders, because the answer can depend on which pin comes first. Two shorter tests
 * cover loops, occupied inputs and dragged wire ends on small diagrams. The last test connects,
 * reconnects, unlinks and splits at random, and checks each step with CheckLinkInvariants and with
 * a loop search written here, apart from the rules under test.
 */
#include "EditorFixture.h"

#include "diagram/editor/ConnectionRules.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/PinLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

namespace {

// One diagram with a block of every kind the rules tell apart.
Diagram RulesDiagram()
{
    // The rows of ruleCases find their pins here by label and number. An input that a row expects
    // to be connectable must stay without a wire, since an occupied input is refused whatever the
    // rule says. The last argument of Place is the mode of a timer, counter or comparator, and the
    // half of a split block.
    Diagram d = MakeDiagram();
    Place(d, 24, "B01", 100, 100);     // AND
    Place(d, 31, "B02", 300, 100);     // NOT
    Place(d, 8, "M01", 0, 300);        // marker
    Place(d, 20, "B03", 300, 300, 0);  // timer mode 0
    Place(d, 21, "B05", 500, 100, 6);  // counter, high-speed modes
    Place(d, 21, "B06", 500, 200, 7);
    Place(d, 21, "B07", 500, 300, 0);
    Place(d, 21, "B08", 500, 400, 3);
    Place(d, 23, "B09", 700, 100, 0);  // comparators
    Place(d, 23, "B10", 700, 200, 3);
    Place(d, 4, "HS-I01", 0, 100);
    Place(d, 4, "HS-I02", 0, 200);
    Place(d, 3, "Ai01", 0, 400);
    Place(d, 5, "Q01", 900, 100);
    Place(d, 36, "101", 200, 500, SplitFirst);
    Place(d, 36, "102", 400, 500, SplitSecond);
    Wire(d, "HS-I02", "0", "B06", "1"); // HS-I02 already feeds something
    // A loop-free chain B11 -> B12 -> M02 -> B11 broken by the marker, a split pair
    // B14 -> 103/104 -> B13, and a loop B15 <-> B16 as a file may hold it.
    Place(d, 31, "B11", 100, 700);
    Place(d, 24, "B12", 300, 700);
    Place(d, 8, "M02", 500, 700);
    Wire(d, "M02", "0", "B11", "1");
    Wire(d, "B11", "0", "B12", "1");
    Place(d, 31, "B13", 100, 900);
    Place(d, 24, "B14", 300, 900);
    // No wire joins the two halves; their comments do. The first half names the target block and
    // input, "B13/1", the second the source, "B14". A loop walk going back from B13 reaches 104
    // and can get on to B14 only through that text.
    Place(d, 36, "103", 400, 900, SplitFirst).SetComment("B13/1");
    Place(d, 36, "104", 50, 900, SplitSecond).SetComment("B14");
    Wire(d, "B14", "0", "103", "1");
    // The output of a second half has an empty pin number. ConnectPins gets true as its last
    // argument here, although CanConnect is expected to refuse wires out of a second half, as the
    // row for 102 shows.
    CPin out = PinOf(d, "104", "", PinOutput);
    EXPECT_TRUE(ConnectPins(d, out, In(d, "B13", "1"), true));
    Place(d, 24, "B15", 100, 1100);
    Place(d, 24, "B16", 300, 1100);
    Place(d, 24, "B18", 500, 1100);
    Wire(d, "B15", "0", "B16", "1");
    // Closes the stored loop. A walk back from B15 comes to B16 and then to B15 again, so it must
    // notice where it has been or it would not end.
    Wire(d, "B16", "0", "B15", "1");
    return d;
}

// One pair of pins with the answer expected for each click order. The from pin is looked up as an
// output and the to pin as an input.
struct RuleCase {
    const char* what;
    const char* from;
    const char* fromPin;
    const char* to;
    const char* toPin;
    bool outputFirst; // the output pin clicked first
    bool inputFirst;  // the input pin clicked first
};

// Only the row from the timer bit output to comparator mode 0 input 2 depends on the order: it is
// allowed with the output clicked first and refused with the input first.
const RuleCase ruleCases[] = {
    {"own output 0 to own input", "B01", "0", "B01", "1", false, false},
    {"timer value output to its own preset", "B03", "1", "B03", "2", true, true},
    {"high-speed input to counter mode 6 input 1", "HS-I01", "0", "B05", "1", true, true},
    {"high-speed input already feeding", "HS-I02", "0", "B05", "1", false, false},
    {"high-speed input to an output block", "HS-I01", "0", "Q01", "1", false, false},
    {"high-speed input to a marker", "HS-I01", "0", "M01", "1", false, false},
    {"marker to counter mode 7 bit input 2", "M01", "0", "B06", "2", true, true},
    {"marker to counter mode 6 counting input", "M01", "0", "B05", "1", false, false},
    {"marker to counter mode 0 input 1", "M01", "0", "B07", "1", true, true},
    {"analog to comparator input 1", "Ai01", "0", "B09", "1", false, false},
    {"analog to comparator input 2", "Ai01", "0", "B09", "2", true, true},
    {"analog to counter mode 3 preset", "Ai01", "0", "B08", "4", true, true},
    {"analog to counter mode 3 input 1", "Ai01", "0", "B08", "1", false, false},
    {"analog to counter mode 3 input 2", "Ai01", "0", "B08", "2", false, false},
    {"analog to an AND input", "Ai01", "0", "B01", "1", true, true},
    {"timer value output to an AND input", "B03", "1", "B01", "1", false, false},
    {"AND output to a timer preset", "B01", "0", "B03", "2", false, false},
    {"timer bit output to comparator mode 0 input 2", "B03", "0", "B09", "2", true, false},
    {"timer value output to comparator mode 3 input 3", "B03", "1", "B10", "3", true, true},
    {"into a first split block", "M01", "0", "101", "1", false, false},
    {"out of a second split block", "102", "", "B01", "1", false, false},
    {"loop broken by a marker", "B12", "0", "M02", "1", true, true},
    {"loop through a split pair", "B13", "0", "B14", "1", false, false},
    {"walk into a stored loop ends", "B15", "0", "B18", "1", true, true},
};

} // namespace

// The rows only ask and connect nothing, so they can share one diagram and their order does not
// matter.
TEST(ConnectionRules, TableInBothClickOrders)
{
    Diagram d = RulesDiagram();
    for (const RuleCase& c : ruleCases) {
        const CPin out = PinOf(d, c.from, c.fromPin, PinOutput);
        const CPin in = In(d, c.to, c.toPin);
        EXPECT_EQ(CanConnect(d, out, in, 0, 0), c.outputFirst) << c.what << " (output first)";
        EXPECT_EQ(CanConnect(d, in, out, 0, 0), c.inputFirst) << c.what << " (input first)";
    }
}

// B01 already feeds B02, so a wire from B02 back to B01 would close a loop of two blocks.
// CreatesLoop is also asked directly, with the label of the input's block as the one to look for.
TEST(ConnectionRules, DirectLoopsAreRefusedInBothOrders)
{
    Diagram d = MakeDiagram();
    Place(d, 31, "B01", 100, 100);
    Place(d, 24, "B02", 300, 100);
    Wire(d, "B01", "0", "B02", "1");
    const CPin out = Out(d, "B02");
    const CPin in = In(d, "B01");
    EXPECT_FALSE(CanConnect(d, out, in, 0, 0));
    EXPECT_FALSE(CanConnect(d, in, out, 0, 0));
    EXPECT_TRUE(CreatesLoop(d, out, in, "B01"));
    // Edge detectors do not carry the loop: their input is not followed.
    Place(d, 18, "B03", 500, 100);
    Wire(d, "B02", "0", "B03", "1");
    // This would make the ring B02 -> B03 -> B02, but the walk back from B03 stops at the edge
    // detector and never sees B02.
    EXPECT_TRUE(CanConnect(d, Out(d, "B03"), In(d, "B02", "2"), 0, 0));
}

// The last two arguments of CanConnect are 0, 0 for a new wire. For a dragged wire the first is 1
// and the second tells the end: 1 for the input end, 0 for the output end. With the output end
// dragged, the occupied input is the wire's own and is no obstacle.
TEST(ConnectionRules, OccupiedInputsAndMovedEnds)
{
    Diagram d = MakeDiagram();
    Place(d, 8, "M01", 0, 0);
    Place(d, 8, "M02", 0, 100);
    Place(d, 5, "Q01", 300, 0);
    Wire(d, "M01", "0", "Q01", "1");
    EXPECT_FALSE(CanConnect(d, Out(d, "M02"), In(d, "Q01"), 0, 0));
    EXPECT_FALSE(CanConnect(d, Out(d, "M02"), In(d, "Q01"), 1, 1)) << "end dragged onto a connected input";
    EXPECT_TRUE(CanConnect(d, Out(d, "M02"), In(d, "Q01"), 1, 0)) << "start dragged to another output";
    EXPECT_FALSE(CanConnect(d, Out(d, "M01"), Out(d, "M02"), 0, 0)) << "two outputs";
    // Only this copy gets the unknown label; the diagram's own pin stays as it is.
    CPin stray = Out(d, "M02");
    stray.m_strLabel = "B77";
    EXPECT_FALSE(CanConnect(d, stray, In(d, "M01"), 0, 0)) << "owner names no block";
}

namespace {

// The function blocks that a bit link feeds back into themselves, split pairs passed
// through: wires out of a second split block count as coming from its source.
bool HasFunctionLoop(const Diagram& d)
{
    std::map<std::string, std::set<std::string>> edges;
    const auto isFunction = [&](const std::string& label) {
        const CItemBase* b = FindBlock(d.m_blockList, label);
        return b && b->m_nType >= 16 && b->m_nType <= 31;
    };
    // A wire into a first half adds no edge, as a split block is no function block; the wire out
    // of the second half stands for the whole path. B14 -> 103 and 104 -> B13 give the one edge
    // B14 -> B13. Markers add none either, so a ring through a marker does not count.
    for (const CWire& w : d.m_wireList) {
        std::string from = w.m_strFrom;
        if (IsSplitLabel(from)) {
            const CItemBase* split = FindBlock(d.m_blockList, from);
            from = split ? split->m_strComment : "";
        }
        if (isFunction(from) && isFunction(w.m_strTo)) edges[from].insert(w.m_strTo);
    }
    std::map<std::string, int> state; // 1 on the path, 2 done
    // Depth-first search: meeting a block that is still on the current path means a loop, while a
    // finished block is not walked again. Looking up edges[v] may add an empty entry during the
    // outer loop, which leaves the iterators of a std::map valid.
    std::function<bool(const std::string&)> visit = [&](const std::string& v) {
        state[v] = 1;
        for (const std::string& next : edges[v]) {
            if (state[next] == 1) return true;
            if (state[next] == 0 && visit(next)) return true;
        }
        state[v] = 2;
        return false;
    };
    for (const auto& [v, unused] : edges)
        if (state[v] == 0 && visit(v)) return true;
    return false;
}

} // namespace

TEST(ConnectionRules, RandomEditsKeepLinksConsistentAndLoopFree)
{
    // The fixed seed lets a failing round and step be run again. The generator lives outside the
    // rounds, so each round goes on with other numbers.
    std::mt19937 random(20);
    std::size_t mostWires = 0;
    int splits = 0;
    for (int round = 0; round < 6; ++round) {
        Diagram d = MakeDiagram();
        // Type 18, the edge detector, must stay out of this list: the rules let it close a ring,
        // which HasFunctionLoop would report as a loop.
        const int types[] = {24, 28, 30, 31, 17, 8, 2, 5, 24, 31, 29, 8};
        int n = 0;
        for (int type : types) {
            const std::string label = type == 8 ? "M0" + std::to_string(++n) : type == 2 ? "I0" + std::to_string(++n)
                                    : type == 5 ? "Q0" + std::to_string(++n) : "B0" + std::to_string(++n);
            Place(d, type, label, 100 * n, 50 * n);
        }
        for (int step = 0; step < 400; ++step) {
            // Count must be at least 1, or count - 1 wraps round; the branches that pick a wire
            // check for one first.
            const auto pick = [&](std::size_t count) {
                return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
            };
            // Of ten values, 0 to 4 connect two pins, 5 and 6 move a wire end, 7 and 8 unlink a
            // pin and 9 splits a wire. With no wires yet, 5 and 6 fall through to unlinking.
            const int op = pick(10);
            const int pins = static_cast<int>(d.m_linkList.Count());
            if (op < 5) {
                const CPin a = *d.m_linkList.At(pick(static_cast<std::size_t>(pins)));
                const CPin b = *d.m_linkList.At(pick(static_cast<std::size_t>(pins)));
                ConnectPins(d, a, b, false);
            } else if (op < 7 && d.m_wireList.Count() > 0) {
                ReconnectWireEnd(d, pick(d.m_wireList.Count()), pick(2), pick(static_cast<std::size_t>(pins)), false);
            } else if (op < 9) {
                const CPin p = *d.m_linkList.At(pick(static_cast<std::size_t>(pins)));
                const CItemBase* owner = FindBlock(d.m_blockList, p.m_strLabel);
                // std::stoi throws on an empty string, and the output of a second split half has
                // no number.
                if (owner && !p.PinNumber.empty()) UnlinkInput(d, *owner, std::stoi(p.PinNumber), p.PinDirection);
            } else if (d.m_wireList.Count() > 0 && d.m_blockList.Count() < 40) {
                splits += SplitWire(d, pick(d.m_wireList.Count())) ? 1 : 0;
            }
            const std::string broken = CheckLinkInvariants(d);
            ASSERT_TRUE(broken.empty()) << "round " << round << " step " << step << " op " << op << ": " << broken;
            ASSERT_FALSE(HasFunctionLoop(d)) << "round " << round << " step " << step;
            mostWires = std::max(mostWires, d.m_wireList.Count());
        }
    }
    EXPECT_GT(mostWires, 8u); // the sequences did build diagrams
    EXPECT_GT(splits, 10);
}
