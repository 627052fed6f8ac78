// The run-time table keeps what a simulation computes apart from the diagram: a run
// leaves the file, the undo snapshots and the clipboard exactly as they were before it.
#include "diagram/editor/DiagramClipboard.h"
#include "diagram/editor/Selection.h"
#include "diagram/model/VfxFile.h"
#include "diagram/sim/tests/SimFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvik::test {
namespace {

// What a set of blocks, pins and wires holds: the file written from them, and the text
// each block shows under it with every run-time value at rest.
std::string Image(const CItemList& blocks, const CPinList& pins, const CWireList& wires)
{
    Diagram d;
    d.m_blockList = blocks.CloneAll();
    d.m_linkList = pins;
    d.m_wireList = wires;
    const std::vector<std::uint8_t> file = WriteVfx(d, 0);
    std::string image(file.begin(), file.end());
    for (const CItemBase& b : d.m_blockList) {
        image += "|" + b.ParamText(BlockRunState{}, RunModes{});
    }
    return image;
}

std::string Image(const DiagramSnapshot& s) { return Image(s.blocks, s.links, s.wires); }
std::string Image(const editor::DiagramClipboard& c) { return Image(c.m_blocks, c.m_pins, c.m_wires); }

TEST(RunTable, ARunLeavesTheFileTheSnapshotsAndTheClipboardAsTheyWere)
{
    SimFixture f;
    f.Add(2, "I01");
    f.Add(24, "B01");
    f.Add(17, "B02"); // RS trigger: keeps its previous value
    f.Add(18, "B03"); // edge: reads its pin's previous input
    f.Add(5, "Q01");
    f.Add<CTimer>(20, "B04").m_fPreset1 = 9.0f; // times, and counts its ticks
    auto& counter = f.Add<CCounter>(21, "B05");  // counts the rising edges
    counter.m_nPreset = 50;
    f.Add<CComparator>(23, "B06", 4).m_fReference = 1.0f; // Ai01 at or above 1 V
    f.Add<CAinput>(3, "Ai01").m_fValue = 2.5f;
    f.Link("I01", "B01", 1);
    f.Link("B01", "B02", 1);
    f.Link("I01", "B03", 1);
    f.Link("B02", "Q01", 1);
    f.Link("I01", "B04", 1);
    f.Link("I01", "B05", 1);
    f.Link("I01", "B06", 1);
    f.Link("Ai01", "B06", 2);
    editor::Selection sel;
    editor::SelectAll(f.diagram, sel);
    editor::DiagramClipboard clip;
    clip.Copy(f.diagram, sel);
    const std::vector<std::uint8_t> file = WriteVfx(f.diagram, 0);
    const std::string snapshot = Image(f.diagram.TakeSnapshot());
    const std::string copied = Image(clip);

    f.Start();
    f.SetInput("I01", 1);
    f.Step(3);
    f.SetInput("I01", 0);
    f.Step();
    f.SetInput("I01", 1);
    f.Step(3);
    // The run has values, pictures, wire states, elapsed times, counts and current
    // values to show.
    ASSERT_EQ(f.Value("Q01"), 1);
    ASSERT_EQ(f.Value("B06"), 1);
    ASSERT_GT(f.RunOf("B04").m_nTicks1, 0);
    ASSERT_GT(f.RunOf("B04").m_fCurrent1, 0.0f);
    ASSERT_EQ(f.RunOf("B05").m_nCount, 1);
    ASSERT_FLOAT_EQ(f.RunOf("B06").m_fCurrent1, 2.5f);
    ASSERT_EQ(f.WireValue(3), 1);
    ASSERT_EQ(f.sim.Run().m_bSimulating, 1);

    EXPECT_EQ(WriteVfx(f.diagram, 0), file);
    EXPECT_EQ(Image(f.diagram.TakeSnapshot()), snapshot);
    clip.Copy(f.diagram, sel);
    EXPECT_EQ(Image(clip), copied);

    // A snapshot restored while the run goes on takes nothing from the table, and the
    // table keeps every value through it.
    f.diagram.Restore(f.diagram.TakeSnapshot());
    EXPECT_EQ(f.Value("Q01"), 1);
    EXPECT_EQ(f.RunOf("B05").m_nCount, 1);
    f.Step();
    EXPECT_EQ(f.Value("Q01"), 1);
    EXPECT_EQ(f.WireValue(3), 1);
    EXPECT_EQ(f.RunOf("B05").m_nCount, 1);
}

TEST(RunTable, EntriesAreKeptByLabelPinIdAndWireEndsAndReadZeroUntilWritten)
{
    DiagramRunState run;
    CWire wire;
    wire.m_nStartPin = 3;
    wire.m_nEndPin = 7;
    const DiagramRunState& view = run;
    EXPECT_EQ(view.Block("Q01").m_nValue, 0);
    EXPECT_EQ(view.Pin(7).m_nPrevInput, 0);
    EXPECT_EQ(view.Wire(wire).m_nValue, 0);
    BlockRunState& q = run.Block("Q01");
    q.m_nValue = 1;
    run.Pin(7).m_nInput = 1;
    run.Wire(wire).m_nValue = 1;
    CWire other = wire;
    other.m_nEndPin = 8;
    EXPECT_EQ(view.Wire(other).m_nValue, 0);
    EXPECT_EQ(view.Wire(wire).m_nValue, 1);
    // Entries stay where they are while others are made.
    for (int i = 0; i < 1000; ++i) run.Block("B" + std::to_string(i)).m_nValue = 1;
    EXPECT_EQ(&run.Block("Q01"), &q);
    // Values go back to rest; the previous values and edge memories stay.
    q.m_nPrevValue = 1;
    run.Pin(7).m_nPrevInput = 1;
    run.ClearValues();
    EXPECT_EQ(view.Block("Q01").m_nValue, 0);
    EXPECT_EQ(view.Block("Q01").m_nPrevValue, 1);
    EXPECT_EQ(view.Pin(7).m_nInput, 0);
    EXPECT_EQ(view.Pin(7).m_nPrevInput, 1);
    EXPECT_EQ(view.Wire(wire).m_nValue, 0);
    // A reset forgets every entry.
    run.Block("Q01").m_nCount = 3;
    run.Reset();
    EXPECT_EQ(view.Block("Q01").m_nPrevValue, 0);
    EXPECT_EQ(view.Block("Q01").m_nCount, 0);
    EXPECT_EQ(view.Pin(7).m_nPrevInput, 0);
}

TEST(RunTable, ARunGoesOnFromATableResetUnderIt)
{
    SimFixture f;
    f.Add(2, "I01");
    f.Add<CCounter>(21, "B01").m_nPreset = 9;
    f.Add(5, "Q01");
    f.Link("I01", "B01", 1);
    f.Link("I01", "Q01", 1);
    f.Start();
    for (int v : {1, 0, 1, 0, 1}) {
        f.SetInput("I01", v);
        f.Scan();
    }
    ASSERT_EQ(f.RunOf("B01").m_nCount, 2);
    f.sim.Run().Reset();
    f.SetInput("I01", 1);
    f.Scan();
    EXPECT_EQ(f.Value("Q01"), 1);
    EXPECT_EQ(f.WireValue(1), 1);
    // Counted afresh: the first scan cleared the count, and the forgotten edge memory
    // makes the input's state a rising edge.
    EXPECT_EQ(f.RunOf("B01").m_nCount, 1);
}

} // namespace
} // namespace dorvik::test
