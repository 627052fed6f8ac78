// Whole scans over programs as a damaged file or the relay may leave them: random
// grids, links, block records, text screens and settings run through every step
// without a crash or a read outside a table (the sanitizers watch).
#include "ladder/panel/EmulatedPanel.h"
#include "ladder/panel/tests/PanelTestSupport.h"
#include "ladder/sim/BlockScanSteps.h"
#include "SolverFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace selvan {
namespace {

// Returns one constant time, so the outcome of a round depends on the seed and not on when the
// test is run.
class FixedLocalClock final : public LocalClock {
public:
    LocalDateTime Now() const override { return {3, 12, 30, 15, 6, 2026}; }
};

} // namespace

TEST(ScanRandom, RandomProgramsScanClean)
{
    std::mt19937 random(777);
    std::uniform_int_distribution<int> byte(0, 255);
    static constexpr std::uint8_t Letters[] = {'I', 'X', 'Q', 'Y', 'M', 'T', 'C', 'R', 'G', 'H', 'L', 'P', 'N', 'D', '-',
                                               'i', 'x', 'q', 'y', 'm', 't', 'c', 'r', 'g', '1', '5', '9', 'A', 'F', ' '};
    for (int round = 0; round < 25; ++round) {
        test::SolverFixture f;
        PanelState panel;
        test::FixedDigits digits;
        EmulatedPanel routines{*f.t, f.run, panel, digits};
        FixedLocalClock clock;
        BlockScanSteps steps(routines, clock);

        // Odd rounds use raw bytes, which seldom form a valid operand. Even rounds draw from
        // operand letters, digits, dashes and blanks, so that many more cells reach real contact
        // and coil handling.
        for (auto& b : f.t->LadderGrid) b = round % 2 ? static_cast<std::uint8_t>(byte(random)) : Letters[random() % std::size(Letters)];
        // About three quarters of the link bytes stay 0; the others take a random value.
        for (auto& b : f.t->LinkPlane) b = static_cast<std::uint8_t>(random() % 4 == 0 ? byte(random) : 0);
        for (auto& kind : f.t->BlockParamTable)
            for (auto& rec : kind)
                for (auto& b : rec) b = static_cast<std::uint8_t>(byte(random));
        for (auto& b : f.t->PwmParams) b = static_cast<std::uint8_t>(byte(random));
        for (auto& screen : f.t->TextScreens)
            for (auto& b : screen) b = static_cast<std::uint8_t>(byte(random));
        f.t->setting(Setting::ModelCode) = static_cast<std::int32_t>(random() % 64);
        // The ranges go past plain values on purpose: language runs from -1 to 7 and the first
        // option from -1 to 3. Model codes cover 0 to 63.
        f.t->DeviceLanguage = static_cast<int>(random() % 9) - 1;
        f.t->DeviceOptions[0] = static_cast<int>(random() % 5) - 1;
        for (int a : {Setting::SimA1, Setting::SimA2, Setting::SimA8})
            f.t->setting(a) = static_cast<std::int32_t>(random());
        // Called after the random grid and links are in place and before the first scan, so the
        // scans do not start from junctions of the empty program.
        RebuildJunctions(*f.t);
        // Twelve scans on the same tables let block states and text requests from one scan feed
        // the next.
        for (int s = 0; s < 12; ++s) {
            auto c = f.ctx();
            RunSimulationScan(c, steps);
        }
        EXPECT_GE(f.run.ActiveTextScreen, 0) << "round " << round;
        EXPECT_LE(f.run.ActiveTextScreen, 15) << "round " << round;
    }
}

} // namespace selvan
