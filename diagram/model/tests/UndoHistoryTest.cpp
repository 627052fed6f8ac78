#include "diagram/model/BlockClasses.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/VfxFile.h"
#include "diagram/model/tests/DiagramSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace dorvik;

namespace {

std::vector<std::string> labels(const Diagram& d)
{
    std::vector<std::string> out;
    for (const CItemBase& b : d.m_blockList) out.push_back(b.m_strLabel);
    return out;
}

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetModelTables(samples::ShippedModels());
        ASSERT_TRUE(doc.SetModel(samples::FullModel));
    }
    // One completed edit: a timer placed with the next free number, then the snapshot.
    void placeTimer(const std::string& label)
    {
        auto& t = static_cast<CTimer&>(samples::AddBlock(doc.m_diagram, 20, label, 100, 100, 2));
        t.m_nTimerNo1 = doc.NamePool()->TakeNumbers(NumberKind::T, 1).at(0);
        doc.PushUndo();
        doc.m_bModified = true;
    }
    CMirelPCDoc doc;
};

// Each step, then what the diagram and the history show after it.
TEST_F(UndoTest, SequenceOfEditsUndosAndRedos)
{
    enum class Op { Edit, Undo, Redo };
    const struct {
        Op op;
        const char* label; // of the edit
        std::vector<std::string> blocks;
        bool canUndo, canRedo;
        std::size_t last;
    } steps[] = {
        {Op::Edit, "B01", {"B01"}, true, false, 1},
        {Op::Edit, "B02", {"B01", "B02"}, true, false, 2},
        {Op::Edit, "B03", {"B01", "B02", "B03"}, true, false, 3},
        {Op::Undo, "", {"B01", "B02"}, true, true, 3},
        {Op::Undo, "", {"B01"}, true, true, 3},
        {Op::Redo, "", {"B01", "B02"}, true, true, 3},
        {Op::Undo, "", {"B01"}, true, true, 3},
        // A new edit drops the two undone states: nothing to redo any more.
        {Op::Edit, "B04", {"B01", "B04"}, true, false, 2},
        {Op::Redo, "", {"B01", "B04"}, true, false, 2},
        {Op::Undo, "", {"B01"}, true, true, 2},
        {Op::Undo, "", {}, false, true, 2},
        {Op::Undo, "", {}, false, true, 2},
        {Op::Redo, "", {"B01"}, true, true, 2},
    };
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++n);
        switch (s.op) {
        case Op::Edit: placeTimer(s.label); break;
        case Op::Undo: doc.OnEditUndo(); break;
        case Op::Redo: doc.OnEditRedo(); break;
        }
        EXPECT_EQ(labels(doc.m_diagram), s.blocks);
        EXPECT_EQ(doc.CanUndo(), s.canUndo);
        EXPECT_EQ(doc.CanRedo(), s.canRedo);
        EXPECT_EQ(doc.History().Last(), s.last);
        // The pool follows the restored blocks: one timer number per timer.
        EXPECT_EQ(doc.NamePool()->FreeCount(NumberKind::T), 15 - static_cast<int>(s.blocks.size()));
    }
    EXPECT_TRUE(doc.m_bModified);
}

TEST_F(UndoTest, UndoRestoresEveryPartAndFreesTheResources)
{
    Diagram& d = doc.m_diagram;
    samples::AddBlock(d, 2, "I01", 10, 10, 0);
    doc.PushUndo();
    placeTimer("B01");
    samples::Connect(d, 1, 3);
    d.m_nPages = 4;
    CTextLabel note;
    note.m_strText = "x";
    d.m_commentList.Append(note);
    d.m_glyphs[3][0] = 0x5A;
    doc.PushUndo();
    const std::vector<std::uint8_t> after = WriteVfx(d, samples::FullModel);

    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(d.m_nPages, 1);
    EXPECT_EQ(d.m_wireList.Count(), 0u);
    EXPECT_EQ(d.m_commentList.Count(), 0u);
    EXPECT_EQ(d.m_linkList.At(2)->m_bConnected, 0);
    EXPECT_EQ(d.m_glyphs[3][0], 0);
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(labels(d), std::vector<std::string>{"I01"});
    EXPECT_FALSE(doc.NamePool()->IsNumberInUse(NumberKind::T, 1)); // given back
    EXPECT_TRUE(doc.NamePool()->IsInUse(NameKind::I, *doc.NamePool()->FindEntry(NameKind::I, "I01")));
    ASSERT_TRUE(doc.OnEditRedo());
    ASSERT_TRUE(doc.OnEditRedo());
    EXPECT_EQ(WriteVfx(d, samples::FullModel), after); // the same blocks, wires, links, pages and glyphs
    // Editing the diagram does not change a snapshot: it can be restored again.
    d.m_blockList.At(0)->m_strLabel = "I02";
    ASSERT_TRUE(doc.OnEditUndo());
    ASSERT_TRUE(doc.OnEditRedo());
    EXPECT_EQ(d.m_blockList.At(0)->m_strLabel, "I01");
}

// A file opened, emptied and brought back: every undo and redo in between returns the
// diagram that writes the file's bytes, including the page each block was stored with
// (which no draw has refreshed yet).
TEST(UndoOfAnOpenedFile, GivesBackTheFileToTheByte)
{
    const auto dir = std::filesystem::temp_directory_path() / "dorvik-undo-opened-file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<std::uint8_t> stored = WriteVfx(samples::FullDiagram(), samples::FullModel);
    std::ofstream(dir / "full.vfx", std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    CMirelPCDoc doc;
    ASSERT_TRUE(doc.ReadFile(dir / "full.vfx", {samples::ShippedModelDir(), "Hurvel.dll"}));
    std::filesystem::remove_all(dir);
    ASSERT_EQ(WriteVfx(doc.m_diagram, doc.m_nModelIndex), stored);

    // Everything removed as one edit (the page count and glyphs stay, as a delete leaves them).
    Diagram& d = doc.m_diagram;
    d.m_blockList = CItemList{};
    d.m_wireList = CWireList{};
    d.m_linkList = CPinList{};
    d.m_commentList = CTextLabelList{};
    doc.PushUndo();
    const std::vector<std::uint8_t> emptied = WriteVfx(d, doc.m_nModelIndex);

    const struct {
        bool undo;
        const std::vector<std::uint8_t>& bytes;
    } steps[] = {{true, stored}, {false, emptied}, {true, stored}, {false, emptied}, {true, stored}};
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++n);
        ASSERT_TRUE(s.undo ? doc.OnEditUndo() : doc.OnEditRedo());
        EXPECT_EQ(WriteVfx(d, doc.m_nModelIndex), s.bytes);
    }
}

// Far more edits than any bound would keep: every step undoes and redoes to exactly its
// state, down to the diagram the history started with, and that undo still marks the
// document modified.
TEST_F(UndoTest, EveryStepIsKeptWithoutADepthLimit)
{
    Diagram& d = doc.m_diagram;
    samples::AddBlock(d, 2, "I01", 10, 10, 0);
    doc.ResetUndoHistory();
    const std::size_t edits = 100;
    // Edit k puts I01 at x = 10 k + 10 and adds comment k: a state tells its edit.
    auto stateOf = [&d]() {
        return std::pair{d.m_blockList.At(0)->m_x, static_cast<int>(d.m_commentList.Count())};
    };
    auto stateAfter = [](std::size_t k) { return std::pair(static_cast<int>(10 * k + 10), static_cast<int>(k)); };
    for (std::size_t k = 1; k <= edits; ++k) {
        d.m_blockList.At(0)->m_x = static_cast<int>(10 * k + 10);
        CTextLabel note;
        note.m_strText = std::to_string(k);
        d.m_commentList.Append(note);
        doc.PushUndo();
    }
    EXPECT_EQ(doc.History().Last(), edits);
    EXPECT_EQ(doc.History().Current(), edits);
    doc.m_bModified = false; // as after a save

    for (std::size_t k = edits; k-- > 0;) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(doc.OnEditUndo());
        EXPECT_EQ(stateOf(), stateAfter(k));
    }
    // The diagram the history started with.
    EXPECT_EQ(stateOf(), std::pair(10, 0));
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.CanRedo());
    EXPECT_FALSE(doc.OnEditUndo());
    EXPECT_EQ(stateOf(), std::pair(10, 0));
    EXPECT_TRUE(doc.NamePool()->IsInUse(NameKind::I, *doc.NamePool()->FindEntry(NameKind::I, "I01")));

    for (std::size_t k = 1; k <= edits; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(doc.OnEditRedo());
        EXPECT_EQ(stateOf(), stateAfter(k));
        EXPECT_EQ(d.m_commentList.At(static_cast<std::ptrdiff_t>(k) - 1)->m_strText, std::to_string(k));
    }
    EXPECT_FALSE(doc.CanRedo());

    // A new edit after undos cuts the redo tail.
    ASSERT_TRUE(doc.OnEditUndo());
    ASSERT_TRUE(doc.OnEditUndo());
    d.m_blockList.At(0)->m_x = 5;
    doc.PushUndo();
    EXPECT_EQ(doc.History().Last(), edits - 1);
    EXPECT_FALSE(doc.CanRedo());
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(stateOf(), stateAfter(edits - 2));
}

// An entry shares what later edits did not change, and is restored whole however the
// diagram was edited since and however often it is restored.
TEST_F(UndoTest, EntriesStayAsRecordedWhateverTheDiagramDoesLater)
{
    Diagram& d = doc.m_diagram;
    placeTimer("B01");
    samples::AddBlock(d, 2, "I01", 10, 10, 0);
    samples::Connect(d, 4, 2); // I01 feeds the timer
    doc.PushUndo();
    const std::vector<std::uint8_t> recorded = WriteVfx(d, samples::FullModel);
    // Edits that are not recorded change the very blocks, pins and wires the entry holds.
    static_cast<CTimer&>(*d.m_blockList.At(0)).m_fPreset1 = 9.5f;
    d.m_linkList.At(0)->m_x += 7;
    d.m_wireList.At(0)->m_route.clear();
    placeTimer("B02"); // shares the unchanged pieces of the entry before it
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(doc.OnEditUndo());
        EXPECT_EQ(WriteVfx(d, samples::FullModel), recorded);
        d.m_blockList.At(1)->m_x += 20; // edits of the restored diagram
        d.m_linkList.At(1)->m_strLabel = "X";
        ASSERT_TRUE(doc.OnEditRedo());
        ASSERT_EQ(d.m_blockList.Count(), 3u);
        EXPECT_EQ(static_cast<CTimer&>(*d.m_blockList.At(0)).m_fPreset1, 9.5f);
    }
}

// An undo or redo copies in only what its step changed: every block the step left as it
// was stays the very object the diagram held (also across a step that removed a block
// from the middle of the list), every wire it left keeps its route's storage, and only
// the blocks the step changed are brought back as copies, with their recorded words.
TEST_F(UndoTest, UndoAndRedoKeepTheObjectsTheirStepLeftAsTheyWere)
{
    Diagram& d = doc.m_diagram;
    // Twenty gates in a chain: gate k has the output pin 3k + 1 and the inputs 3k + 2, 3k + 3.
    const int gates = 20;
    for (int k = 0; k < gates; ++k) samples::AddBlock(d, 24, "B" + std::to_string(10 + k), 60 * k, 100 + 10 * k, 2);
    for (int k = 0; k + 1 < gates; ++k) samples::Connect(d, 3 * k + 1, 3 * (k + 1) + 2);
    const auto pwmAt = [&](int index) -> CPWM& { return static_cast<CPWM&>(*d.m_blockList.At(index)); };
    samples::AddBlock(d, static_cast<int>(ItemType::Pwm), "P01", 600, 400, 1);
    doc.PushUndo();
    const auto blocks = [&] {
        std::vector<const CItemBase*> out;
        for (const CItemBase& b : d.m_blockList) out.push_back(&b);
        return out;
    };
    const auto routes = [&] {
        std::vector<const LogicalPoint*> out;
        for (const CWire& w : d.m_wireList) out.push_back(w.m_route.data());
        return out;
    };
    const std::vector<const CItemBase*> before = blocks();
    const std::vector<const LogicalPoint*> routesBefore = routes();

    // Step 1: gate 5 moved down with its pins and the ends of its two wires.
    const int moved = 5;
    d.m_blockList.At(moved)->m_y += 40;
    for (CPin& p : d.m_linkList)
        if (p.m_strLabel == "B15") p.m_y += 40;
    for (CWire& w : d.m_wireList) w.Route(d.m_linkList, d.Canvas());
    doc.PushUndo();
    // Step 2: gate 12 deleted with its pins and wires.
    const std::string deleted = "B22";
    d.m_blockList.Remove(d.m_blockList.FindLabel(deleted));
    for (int i = static_cast<int>(d.m_linkList.Count()) - 1; i >= 0; --i)
        if (d.m_linkList.At(i)->m_strLabel == deleted) d.m_linkList.Remove(i);
    for (int i = static_cast<int>(d.m_wireList.Count()) - 1; i >= 0; --i)
        if (d.m_wireList.At(i)->m_strFrom == deleted || d.m_wireList.At(i)->m_strTo == deleted) d.m_wireList.Remove(i);
    doc.PushUndo();
    const std::vector<std::uint8_t> afterDelete = WriteVfx(d, samples::FullModel);
    const std::vector<const CItemBase*> lessOne = blocks();

    // Undo of the deletion: the nineteen blocks left are kept, the deleted one comes back new.
    ASSERT_TRUE(doc.OnEditUndo());
    std::vector<const CItemBase*> now = blocks();
    ASSERT_EQ(now.size(), before.size());
    const std::size_t back = static_cast<std::size_t>(d.m_blockList.FindLabel(deleted));
    for (std::size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == back) {
            EXPECT_EQ(std::find(lessOne.begin(), lessOne.end(), now[i]), lessOne.end());
        } else {
            EXPECT_EQ(now[i], lessOne[i < back ? i : i - 1]);
        }
    }
    // Undo of the move: only the moved gate is another object, back in its place; the
    // wires away from it kept their routes' storage. (The gate brought back by the first
    // undo is compared with itself: the one deleted is gone, and its address may be the
    // copy's.)
    const std::vector<const CItemBase*> afterFirstUndo = now;
    ASSERT_TRUE(doc.OnEditUndo());
    now = blocks();
    const std::vector<const LogicalPoint*> routesNow = routes();
    ASSERT_EQ(routesNow.size(), routesBefore.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == back) EXPECT_EQ(now[i], afterFirstUndo[i]);
        else EXPECT_EQ(now[i] == before[i], static_cast<int>(i) != moved);
    }
    EXPECT_EQ(d.m_blockList.At(moved)->m_y, 150);
    for (std::size_t i = 0; i < routesNow.size(); ++i) {
        const CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w.m_strFrom != "B15" && w.m_strTo != "B15" && w.m_strFrom != deleted && w.m_strTo != deleted) {
            EXPECT_EQ(routesNow[i], routesBefore[i]) << i;
        }
    }
    // A block holding a word the history does not keep (the PWM block's setting) is no
    // longer what its piece restores: it comes back as a copy, with the setting a copy has.
    const int pwm = d.m_blockList.FindLabel("P01");
    pwmAt(pwm).m_nSetting = 3;
    const CItemBase* pwmBefore = &pwmAt(pwm);
    ASSERT_TRUE(doc.OnEditRedo());
    ASSERT_TRUE(doc.OnEditRedo());
    EXPECT_EQ(WriteVfx(d, samples::FullModel), afterDelete);
    EXPECT_NE(&pwmAt(pwm - 1), pwmBefore);
    EXPECT_EQ(pwmAt(pwm - 1).m_nSetting, 0);
}

// The high-speed counter count follows the restored blocks, as the pool does.
TEST_F(UndoTest, HighSpeedCountersAreRecountedAfterUndoAndRedo)
{
    Diagram& d = doc.m_diagram;
    for (const char* label : {"B01", "B02"}) {
        auto& c = static_cast<CCounter&>(samples::AddBlock(d, 21, label, 100, 100, 2));
        c.m_nMode = 6;
        c.m_nCounterNo = doc.NamePool()->TakeNumbers(NumberKind::C, 1).at(0);
        ++d.m_nHsCounters;
        doc.PushUndo();
    }
    ASSERT_EQ(d.m_nHsCounters, 2);
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(d.m_nHsCounters, 1);
    EXPECT_FALSE(doc.NamePool()->IsNumberInUse(NumberKind::C, 2));
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(d.m_nHsCounters, 0);
    ASSERT_TRUE(doc.OnEditRedo());
    ASSERT_TRUE(doc.OnEditRedo());
    EXPECT_EQ(d.m_nHsCounters, 2);
    EXPECT_TRUE(doc.NamePool()->IsNumberInUse(NumberKind::C, 2));
}

TEST_F(UndoTest, ModelChangeAndReadingStartTheHistoryAgain)
{
    placeTimer("B01");
    ASSERT_TRUE(doc.ChangeModel(6));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.History().Last(), 0u);
    EXPECT_EQ(doc.History().Entry(0).blocks.Count(), 1u); // the diagram as it stood
}

} // namespace
