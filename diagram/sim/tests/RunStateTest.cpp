// The run-time table keeps what a simulation computes apart from the diagram: a run
// leaves the file, the undo snapshots and the clipboard exactly as they were before it.
#include "diagram/dialogs/tests/DialogFixture.h"
#include "diagram/editor/DiagramClipboard.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/Selection.h"
#include "diagram/editor/tests/RandomEdits.h"
#include "diagram/link/ProgramUpload.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/VfxFile.h"
#include "diagram/sim/tests/SimFixture.h"

#include <gtest/gtest.h>

#include <random>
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

// Every run-time word a block can hold, at a value no new block starts with.
BlockRunState Marked()
{
    BlockRunState w;
    w.m_nPrevValue = w.m_nValue = w.m_bEvaluated = w.m_bHeld = 1;
    w.m_fCurrent1 = w.m_fCurrent2 = 2.5f;
    w.m_fRunPreset1 = w.m_fRunPreset2 = 3.5f;
    w.m_bCounting1 = w.m_bCounting2 = 1;
    w.m_nTicks1 = w.m_nTicks2 = 40;
    w.m_nCount = w.m_nRunPreset = 3;
    w.m_fRunFixedTime = 1.5f;
    w.m_nRunLower = 2;
    w.m_nRunUpper = 9;
    w.m_fCurFixedTime = 0.5f;
    w.m_bFirstScan = 0;
    w.m_fRunReference = 1.0f;
    w.m_bUserSet = 1;
    w.m_fWorkValue = 4.0f;
    w.m_nFrequencyCopy = 50;
    w.m_nPrevSetting = w.m_nWorkSetting = 5;
    w.m_nWorkOutputKind = 1;
    w.m_nWorkOutputs = 8;
    w.m_nWorkDayFrom = w.m_nWorkDayTo = 3;
    w.m_nWorkOnHour = w.m_nWorkOnMinute = w.m_nWorkOffHour = w.m_nWorkOffMinute = 7;
    w.m_strWorkOnYear = w.m_strWorkOffYear = "2026";
    w.m_nWorkOnMonth = w.m_nWorkOnDay = w.m_nWorkOffMonth = w.m_nWorkOffDay = 6;
    return w;
}

// The document of a diagram window with the window's run-time table, kept in step with
// the document's edits as the window keeps it.
struct EditedDocument {
    EditedDocument()
    {
        doc.SetModelTables(ModelTables{{testing::SmallModel()}, {}});
        doc.m_onDiagramChanged = [this] { run.Reconcile(doc.m_diagram); };
    }
    editor::DiagramEditor Editor() { return editor::DiagramEditor(doc, sel, messages); }
    // Places a block of `type` from the palette; the placement dialog is answered OK.
    CItemBase& Place(int type)
    {
        const LogicalPoint at{100 + 80 * static_cast<int>(doc.m_diagram.m_blockList.Count()), 100};
        EXPECT_EQ(Editor().PlaceBlock(type, at, [](CItemBase&) { return true; }), editor::PlaceResult::Placed);
        return *doc.m_diagram.m_blockList.At(static_cast<std::ptrdiff_t>(doc.m_diagram.m_blockList.Count()) - 1);
    }
    CItemBase* Find(const std::string& label)
    {
        return doc.m_diagram.m_blockList.At(doc.m_diagram.m_blockList.FindLabel(label));
    }
    void Select(const std::string& label)
    {
        editor::ClearSelection(doc.m_diagram, sel);
        editor::SelectBlock(doc.m_diagram, sel, doc.m_diagram.m_blockList.FindLabel(label));
    }
    void Delete(const std::string& label)
    {
        Select(label);
        Editor().Delete();
    }
    // What the painter and the dialogs read of a block.
    const BlockRunState& Words(const CItemBase& block) const { return run.Of(block); }

    CMirelPCDoc doc;
    DiagramRunState run;
    editor::Selection sel;
    platform::RecordingMessageSink messages;
};

// Answers the text-display and PWM dialogs with a new name; every other dialog is
// cancelled.
struct RenamingRunner final : BlockDialogRunner {
    std::string label;
    bool RunOperand(OperandDlgData&) override { return false; }
    bool RunHmi(HmiDlgData& d) override { return (d.label = label, true); }
    bool RunPwm(PwmDlgData& d) override { return (d.label = label, true); }
    bool RunShift(ShiftDlgData&) override { return false; }
    bool RunLink(LinkDlgData&) override { return false; }
    bool RunPlain(PlainDlgData&) override { return false; }
    bool RunTimer(TimerDlgData&) override { return false; }
    bool RunCounter(CounterDlgData&) override { return false; }
    bool RunRtc(RtcDlgData&) override { return false; }
    bool RunComparator(ComparatorDlgData&) override { return false; }
};

enum class Arrival { Placed, Pasted, RenamedByItsDialog, Uploaded, DeletionUndone };

TEST(RunTable, ABlockThatComesInUnderTheLabelOfADeletedOneStartsAtRest)
{
    struct Kind {
        const char* name;
        int type;
        const char* label;      // the first of its labels
        const char* nextLabel;  // the second
    };
    const Kind kinds[] = {
        {"timer", 20, "B01", "B02"},      {"counter", 21, "B01", "B02"}, {"clock switch", 22, "B01", "B02"},
        {"comparator", 23, "B01", "B02"}, {"PWM", 11, "P01", "P02"},     {"text display", 10, "H01", "H02"},
    };
    const std::pair<Arrival, const char*> arrivals[] = {
        {Arrival::Placed, "placed"},     {Arrival::Pasted, "pasted"},
        {Arrival::RenamedByItsDialog, "renamed by its dialog"},
        {Arrival::Uploaded, "uploaded"}, {Arrival::DeletionUndone, "deletion undone"},
    };
    for (const Kind& kind : kinds) {
        for (const auto& [arrival, how] : arrivals) {
            // Only blocks with names of a kind (not "B" numbers) are renamed in a dialog.
            if (arrival == Arrival::RenamedByItsDialog && kind.label[0] == 'B') continue;
            SCOPED_TRACE(std::string(kind.name) + " " + how);
            EditedDocument e;
            CItemBase& old = e.Place(kind.type);
            ASSERT_EQ(old.m_strLabel, kind.label);
            const std::uint64_t oldIdentity = old.m_nIdentity;
            e.run.Of(old) = Marked();
            CItemBase& other = e.Place(kind.type);
            ASSERT_EQ(other.m_strLabel, kind.nextLabel);
            e.run.Of(other) = Marked();
            editor::DiagramClipboard clip;
            e.Select(kind.label);
            e.Editor().Copy(clip);
            e.Delete(kind.label);

            switch (arrival) {
            case Arrival::Placed: e.Place(kind.type); break;
            case Arrival::Pasted: ASSERT_EQ(e.Editor().Paste(clip), editor::PasteResult::Pasted); break;
            case Arrival::RenamedByItsDialog: {
                DiagramPinOps pins(e.doc.m_diagram);
                platform::StringTable strings;
                BlockEditContext ctx{e.doc.m_diagram, *e.doc.Model(), e.doc.m_nModelCode, pins, e.messages, strings,
                                     false, false, &e.run};
                RenamingRunner runner;
                runner.label = kind.label;
                ASSERT_EQ(EditBlockParameters(ctx, e.doc.m_diagram.m_blockList.FindLabel(kind.nextLabel), runner),
                          BlockEditResult::Finished);
                e.doc.PushUndo(); // as the dialog's command records it
                // The renamed block took nothing of its old name's words either.
                EXPECT_TRUE(static_cast<const DiagramRunState&>(e.run).Block(kind.nextLabel) == BlockRunState{});
                break;
            }
            case Arrival::Uploaded: {
                UploadedProgram program;
                auto block = MakeBlock(kind.type);
                block->SetLabel(kind.label);
                MakeBlockPins(*block, 0, program.diagram.m_linkList);
                program.diagram.m_blockList.Append(std::move(block));
                InstallUploadedProgram(e.doc, e.doc.m_nModelIndex, std::move(program), e.messages);
                break;
            }
            case Arrival::DeletionUndone: ASSERT_TRUE(e.doc.OnEditUndo()); break;
            }

            const CItemBase* now = e.Find(kind.label);
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->m_nIdentity == oldIdentity, arrival == Arrival::DeletionUndone);
            EXPECT_TRUE(e.Words(*now) == BlockRunState{});
            EXPECT_TRUE(e.run.Of(*now) == BlockRunState{});
        }
    }
}

TEST(RunTable, ABlockKeepsItsWordsThroughEditsAndUndoStepsThatKeepIt)
{
    EditedDocument e;
    e.Place(21);
    e.run.Of(*e.Find("B01")) = Marked();
    // Another block placed, moved by an undo step out of the diagram and back.
    e.Place(20);
    ASSERT_TRUE(e.doc.OnEditUndo());
    ASSERT_TRUE(e.doc.OnEditRedo());
    EXPECT_TRUE(e.Words(*e.Find("B01")) == Marked());
    // A paste of the block is a block of its own.
    editor::DiagramClipboard clip;
    e.Select("B01");
    e.Editor().Copy(clip);
    ASSERT_EQ(e.Editor().Paste(clip), editor::PasteResult::Pasted);
    const CItemBase* copy = e.Find("B03");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(e.Words(*copy) == BlockRunState{});
    EXPECT_TRUE(e.Words(*e.Find("B01")) == Marked());
}

TEST(RunTable, EntriesOfGoneBlocksPinsAndWiresGoAndTwoBlocksOfALabelShareOne)
{
    SimFixture f;
    auto& first = f.Add(2, "I01");
    f.Add(5, "Q01");
    f.Link("I01", "Q01", 1);
    DiagramRunState& run = f.sim.Run();
    const CWire wire = *f.diagram.m_wireList.At(0);
    const int pin = wire.m_nEndPin;
    run.Of(first).m_nValue = 1;
    run.Block("Q01").m_nValue = 1; // made by label: becomes Q01's entry
    run.Pin(pin).m_nPrevInput = 1;
    run.Wire(wire).m_nValue = 1;
    // A second block of the label (a damaged file may hold one) shares the first one's entry.
    auto& twin = f.Add(2, "I01");
    const unsigned generation = run.Generation();
    run.Reconcile(f.diagram);
    EXPECT_EQ(run.Generation(), generation);
    EXPECT_EQ(&run.Of(twin), &run.Of(first));
    EXPECT_EQ(f.Value("Q01"), 1);
    EXPECT_EQ(run.Pin(pin).m_nPrevInput, 1);
    EXPECT_EQ(run.Wire(wire).m_nValue, 1);

    f.diagram.m_wireList.Clear();
    f.diagram.m_linkList.Clear();
    f.diagram.m_blockList.Remove(0);
    run.Reconcile(f.diagram);
    EXPECT_NE(run.Generation(), generation); // references into the table are gone
    const DiagramRunState& view = run;
    EXPECT_EQ(view.Of(twin).m_nValue, 0); // the entry was its first block's
    EXPECT_EQ(view.Pin(pin).m_nPrevInput, 0);
    EXPECT_EQ(view.Wire(wire).m_nValue, 0);
    EXPECT_EQ(f.Value("Q01"), 1);
}

// Two run-time tables written alike at random between the steps of a random edit run:
// one reconciled as the window reconciles its own (by what changed, after every edit,
// undo, redo and page count, and now and then between steps, as a simulation's start
// does), the other from scratch at the same moments. After each reconcile both must hold
// the same entries.
class TwoTables final : public editor::test::RandomEditWatch {
public:
    explicit TwoTables(std::uint32_t seed) : rng_(seed) {}

    void Attach(CMirelPCDoc& doc) override
    {
        doc.m_onDiagramChanged = [this, &doc] { Reconcile(doc.m_diagram); };
    }

    std::string Check(CMirelPCDoc& doc) override
    {
        const Diagram& d = doc.m_diagram;
        for (int k = Pick(6); k > 0; --k) Write(d);
        if (Pick(8) == 0) Reconcile(d);
        if (Pick(60) == 0) {
            incremental_.Reset();
            whole_.Reset();
        }
        return failure_;
    }

    int Drops() const { return drops_; }
    int Kept() const { return kept_; }

private:
    int Pick(int count) { return count <= 0 ? -1 : std::uniform_int_distribution<int>(0, count - 1)(rng_); }

    // An entry written in both tables as the scan, the monitor, the panels or a dialog
    // write them: of a block, by a label alone (a block's or one no block has), of a pin
    // or a wire of the diagram or of none; now and then one of everything, with more
    // labels than a reconcile keeps track of, as a simulation's start makes them.
    void Write(const Diagram& d)
    {
        const int value = 1 + Pick(1000);
        const int blocks = static_cast<int>(d.m_blockList.Count());
        const int pins = static_cast<int>(d.m_linkList.Count());
        const int wires = static_cast<int>(d.m_wireList.Count());
        const auto both = [this](auto write) {
            write(incremental_);
            write(whole_);
        };
        switch (Pick(9)) {
        case 0:
        case 1:
            if (blocks == 0) return;
            both([&, b = d.m_blockList.At(Pick(blocks))](DiagramRunState& t) { t.Of(*b).m_nCount = value; });
            return;
        case 2: {
            const std::string label = blocks > 0 && Pick(2) == 0 ? d.m_blockList.At(Pick(blocks))->m_strLabel
                                                                  : "B" + std::to_string(90 + Pick(20));
            both([&](DiagramRunState& t) { t.Block(label).m_nValue = value; });
            return;
        }
        case 3:
        case 4: {
            const int id = pins > 0 && Pick(4) != 0 ? d.m_linkList.At(Pick(pins))->m_nId : d.m_linkList.GetMaxId() + 1 + Pick(3);
            both([&](DiagramRunState& t) { t.Pin(id).m_nPrevInput = value; });
            return;
        }
        case 5:
        case 6: {
            CWire wire;
            if (wires > 0 && Pick(4) != 0) wire = *d.m_wireList.At(Pick(wires));
            else wire.m_nStartPin = Pick(40), wire.m_nEndPin = Pick(40);
            both([&](DiagramRunState& t) { t.Wire(wire).m_nValue = value; });
            return;
        }
        case 7:
            return;
        default:
            if (Pick(4) != 0) return;
            both([&](DiagramRunState& t) {
                for (const CItemBase& b : d.m_blockList) t.Of(b).m_nValue = value;
                for (const CPin& p : d.m_linkList) t.Pin(p.m_nId).m_nInput = value;
                for (const CWire& w : d.m_wireList) t.Wire(w).m_nValue = value;
                for (int n = 0; n < 300; ++n) t.Block("X" + std::to_string(n)).m_nValue = value;
            });
            return;
        }
    }

    void Reconcile(const Diagram& d)
    {
        const unsigned generation = incremental_.Generation();
        incremental_.Reconcile(d);
        whole_.ReconcileWhole(d);
        ++reconciles_;
        if (incremental_.Generation() != generation) ++drops_;
        else if (!incremental_.SameEntries(DiagramRunState{})) ++kept_;
        if (failure_.empty() && (!incremental_.SameEntries(whole_) || incremental_.Generation() != whole_.Generation()))
            failure_ = "the tables differ after reconcile " + std::to_string(reconciles_);
    }

    std::mt19937 rng_;
    DiagramRunState incremental_;
    DiagramRunState whole_;
    int reconciles_ = 0;
    int drops_ = 0; // reconciles that dropped entries
    int kept_ = 0;  // reconciles that dropped none of the entries there were
    std::string failure_;
};

TEST(RunTable, ReconcilingWhatChangedLeavesTheTableAWholeReconcileLeaves)
{
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TwoTables tables(seed);
        const editor::test::RandomEditRun run = editor::test::RunRandomEdits(seed, 400, &tables);
        EXPECT_EQ(run.failure, "");
        EXPECT_GT(run.undos + run.redos, 20);
        // Many reconciles had entries to drop, and many had entries and dropped none.
        EXPECT_GT(tables.Drops(), 30);
        EXPECT_GT(tables.Kept(), 30);
    }
}

} // namespace
} // namespace dorvik::test
