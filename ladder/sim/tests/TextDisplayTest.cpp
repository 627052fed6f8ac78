#include "BlockFixture.h"

#include <gtest/gtest.h>

using namespace selvan;
using selvan::test::BlockFixture;

TEST(TextDisplay, TheDisplayThatIsOnIsRenderedAndCopiedToTheActiveImage)
{
    BlockFixture f;
    f.drive(0, "I3", "H3");
    f.drive(1, "I7", "H7");

    f.setInput(3, true);
    f.fullScan();
    EXPECT_EQ(f.panel.calls, std::vector<std::string>{"RenderTextScreen(3)"});
    EXPECT_EQ(f.run.ActiveTextScreen, 3);
    EXPECT_EQ(f.run.ActiveTextImage[0], 103) << "the image rendered in this scan";

    // With H7 on too, H3's word is cleared by the solver and only H7 renders.
    f.panel.calls.clear();
    f.setInput(7, true);
    f.fullScan();
    EXPECT_EQ(f.panel.calls, std::vector<std::string>{"RenderTextScreen(7)"});
    EXPECT_EQ(f.run.ActiveTextScreen, 7);
    EXPECT_EQ(f.run.ActiveTextImage[47], 107);

    // H7 off: H3, still requested, is shown again.
    f.panel.calls.clear();
    f.setInput(7, false);
    f.fullScan();
    EXPECT_EQ(f.panel.calls, std::vector<std::string>{"RenderTextScreen(3)"});
    EXPECT_EQ(f.run.ActiveTextScreen, 3);
    EXPECT_EQ(f.run.ActiveTextImage[0], 103);

    f.panel.calls.clear();
    f.setInput(3, false);
    f.fullScan();
    EXPECT_TRUE(f.panel.calls.empty()) << "no display on, nothing rendered";
}

TEST(TextDisplay, WhileMonitoringTheHighestDisplayOnBecomesTheActiveScreen)
{
    BlockFixture f;
    f.t->Mode.SimulationMode = false;
    f.t->Mode.MonitorMode = true;
    // Coil words as the relay reported them; 129 is not "exactly on".
    f.run.Blocks.TextCoilWord[2] = 1;
    f.run.Blocks.TextCoilWord[9] = 1;
    f.run.Blocks.TextCoilWord[12] = 129;
    auto c = f.ctx();
    RunTextDisplays(c, f.steps);
    EXPECT_EQ(f.panel.calls, (std::vector<std::string>{"RenderTextScreen(2)", "RenderTextScreen(9)"}));
    EXPECT_EQ(f.run.ActiveTextScreen, 9);
    EXPECT_EQ(f.run.ActiveTextImage[0], static_cast<std::uint8_t>(9 + 200));

    // Simulating, the solver chooses the screen; the evaluator only copies the image.
    BlockFixture s;
    s.run.ActiveTextScreen = 4;
    s.run.Blocks.TextCoilWord[6] = 1;
    s.evaluate(Setting::ScanIndexH, 6, &ScanSteps::SimEvalTextDisplay);
    EXPECT_EQ(s.run.ActiveTextScreen, 4);
    EXPECT_EQ(s.run.ActiveTextImage[0], 106);

    s.panel.calls.clear();
    for (int n : {0, 16, -3}) s.evaluate(Setting::ScanIndexH, n, &ScanSteps::SimEvalTextDisplay);
    EXPECT_TRUE(s.panel.calls.empty());
}
