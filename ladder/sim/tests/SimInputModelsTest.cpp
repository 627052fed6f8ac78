// The models behind the four simulation input dialogs: which inputs each relay model
// offers, what a click writes into the run-time tables and settings, and the analog
// digit cursor with its switching thresholds.
#include "ladder/sim/SimAnaInModel.h"
#include "ladder/sim/SimExtAnaInModel.h"
#include "ladder/sim/SimHighInModel.h"
#include "ladder/sim/SimInModel.h"
#include "ladder/sim/SimSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace selvan;

namespace {

// Fresh tables for one test or one case. The model code is written after the start values so that
// the number passed in is the one the input models find. They must be given the same tables and
// run object that the test then checks.
struct Tables {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    explicit Tables(int model = 0)
    {
        InitStartValues(*t);
        t->setting(Setting::ModelCode) = model;
    }
    std::uint8_t& state(StateRow row, int n) { return *run.state(row, n); }
};

// Finds the position of an operand in SimInOperands, which is the index the model's methods take,
// so the tests need not know the order of the table. Gives -1 when the operand is not listed, an
// index that Switch refuses.
int operandIndex(StateRow row, int number)
{
    for (int k = 0; k < SimInOperandCount; ++k)
        if (SimInOperands[static_cast<std::size_t>(k)].row == row && SimInOperands[static_cast<std::size_t>(k)].number == number)
            return k;
    return -1;
}

} // namespace

TEST(SimInModel, BoxIdsAreUniqueAndNameTheirOperand)
{
    std::set<int> ids;
    for (const SimInOperand& op : SimInOperands) {
        ids.insert(op.onBox);
        ids.insert(op.offBox);
    }
    // 78 ids are 39 operands with an on box and an off box each. The set drops duplicates, so an
    // id used twice would lower the count.
    EXPECT_EQ(ids.size(), 78u);
    EXPECT_EQ(SimInOperands[0].onBox, 101);
    EXPECT_EQ(SimInOperands[static_cast<std::size_t>(operandIndex(StateRow::X, 1))].offBox, 217);
    const auto box = simInBoxOfId(187);   // off box of MF
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->on);
    EXPECT_EQ(box->operand, operandIndex(StateRow::M, 15));
    // No box has the id 100, and the lookup then comes back empty.
    EXPECT_FALSE(simInBoxOfId(100));
}

TEST(SimInModel, AClickSetsTheStateAndTheChangeFlagOfItsOperand)
{
    Tables f;
    SimInModel model(*f.t, f.run);
    f.run.ForcedInputChanged.M[3] = 1;
    model.SetUp();
    EXPECT_EQ(f.run.ForcedInputChanged.M[3], 0);   // the set-up clears every flag

    EXPECT_TRUE(model.Switch(operandIndex(StateRow::I, 1), true));
    EXPECT_TRUE(model.Switch(operandIndex(StateRow::X, 12), true));
    // M15 was off already, yet the click still raises its change flag: the flag records that the
    // user set the operand, not that its value differs.
    EXPECT_TRUE(model.Switch(operandIndex(StateRow::M, 15), false));
    EXPECT_EQ(f.state(StateRow::I, 1), 1);
    EXPECT_EQ(f.state(StateRow::X, 12), 1);
    EXPECT_EQ(f.state(StateRow::M, 15), 0);
    EXPECT_EQ(f.run.ForcedInputChanged.I[1], 1);
    EXPECT_EQ(f.run.ForcedInputChanged.X[12], 1);
    EXPECT_EQ(f.run.ForcedInputChanged.M[15], 1);
    // A neighbour that was not clicked keeps its flag at 0.
    EXPECT_EQ(f.run.ForcedInputChanged.I[2], 0);
    EXPECT_TRUE(model.State(operandIndex(StateRow::I, 1)));

    EXPECT_TRUE(model.Switch(operandIndex(StateRow::I, 1), false));
    EXPECT_EQ(f.state(StateRow::I, 1), 0);
    // Valid indexes run from 0 to SimInOperandCount - 1. One below and one above are refused with
    // false.
    EXPECT_FALSE(model.Switch(-1, true));
    EXPECT_FALSE(model.Switch(SimInOperandCount, true));
}

TEST(SimInModel, InputsTheModelLacksAreDisabledAndRefuseClicks)
{
    struct Case { int model; int lastInput; };
    for (const Case c : {Case{0, 6}, Case{11, 6}, Case{66, 6}, Case{16, 8}, Case{83, 8}, Case{24, 12}, Case{12, 12}}) {
        Tables f(c.model);
        SimInModel model(*f.t, f.run);
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(model.Enabled(operandIndex(StateRow::I, n)), n <= c.lastInput) << c.model << " I" << n;
        EXPECT_TRUE(model.Enabled(operandIndex(StateRow::M, 15)));
        EXPECT_TRUE(model.Enabled(operandIndex(StateRow::X, 12)));
        if (c.lastInput < 12) {
            // A refused click must leave both the state and the change flag alone, or the
            // simulation would see an input that the model does not have.
            EXPECT_FALSE(model.Switch(operandIndex(StateRow::I, 12), true));
            EXPECT_EQ(f.state(StateRow::I, 12), 0);
            EXPECT_EQ(f.run.ForcedInputChanged.I[12], 0);
        }
    }
}

TEST(AnalogChannels, TextsAndStepsAtEachDigit)
{
    EXPECT_EQ(AnalogVoltText(0), "0.00 V");
    EXPECT_EQ(AnalogVoltText(491), "4.91 V");
    EXPECT_EQ(AnalogVoltText(999), "9.99 V");
    EXPECT_EQ(AnalogVoltText(5000), "9.99 V");   // a stray value never breaks the text
    EXPECT_EQ(AnalogCursorMark(0), "^     ");
    EXPECT_EQ(AnalogCursorMark(1), "  ^   ");
    EXPECT_EQ(AnalogCursorMark(2), "   ^  ");

    // The cursor picks the step: 0 for 100, 1 for 10, 2 for 1. A step that would leave the range 0
    // to 999 is dropped and not clamped: 990 up at the tenths would be 1000 and stays 990, and 99
    // down at the volts stays 99. 899 up at the volts just fits and gives 999.
    struct Step { int value, cursor, down, up; };
    for (const Step s : {Step{999, 0, 899, 999}, Step{899, 0, 799, 999}, Step{99, 0, 99, 199}, Step{100, 0, 0, 200},
                         Step{989, 1, 979, 999}, Step{990, 1, 980, 990}, Step{9, 1, 9, 19},
                         Step{998, 2, 997, 999}, Step{999, 2, 998, 999}, Step{0, 2, 0, 1}}) {
        EXPECT_EQ(AnalogStepDown(s.value, s.cursor), s.down) << s.value << "@" << s.cursor;
        EXPECT_EQ(AnalogStepUp(s.value, s.cursor), s.up) << s.value << "@" << s.cursor;
    }
}

TEST(SimAnaInModel, StepsSwitchTheInputWithHysteresis)
{
    Tables f(0);
    SimAnaInModel model(*f.t, f.run);
    model.SetUp();
    // A1 at 4.91 V with I9 on: one step down on the tenths digit gives 4.81 V and I9 off.
    f.t->setting(Setting::SimA1) = 491;
    f.state(StateRow::I, 9) = 1;
    // Each channel has its own cursor, which starts on the volts digit; this moves that of A1 to
    // the tenths.
    model.StepCursor(0);
    EXPECT_EQ(model.CursorMark(0), "  ^   ");
    model.Down(0);
    EXPECT_EQ(f.t->setting(Setting::SimA1), 481);
    EXPECT_EQ(model.ValueText(0), "4.81 V");
    EXPECT_FALSE(model.State(0));
    // Stepping up keeps it off until 9.80 V.
    model.StepCursor(0);
    model.StepCursor(0);   // around to the volts digit
    // Four volt steps take 481 to 881. The value passes the region where the input went off, but
    // that does not bring it back on.
    for (int i = 0; i < 4; ++i) model.Up(0);
    EXPECT_EQ(f.t->setting(Setting::SimA1), 881);
    EXPECT_FALSE(model.State(0));
    model.StepCursor(0);
    model.Up(0);   // 8.91 V
    EXPECT_FALSE(model.State(0));
    // The cursor is on the tenths again, so eight steps take 891 to 971, still just under the
    // switch-on level.
    for (int i = 0; i < 8; ++i) model.Up(0);   // 9.71 V
    EXPECT_FALSE(model.State(0));
    // 971 + 10 = 981 reaches the level of 980, and the input comes on.
    model.Up(0);   // 9.81 V
    EXPECT_TRUE(model.State(0));
    EXPECT_EQ(f.state(StateRow::I, 9), 1);
    // Up at 9.99 V on the volts digit does nothing.
    f.t->setting(Setting::SimA1) = 999;
    // The cursor still stands on the tenths from the steps above, so two moves bring it round past
    // the hundredths to the volts.
    model.StepCursor(0);
    model.StepCursor(0);
    model.Up(0);
    EXPECT_EQ(f.t->setting(Setting::SimA1), 999);

    // Off and On write a voltage as well as the state, 490 and 980, so that the value shown agrees
    // with the input.
    model.Off(1);
    EXPECT_EQ(f.t->setting(Setting::SimA2), 490);
    EXPECT_FALSE(model.State(1));
    model.On(1);
    EXPECT_EQ(f.t->setting(Setting::SimA2), 980);
    EXPECT_EQ(f.state(StateRow::I, 10), 1);
}

TEST(SimAnaInModel, ChannelsFollowTheModel)
{
    // a12 stands for the channels A1 and A2 and a34 for A3 and A4; the input models treat each
    // pair as present or absent together.
    struct Case { int model; bool a12, a34; };
    for (const Case c : {Case{0, true, false}, Case{66, true, false}, Case{8, false, false}, Case{24, false, false},
                         Case{16, true, true}, Case{52, true, true}}) {
        Tables f(c.model);
        // 990 and 985 lie above the switch-on level and 500 below it. I12, the input of A4, is set
        // beforehand to show that the set-up leaves it on at 5.00 V.
        f.t->setting(Setting::SimA1) = 990;
        f.t->setting(Setting::SimA3) = 985;
        f.t->setting(Setting::SimA4) = 500;
        f.state(StateRow::I, 12) = 1;
        SimAnaInModel model(*f.t, f.run);
        model.SetUp();
        EXPECT_EQ(model.Present(0), c.a12) << c.model;
        EXPECT_EQ(model.Present(3), c.a34) << c.model;
        EXPECT_EQ(model.TwoChannelLayout(), !c.a34) << c.model;
        EXPECT_EQ(model.ValueText(0), c.a12 ? "9.90 V" : "------");
        EXPECT_EQ(model.ValueText(2), c.a34 ? "9.85 V" : "------");
        // The set-up turns on inputs at 9.80 V or more, only on channels the model has,
        // and never turns one off.
        EXPECT_EQ(f.state(StateRow::I, 9), c.a12 ? 1 : 0) << c.model;
        EXPECT_EQ(f.state(StateRow::I, 11), c.a34 ? 1 : 0) << c.model;
        EXPECT_EQ(f.state(StateRow::I, 12), 1);
        // An absent channel ignores its buttons.
        if (!c.a12) {
            model.On(0);
            model.Down(0);
            EXPECT_EQ(f.t->setting(Setting::SimA1), 990);
        }
    }
}

TEST(SimExtAnaInModel, StepsA5ToA8WithoutDigitalInputs)
{
    // Model 8 has no analog inputs of its own, yet the expansion channels can be stepped.
    Tables f(8);
    SimExtAnaInModel model(*f.t);
    model.SetUp();
    model.Up(3);
    model.Up(3);
    EXPECT_EQ(f.t->setting(Setting::SimA8), 200);
    EXPECT_EQ(model.ValueText(3), "2.00 V");
    model.StepCursor(0);
    model.StepCursor(0);
    // With the cursor on the hundredths the step would give -1, so it is dropped.
    model.Down(0);   // 0 stays 0
    EXPECT_EQ(f.t->setting(Setting::SimA5), 0);
    // The stepping must not touch a single state in the run-time tables, since A5 to A8 switch no
    // digital input.
    for (auto& row : f.run.ElementStates)
        for (auto b : row) EXPECT_EQ(b, 0);
}

TEST(SimHighInModel, EntriesAreReadAsPositiveValues)
{
    struct Case { const char* entry; int value; };
    // At most six characters are read, so 1234567 gives 123456. Leading blanks are skipped and
    // reading stops at the first character that is no digit, so " 42x" gives 42. What has no
    // number in it, or a number below 1, counts as 1.
    for (const Case c : {Case{"250", 250}, Case{"999999", 999999}, Case{"1234567", 123456}, Case{"0", 1},
                         Case{"-5", 1}, Case{"abc", 1}, Case{"", 1}, Case{" 42x", 42}, Case{"000007", 7}})
        EXPECT_EQ(ParseHighSpeedEntry(c.entry), c.value) << c.entry;
}

TEST(SimHighInModel, OffSetsTheValueToOneAndLocksTheEntry)
{
    Tables f;
    ResetRunTimeTables(f.run, *f.t, ResetForm::Start);
    SimHighInModel model(*f.t);
    model.SetUp();
    EXPECT_EQ(model.ValueText(0), "000001");
    EXPECT_TRUE(model.Set(1, "5000"));
    EXPECT_EQ(f.t->setting(Setting::HighSpeedValue2), 5000);
    EXPECT_EQ(model.ValueText(1), "005000");
    // Off overwrites the 5000 with 1 and blocks the input: Set returns false and writes nothing
    // until On is called.
    model.Off(1);
    EXPECT_FALSE(model.Active(1));
    EXPECT_EQ(f.t->setting(Setting::HighSpeedValue2), 1);
    EXPECT_FALSE(model.Set(1, "77"));
    EXPECT_EQ(f.t->setting(Setting::HighSpeedValue2), 1);
    model.On(1);
    EXPECT_TRUE(model.Set(1, "77"));
    EXPECT_EQ(f.t->setting(Setting::HighSpeedValue2), 77);
    // There are two high-speed inputs, 0 and 1; index 2 is refused.
    EXPECT_FALSE(model.Set(2, "5"));
}
