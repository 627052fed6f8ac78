// What a release on a block does while the diagram is simulated.
#include "diagram/sim/SimulationClicks.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace dorvik;

namespace {

struct Recorder : SimulationInput, ClickFeedback {
    std::vector<std::tuple<char, int, int>> switched;
    std::vector<int> cursors;
    int repaints = 0;
    void OperandSwitched(char kind, int n, int value) override { switched.emplace_back(kind, n, value); }
    void OpenHsValueDialog(int, LogicalPoint) override {}
    void CloseValueDialog() override {}
    void SetCursorShape(int cursor) override { cursors.push_back(cursor); }
    void Repaint() override { ++repaints; }
};

} // namespace

// Inputs, expansion inputs, markers and N markers switch by hand and report their operand;
// a high-speed input only shows its cursor; other blocks do nothing.
TEST(SimulationClicks, AReleaseSwitchesTheOperandBlocksByKind)
{
    struct Case {
        ItemType type;
        const char* label;
        std::vector<std::tuple<char, int, int>> switched;
        std::vector<int> cursors;
    };
    const Case cases[] = {
        {ItemType::Input, "I03", {{'I', 3, 1}}, {CursorToggle}},
        {ItemType::X, "X02", {{'X', 2, 1}}, {CursorToggle}},
        {ItemType::Marker, "M05", {{'M', 5, 1}}, {CursorToggle}},
        {ItemType::NMarker, "N04", {{'N', 4, 1}}, {CursorToggle}},
        {ItemType::HsInput, "HS-I01", {}, {CursorHsInput}},
        {ItemType::Output, "Q01", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMirelPCDoc doc;
        DiagramRunState run;
        auto made = MakeBlock(static_cast<int>(c.type));
        made->SetLabel(c.label);
        CItemBase& block = *made;
        doc.m_diagram.m_blockList.Append(std::move(made));
        SimulationClicks clicks(doc, run);
        Recorder window;
        clicks.SetInput(&window);
        clicks.Release(0, window);
        EXPECT_EQ(window.switched, c.switched);
        EXPECT_EQ(window.cursors, c.cursors);
        const bool switched = !c.switched.empty();
        EXPECT_EQ(run.Of(block).m_nValue, switched ? 1 : 0);
        EXPECT_EQ(run.Of(block).m_bUserSet, switched ? 1 : 0);
        EXPECT_EQ(window.repaints, switched ? 1 : 0);
        // Beside every block a release does nothing.
        clicks.Release(-1, window);
        EXPECT_EQ(window.switched.size(), c.switched.size());
    }
}
