// What a press on a block does while a relay is monitored.
#include "diagram/link/MonitorClicks.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace dorvik;

// Only input and marker blocks force their bit, to the other state than the one the
// relay last reported; the block keeps showing the reported state.
TEST(MonitorClicks, OnlyInputAndMarkerBlocksForceTheirBitToTheOtherState)
{
    struct Case {
        ItemType type;
        const char* label;
        int reported;
        std::vector<std::pair<std::string, int>> forced;
    };
    const Case cases[] = {
        {ItemType::Input, "I01", 0, {{"I01", 1}}},
        {ItemType::Marker, "M03", 1, {{"M03", 0}}},
        {ItemType::X, "X01", 0, {}},
        {ItemType::NMarker, "N01", 0, {}},
        {ItemType::HsInput, "HS-I01", 0, {}},
        {ItemType::Output, "Q01", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DiagramRunState run;
        std::vector<std::pair<std::string, int>> forced;
        MonitorClicks clicks(run, [&](const std::string& label, int state) { forced.emplace_back(label, state); });
        auto block = MakeBlock(static_cast<int>(c.type));
        block->SetLabel(c.label);
        run.Of(*block).m_nValue = c.reported;
        clicks.Press(block.get());
        EXPECT_EQ(forced, c.forced);
        EXPECT_EQ(run.Of(*block).m_nValue, c.reported);
    }
    // Beside every block, and without a way to force bits, nothing.
    DiagramRunState run;
    int calls = 0;
    MonitorClicks(run, [&](const std::string&, int) { ++calls; }).Press(nullptr);
    EXPECT_EQ(calls, 0);
    auto input = MakeBlock(static_cast<int>(ItemType::Input));
    input->SetLabel("I01");
    MonitorClicks(run, nullptr).Press(input.get());
}
