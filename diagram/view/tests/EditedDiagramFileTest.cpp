// Every diagram the editor makes is written, read back to the same diagram and written
// again to the same bytes: diagrams built by the editing operations themselves (placing
// with the mouse, connecting, splitting, pasting, mode changes, deleting), and random
// sequences of those operations.
#include "EditorFixture.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/model/VfxFile.h"

#include <gtest/gtest.h>

#include <random>

namespace dorvik {
namespace {

using test::EditorFixture;
using Bytes = std::vector<std::uint8_t>;

// Written, read with the document's models and written again: the same bytes. Empty
// when it holds, else what failed.
std::string RoundTrip(const CMirelPCDoc& doc)
{
    const Bytes first = WriteVfx(doc.m_diagram, doc.m_nModelIndex);
    VfxContent read;
    if (const VfxStatus st = ReadVfx(first, doc.Tables().models, read); !st) return "not read back: " + st.error;
    if (read.modelIndex != doc.m_nModelIndex) return "another model index";
    if (WriteVfx(read.diagram, read.modelIndex) != first) return "read back as another diagram";
    return {};
}

// The editing operations of one window on the fixture's document.
struct Editing : EditorFixture {
    editor::Selection sel;
    editor::DiagramEditor ed{doc, sel, messages};
    editor::DiagramClipboard clip;

    int PinIndex(const std::string& label, const std::string& number, int direction)
    {
        for (std::size_t i = 0; i < d().m_linkList.Count(); ++i) {
            const CPin& p = *d().m_linkList.At(static_cast<std::ptrdiff_t>(i));
            if (p.m_strLabel == label && p.PinNumber == number && p.PinDirection == direction)
                return static_cast<int>(i);
        }
        return -1;
    }
    bool Connect(const std::string& from, const std::string& fromPin, const std::string& to, const std::string& toPin)
    {
        const int a = PinIndex(from, fromPin, 1), b = PinIndex(to, toPin, 0);
        if (a < 0 || b < 0) return false;
        const CPin first = *d().m_linkList.At(a), second = *d().m_linkList.At(b);
        return ed.Connect(first, second);
    }
    std::string LastLabel() const
    {
        const auto& list = doc.m_diagram.m_blockList;
        return list.At(static_cast<std::ptrdiff_t>(list.Count() - 1))->m_strLabel;
    }
};

TEST(EditedDiagramFile, EveryEditingOperationGivesADiagramThatReadsBack)
{
    Editing f;
    const auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(RoundTrip(f.doc), "");
    };
    // Placing with the mouse: inputs, a gate, a timer, a counter, a comparator, outputs.
    f.Place(2, 100, 100);            // I01
    f.Place(2, 100, 200);            // I02
    f.Place(24, 300, 100);           // B01
    f.host.placementMode = 6;
    f.editor.OnDiagramReplaced();
    f.Place(20, 300, 300);           // B02, the two-time timer
    f.host.placementMode = 0;
    f.Place(21, 500, 300);           // B03
    f.Place(23, 500, 450);           // B04
    f.Place(5, 700, 100);            // Q01
    f.Place(8, 700, 300);            // M01
    f.editor.OnToolSelect();
    ASSERT_EQ(f.d().m_blockList.Count(), 8u);
    check("placing");

    ASSERT_TRUE(f.Connect("I01", "0", "B01", "1"));
    ASSERT_TRUE(f.Connect("I02", "0", "B01", "2"));
    ASSERT_TRUE(f.Connect("B01", "0", "Q01", "1"));
    ASSERT_TRUE(f.Connect("B01", "0", "B02", "1"));
    ASSERT_TRUE(f.Connect("B02", "0", "M01", "1"));
    check("connecting");

    // Splitting two wires: the second halves' outputs have no number text.
    const int wires = static_cast<int>(f.d().m_wireList.Count());
    EXPECT_EQ(f.ed.SplitToolClick(-1, 2), editor::SplitClickResult::Split);
    EXPECT_EQ(f.ed.SplitToolClick(-1, 0), editor::SplitClickResult::Split);
    ASSERT_EQ(static_cast<int>(f.d().m_wireList.Count()), wires + 2);
    ASSERT_GE(f.PinIndex("102", "", 1), 0);
    check("splitting");

    // Copying the gate, the timer and the pair between them, and pasting it.
    editor::ClearSelection(f.d(), f.sel);
    editor::SelectBlock(f.d(), f.sel, f.d().m_blockList.FindLabel("B01"));
    editor::SelectBlock(f.d(), f.sel, f.d().m_blockList.FindLabel("Q01"));
    f.ed.Copy(f.clip);
    EXPECT_EQ(f.ed.PasteAtPoint(f.clip, {200, 800}), editor::PasteResult::Pasted);
    check("pasting");

    // Mode changes of the timer, the counter and the comparator with their pins.
    for (const auto& [label, mode] : std::vector<std::pair<std::string, int>>{{"B02", 0}, {"B02", 2}, {"B03", 7},
                                                                              {"B03", 1}, {"B04", 3}}) {
        CItemBase* b = f.d().m_blockList.At(f.d().m_blockList.FindLabel(label));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(f.ed.ChangeMode(*b, mode)) << label << " " << mode;
        check(("mode " + std::to_string(mode) + " of " + label).c_str());
    }

    // Deleting the source of a pair takes the pair with it; arranging moves everything.
    editor::ClearSelection(f.d(), f.sel);
    editor::SelectBlock(f.d(), f.sel, f.d().m_blockList.FindLabel("I02"));
    f.ed.Delete();
    check("deleting");
    f.ed.AutoArrange();
    check("arranging");
    f.doc.OnEditUndo();
    check("undo");
}

// Random edit sequences (fixed seeds, so every run makes the same diagrams): whatever
// the editor makes reads back.
TEST(EditedDiagramFile, RandomEditSequencesReadBack)
{
    const int types[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Editing f;
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
        for (int step = 0; step < 45; ++step) {
            Diagram& d = f.d();
            const int blocks = static_cast<int>(d.m_blockList.Count());
            switch (pick(7)) {
            case 0:
            case 1: { // place, in a mode the block's dialog offers
                const int type = types[pick(static_cast<int>(std::size(types)))];
                f.host.placementMode = pick(type == 20 ? 7 : type == 21 ? 8 : type == 23 ? 5 : 1);
                f.editor.OnDiagramReplaced();
                f.Place(type, 40 + pick(900), 40 + pick(560));
                f.editor.OnToolSelect();
                break;
            }
            case 2:
            case 3: { // connect any output to any input; the rules may refuse
                std::vector<int> outs, ins;
                for (std::size_t i = 0; i < d.m_linkList.Count(); ++i)
                    (d.m_linkList.At(static_cast<std::ptrdiff_t>(i))->IsOutput() ? outs : ins).push_back(static_cast<int>(i));
                if (outs.empty() || ins.empty()) break;
                const CPin a = *d.m_linkList.At(outs[static_cast<std::size_t>(pick(static_cast<int>(outs.size())))]);
                const CPin b = *d.m_linkList.At(ins[static_cast<std::size_t>(pick(static_cast<int>(ins.size())))]);
                f.ed.Connect(a, b);
                break;
            }
            case 4: // split or re-join
                if (d.m_wireList.Count() > 0) f.ed.SplitToolClick(-1, pick(static_cast<int>(d.m_wireList.Count())));
                break;
            case 5: { // copy one block with what hangs on it and paste it lower
                if (blocks == 0) break;
                editor::ResolveSelection(d, f.sel);
                editor::ClearSelection(d, f.sel);
                editor::SelectBlock(d, f.sel, pick(blocks));
                f.ed.Copy(f.clip);
                f.ed.PasteAtPoint(f.clip, {40 + pick(900), 700 + pick(500)});
                break;
            }
            default: { // a mode change, or a deletion
                if (blocks == 0) break;
                CItemBase* b = d.m_blockList.At(pick(blocks));
                if (b->m_nType == 20) f.ed.ChangeMode(*b, pick(7));
                else if (b->m_nType == 21) f.ed.ChangeMode(*b, pick(8));
                else if (b->m_nType == 23) f.ed.ChangeMode(*b, pick(5));
                else {
                    editor::ResolveSelection(d, f.sel);
                    editor::ClearSelection(d, f.sel);
                    editor::SelectBlock(d, f.sel, pick(blocks));
                    f.ed.Delete();
                }
                break;
            }
            }
            const std::string problem = RoundTrip(f.doc);
            ASSERT_EQ(problem, "") << "after step " << step;
        }
    }
}

} // namespace
} // namespace dorvik
