/*
 * Drives the simulated analog inputs through raw values and checks the on/off inputs I9 to I12
 * that ApplyAnalogDerivedInputs derives from them. One test follows a single input through a
 * sequence, the other compares models and modes.
 */
#include "ladder/sim/AnalogDerivedInputs.h"

#include <gtest/gtest.h>

#include <memory>

using namespace selvan;

TEST(AnalogDerivedInputs, InputsFollowTheirAnalogValuesWithHysteresis)
{
    auto t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    t->Mode.SimulationMode = true;
    std::uint8_t& i9 = *run.state(StateRow::I, 9);

    // The order of the steps matters because the tables are kept between them: 700 reads 1 on the
    // way down from 985 but 0 after 490. The input goes on at 980, off at 490, and holds its state
    // between.
    struct Step { int a1; int i9; };
    const Step steps[] = {{985, 1}, {700, 1}, {491, 1}, {490, 0}, {700, 0}, {979, 0}, {980, 1}};
    for (const Step& s : steps) {
        t->setting(Setting::SimA1) = s.a1;
        ApplyAnalogDerivedInputs(*t, run);
        EXPECT_EQ(i9, s.i9) << "A1 = " << s.a1;
    }
}

TEST(AnalogDerivedInputs, WhichInputsByModel)
{
    struct Case { int model; bool simulating; int i9, ia, ib, ic; };
    const Case cases[] = {
        {0, true, 1, 1, 0, 0},  {64, true, 1, 1, 0, 0}, {16, true, 1, 1, 1, 1}, {83, true, 1, 1, 1, 1},
        {8, true, 0, 0, 0, 0},  {24, true, 0, 0, 0, 0}, {16, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh tables for each case, so no held input state carries over from the previous model.
        auto t = std::make_unique<ProgramTables>();
        RunTimeTables run;
        t->setting(Setting::ModelCode) = c.model;
        t->Mode.SimulationMode = c.simulating;
        for (int s : {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4}) t->setting(s) = 999;
        ApplyAnalogDerivedInputs(*t, run);
        EXPECT_EQ(*run.state(StateRow::I, 9), c.i9) << c.model;
        EXPECT_EQ(*run.state(StateRow::I, 10), c.ia) << c.model;
        EXPECT_EQ(*run.state(StateRow::I, 11), c.ib) << c.model;
        EXPECT_EQ(*run.state(StateRow::I, 12), c.ic) << c.model;
    }
}
