#include "diagram/dialogs/BlockEditing.h"
#include "diagram/dialogs/tests/DialogFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace dorvik;
using dorvik::testing::DiagramFixture;

namespace {

// Answers every dialog with OK after letting the test change its data; `ok` false
// answers Cancel.
struct ScriptedRunner : BlockDialogRunner {
    bool ok = true;
    std::string ran;
    std::function<void(OperandDlgData&)> operand;
    std::function<void(TimerDlgData&)> timer;
    std::function<void(CounterDlgData&)> counter;
    std::function<void(RtcDlgData&)> rtc;
    std::function<void(ComparatorDlgData&)> comparator;
    std::function<void(PlainDlgData&)> plain;

    template <class D, class F>
    bool run(const char* name, D& d, const F& f)
    {
        ran = name;
        if (f) f(d);
        return ok;
    }
    bool RunOperand(OperandDlgData& d) override { return run("operand", d, operand); }
    bool RunHmi(HmiDlgData&) override { ran = "hmi"; return ok; }
    bool RunPwm(PwmDlgData&) override { ran = "pwm"; return ok; }
    bool RunShift(ShiftDlgData&) override { ran = "shift"; return ok; }
    bool RunLink(LinkDlgData&) override { ran = "link"; return ok; }
    bool RunPlain(PlainDlgData& d) override { return run("plain", d, plain); }
    bool RunTimer(TimerDlgData& d) override { return run("timer", d, timer); }
    bool RunCounter(CounterDlgData& d) override { return run("counter", d, counter); }
    bool RunRtc(RtcDlgData& d) override { return run("rtc", d, rtc); }
    bool RunComparator(ComparatorDlgData& d) override { return run("comparator", d, comparator); }
};

std::set<std::string> pinNumbers(DiagramFixture& f, const std::string& label, int direction)
{
    std::set<std::string> out;
    for (const CPin& p : f.diagram.m_linkList.Pins())
        if (p.m_strLabel == label && p.PinDirection == direction) out.insert(p.PinNumber);
    return out;
}

} // namespace

TEST(TimerModeChangeTest, PinsAndTimerNumbersFollowTheMode)
{
    struct Case {
        int from, to;
        std::set<std::string> inputs, outputs;
        int pins;
        bool second; // holds a second timer number
    };
    const Case cases[] = {
        {0, 6, {"1", "2", "3"}, {"0", "1", "2"}, 6, true},  {6, 0, {"1", "2"}, {"0", "1"}, 4, false},
        {0, 2, {"1", "2", "3"}, {"0", "1"}, 5, false},      {2, 4, {"1", "2"}, {"0", "1"}, 4, false},
        {1, 6, {"1", "2", "3"}, {"0", "1", "2"}, 6, true},  {6, 5, {"1", "2", "3"}, {"0", "1"}, 5, false},
        {0, 4, {"1", "2"}, {"0", "1"}, 4, false},           {1, 3, {"1", "2", "3"}, {"0", "1"}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        DiagramFixture f;
        auto& t = f.Place<CTimer>(20, "B01", c.from);
        const int freeBefore = f.diagram.m_pNamePool->FreeCount(NumberKind::T);
        ScriptedRunner runner;
        runner.timer = [&](TimerDlgData& d) { d.mode = c.to; };
        auto ctx = f.Context();
        EXPECT_EQ(EditBlockParameters(ctx, 0, runner), BlockEditResult::Finished);
        EXPECT_EQ(t.m_nMode, c.to);
        EXPECT_EQ(pinNumbers(f, "B01", PinInput), c.inputs);
        EXPECT_EQ(pinNumbers(f, "B01", PinOutput), c.outputs);
        EXPECT_EQ(t.m_nPins, c.pins);
        const bool took = c.to == 6 && c.from != 6;
        const bool gave = c.from == 6 && c.to != 6;
        if (took) {
            EXPECT_GT(t.m_nTimerNo2, 0);
            EXPECT_TRUE(f.diagram.m_pNamePool->IsNumberInUse(NumberKind::T, t.m_nTimerNo2));
        }
        if (gave) {
            EXPECT_EQ(t.m_nTimerNo2, -1);
        }
        EXPECT_EQ(f.diagram.m_pNamePool->FreeCount(NumberKind::T), freeBefore - took + gave);
        // Every pin sits where the layout of the new mode puts it.
        EXPECT_EQ(LayoutBlockPins(t, t.m_nMode, f.diagram.m_linkList), 0);
    }
}

TEST(TimerModeChangeTest, PresetLinkMovesWithItsPin)
{
    DiagramFixture f;
    f.Place(2, "I01");
    f.Place(20, "B01", 0);
    f.Connect("I01", "B01", "2"); // the preset input of mode 0
    ScriptedRunner runner;
    runner.timer = [](TimerDlgData& d) {
        EXPECT_TRUE(d.lock1); // the linked preset cannot be typed
        d.mode = 2;
    };
    auto ctx = f.Context();
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(f.Pin("B01", "3", PinInput)->DriverLabel, "I01");
    EXPECT_EQ(f.Pin("B01", "2", PinInput)->DriverLabel, "");
    EXPECT_EQ(f.diagram.m_wireList.Count(), 1u);
}

TEST(TimerModeChangeTest, NoFreeTimerKeepsTheModeButStoresTheComment)
{
    DiagramFixture f; // three timers
    f.Place(20, "B01");
    f.Place(20, "B02");
    auto& t = f.Place<CTimer>(20, "B03");
    ScriptedRunner runner;
    runner.timer = [](TimerDlgData& d) {
        d.mode = 6;
        d.comment = "pump";
        d.preset1 = 7.5;
    };
    auto ctx = f.Context();
    EXPECT_EQ(EditBlockParameters(ctx, 2, runner), BlockEditResult::Refused);
    EXPECT_EQ(t.m_nMode, 0);
    EXPECT_EQ(t.m_strComment, "pump");
    EXPECT_FLOAT_EQ(t.m_fPreset1, 7.5f);
    EXPECT_EQ(t.m_nTimerNo2, 0);
    EXPECT_EQ(pinNumbers(f, "B03", PinInput), (std::set<std::string>{"1", "2"}));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].textId, MsgNoFreeTimer);
}

TEST(CounterModeChangeTest, HighSpeedCountAndPins)
{
    DiagramFixture f;
    f.Place(2, "I01");
    auto& c = f.Place<CCounter>(21, "B01", 0);
    f.Connect("I01", "B01", "1");
    ScriptedRunner runner;
    int mode = 6;
    runner.counter = [&](CounterDlgData& d) { d.mode = mode; };
    auto ctx = f.Context();

    EditBlockParameters(ctx, 1, runner); // 0 -> 6: one more high-speed counter, input 1 unlinked
    EXPECT_EQ(f.diagram.m_nHsCounters, 1);
    EXPECT_EQ(f.Pin("B01", "1", PinInput)->DriverLabel, "");
    EXPECT_EQ(f.diagram.m_wireList.Count(), 0u);
    EXPECT_EQ(f.Pin("I01", "0", PinOutput)->FanOut, 0);

    mode = 7; // 6 -> 7: stays high-speed, gains input 5
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(f.diagram.m_nHsCounters, 1);
    EXPECT_EQ(c.m_nPins, 7);
    EXPECT_EQ(pinNumbers(f, "B01", PinInput), (std::set<std::string>{"1", "2", "3", "4", "5"}));

    mode = 1; // 7 -> 1: loses input 5 and the high-speed count
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(f.diagram.m_nHsCounters, 0);
    EXPECT_EQ(c.m_nPins, 6);
    EXPECT_EQ(pinNumbers(f, "B01", PinInput), (std::set<std::string>{"1", "2", "3", "4"}));
}

TEST(CounterModeChangeTest, RetainedCountFollowsTheNewMode)
{
    struct Case {
        int from, to, count;
    };
    // Preset 10, count 25.
    const Case cases[] = {{2, 2, 10}, {3, 2, 10}, {5, 0, 0}, {2, 4, 0}, {3, 5, 25}, {5, 3, 25}, {0, 1, 25}, {2, 7, 0}};
    for (const Case& c : cases) {
        DiagramFixture f;
        auto& counter = f.Place<CCounter>(21, "B01", c.from);
        ScriptedRunner runner;
        runner.counter = [&](CounterDlgData& d) {
            d.mode = c.to;
            d.preset = 10;
            d.count = 25;
        };
        auto ctx = f.Context();
        EditBlockParameters(ctx, 0, runner);
        EXPECT_EQ(counter.m_nCount, c.count) << c.from << "->" << c.to;
    }
}

TEST(ComparatorModeChangeTest, ReferencePinFollowsTheGroup)
{
    DiagramFixture f;
    f.Place(3, "Ai01");
    auto& c = f.Place<CComparator>(23, "B01", 3);
    f.Connect("Ai01", "B01", "3"); // the reference of modes 3 and 4
    ScriptedRunner runner;
    int mode = 0;
    runner.comparator = [&](ComparatorDlgData& d) {
        d.mode = mode;
        d.comment = "level";
    };
    auto ctx = f.Context();
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(c.m_nPins, 5);
    EXPECT_EQ(pinNumbers(f, "B01", PinInput), (std::set<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(f.Pin("B01", "4", PinInput)->DriverLabel, "Ai01"); // the reference link moved along
    EXPECT_EQ(c.m_strComment, "level");

    mode = 4;
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(c.m_nPins, 4);
    EXPECT_EQ(pinNumbers(f, "B01", PinInput), (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(f.Pin("B01", "3", PinInput)->DriverLabel, "Ai01");
    EXPECT_EQ(LayoutBlockPins(c, c.m_nMode, f.diagram.m_linkList), 0);
}

TEST(OperandEditTest, RenameMovesReferencesAndNames)
{
    DiagramFixture f;
    f.Place(2, "I01");
    f.Place(5, "Q01");
    f.Connect("I01", "Q01", "1");
    ScriptedRunner runner;
    runner.operand = [](OperandDlgData& d) {
        EXPECT_EQ(d.labels.Chosen(""), "I01");
        d.label = "I03";
        d.comment = "start";
    };
    auto ctx = f.Context();
    EditBlockParameters(ctx, 0, runner);
    const CNamePool& pool = *f.diagram.m_pNamePool;
    EXPECT_EQ(f.diagram.m_blockList.At(0)->m_strLabel, "I03");
    EXPECT_EQ(f.diagram.m_blockList.At(0)->m_strComment, "start");
    EXPECT_FALSE(pool.IsInUse(NameKind::I, 0));
    EXPECT_TRUE(pool.IsInUse(NameKind::I, 2));
    EXPECT_EQ(pool.FreeCount(NameKind::I), 7);
    EXPECT_EQ(f.diagram.m_wireList.At(0)->m_strFrom, "I03");
    EXPECT_EQ(f.Pin("Q01", "1", PinInput)->DriverLabel, "I03");
    EXPECT_NE(f.Pin("I03", "0", PinOutput), nullptr);
}

TEST(OperandEditTest, RenameOfAnUnknownLabelFreesNoOtherName)
{
    DiagramFixture f;
    f.Place(2, "I01");
    f.Place(2, "I0F"); // beyond the model's eight inputs
    ScriptedRunner runner;
    runner.operand = [](OperandDlgData& d) { d.label = d.labels.Chosen(d.label); };
    auto ctx = f.Context();
    EditBlockParameters(ctx, 1, runner);
    const CNamePool& pool = *f.diagram.m_pNamePool;
    EXPECT_EQ(f.diagram.m_blockList.At(1)->m_strLabel, "I02");
    EXPECT_TRUE(pool.IsInUse(NameKind::I, 0)); // I01 keeps its mark
    EXPECT_TRUE(pool.IsInUse(NameKind::I, 1));
}

TEST(OperandEditTest, ValuesGoToTheSimulatedInputsOfTheChosenName)
{
    DiagramFixture f;
    f.Place(3, "Ai02");
    f.Place(4, "HS-I01");
    ScriptedRunner runner;
    runner.operand = [](OperandDlgData& d) {
        d.value = 2.5;
        d.frequency = 400;
    };
    auto ctx = f.Context();
    EditBlockParameters(ctx, 0, runner);
    EditBlockParameters(ctx, 1, runner);
    EXPECT_FLOAT_EQ(f.diagram.m_fAnalog[1], 2.5f);
    EXPECT_EQ(f.diagram.m_nHsFreq[0], 400);
    EXPECT_EQ(static_cast<CHSInput*>(f.diagram.m_blockList.At(1))->m_nFrequency, 400);
}

TEST(BlockEditTest, DialogChoiceCancelAndSplitBlocks)
{
    DiagramFixture f;
    f.strings.set(61518, "AND");
    f.strings.set(62232, "constant");
    f.Place(24, "B01");
    f.Place(14, "High01");
    f.Place(36, "101");
    ScriptedRunner runner;
    PlainDlgData seen;
    runner.plain = [&](PlainDlgData& d) { seen = d; d.comment = "x"; };
    runner.ok = false;
    auto ctx = f.Context();
    EXPECT_EQ(EditBlockParameters(ctx, 0, runner), BlockEditResult::Finished); // Cancel still finishes
    EXPECT_EQ(f.diagram.m_blockList.At(0)->m_strComment, "");
    EXPECT_EQ(seen.info, "B01 AND");
    EXPECT_EQ(seen.type, -1);
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(seen.info, "High01 1 constant");
    EXPECT_EQ(seen.type, 14);
    runner.ran.clear();
    EXPECT_EQ(EditBlockParameters(ctx, 2, runner), BlockEditResult::None);
    EXPECT_EQ(EditBlockParameters(ctx, 7, runner), BlockEditResult::None);
    EXPECT_EQ(runner.ran, "");
}

TEST(BlockEditTest, ClockStoresOnlyTheFieldsOfItsFinalMode)
{
    DiagramFixture f;
    auto& r = f.Place<CRTC>(22, "B01");
    r.m_nOnHour = 7;
    ScriptedRunner runner;
    runner.rtc = [](RtcDlgData& d) {
        EXPECT_EQ(d.onYear, "03"); // the dialog's default dates
        EXPECT_EQ(d.onMonth, 1);
        d.mode = 2;
        d.onYear = "05";
        d.onMonth = 6;
        d.onHour = 12;
    };
    auto ctx = f.Context();
    EditBlockParameters(ctx, 0, runner);
    EXPECT_EQ(r.m_nMode, 2);
    EXPECT_EQ(r.m_strOnYear, "05");
    EXPECT_EQ(r.m_nOnMonth, 6);
    EXPECT_EQ(r.m_nOnHour, 7);
}

TEST(BlockEditTest, ModeAndNameLockedWhileSimulating)
{
    DiagramFixture f;
    f.Place(20, "B01");
    f.Place(2, "I01");
    ScriptedRunner runner;
    bool modeEnabled = true;
    bool labelEnabled = true;
    runner.timer = [&](TimerDlgData& d) { modeEnabled = d.modeEnabled; };
    runner.operand = [&](OperandDlgData& d) { labelEnabled = d.labelEnabled; };
    auto ctx = f.Context(true);
    EditBlockParameters(ctx, 0, runner);
    EditBlockParameters(ctx, 1, runner);
    EXPECT_FALSE(modeEnabled);
    EXPECT_FALSE(labelEnabled);
}

TEST(BlockEditTest, PlacementDialogWritesModeAndParametersOnly)
{
    DiagramFixture f;
    ScriptedRunner runner;
    runner.timer = [](TimerDlgData& d) {
        d.mode = 6;
        d.preset2 = 3.5;
    };
    runner.counter = [](CounterDlgData& d) { d.mode = 7; };
    auto ctx = f.Context();
    CTimer timer;
    timer.SetLabel("B01");
    EXPECT_TRUE(RunPlacementDialog(ctx, timer, runner));
    EXPECT_EQ(timer.m_nMode, 6);
    EXPECT_FLOAT_EQ(timer.m_fPreset2, 3.5f);
    EXPECT_EQ(timer.m_nTimerNo2, 0); // numbers and pins are the placing's
    EXPECT_EQ(f.diagram.m_linkList.Count(), 0u);
    CCounter counter;
    EXPECT_TRUE(RunPlacementDialog(ctx, counter, runner));
    EXPECT_EQ(counter.m_nMode, 7);
    EXPECT_EQ(f.diagram.m_nHsCounters, 0);
    runner.ok = false;
    CComparator cmp;
    EXPECT_FALSE(RunPlacementDialog(ctx, cmp, runner));
    CAnd gate;
    EXPECT_TRUE(RunPlacementDialog(ctx, gate, runner)); // no dialog
}
