/*
 * Exercises the parameter dialogs of diagram blocks without showing a window. A scripted runner
 * stands in for the user: EditBlockParameters or RunPlacementDialog fills a data struct, the
 * runner hands it to a test's callback, and its return value acts as OK or Cancel. The tests then
 * look at what came back into the block, its pins and wires, the name pool, the run-time words and
 * the shown messages. Most tests build a small diagram with a fixture and address blocks by index
 * in the order they were placed. The later tests sweep over mode changes and block kinds rather
 * than single cases.
 */
#include "diagram/dialogs/BlockEditing.h"
#include "diagram/dialogs/tests/DialogFixture.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/editor/tests/EditorFixture.h"
#include "diagram/model/BlockFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace dorvik;
using dorvik::testing::DiagramFixture;

namespace {

// Answers every dialog with OK after letting the test change its data; `ok` false
// answers Cancel.
struct ScriptedRunner : BlockDialogRunner {
    bool ok = true;
    // Keeps the name of the last dialog asked for. It is not reset between edits, so a test that
    // wants to prove no dialog was opened must clear it first.
    std::string ran;
    // An empty callback leaves the data as the dialog was filled, which makes an OK without a
    // change possible.
    std::function<void(OperandDlgData&)> operand;
    std::function<void(TimerDlgData&)> timer;
    std::function<void(CounterDlgData&)> counter;
    std::function<void(RtcDlgData&)> rtc;
    std::function<void(ComparatorDlgData&)> comparator;
    std::function<void(PlainDlgData&)> plain;
    std::function<void(HmiDlgData&)> hmi;
    std::function<void(PwmDlgData&)> pwm;
    std::function<void(ShiftDlgData&)> shift;
    std::function<void(LinkDlgData&)> link;

    // Shared body of the overrides below. The callback runs whether or not `ok` is set, so a test
    // can change the data and then cancel, which proves that the changes are dropped.
    template <class D, class F>
    bool run(const char* name, D& d, const F& f)
    {
        ran = name;
        if (f) f(d);
        return ok;
    }
    bool RunOperand(OperandDlgData& d) override { return run("operand", d, operand); }
    bool RunHmi(HmiDlgData& d) override { return run("hmi", d, hmi); }
    bool RunPwm(PwmDlgData& d) override { return run("pwm", d, pwm); }
    bool RunShift(ShiftDlgData& d) override { return run("shift", d, shift); }
    bool RunLink(LinkDlgData& d) override { return run("link", d, link); }
    bool RunPlain(PlainDlgData& d) override { return run("plain", d, plain); }
    bool RunTimer(TimerDlgData& d) override { return run("timer", d, timer); }
    bool RunCounter(CounterDlgData& d) override { return run("counter", d, counter); }
    bool RunRtc(RtcDlgData& d) override { return run("rtc", d, rtc); }
    bool RunComparator(ComparatorDlgData& d) override { return run("comparator", d, comparator); }
};

// Collects the numbers of one block's pins in one direction. Being a set, it ignores order but
// also hides a pin listed twice, which is why callers compare the block's pin count as well.
std::set<std::string> pinNumbers(DiagramFixture& f, const std::string& label, int direction)
{
    std::set<std::string> out;
    for (const CPin& p : f.diagram.m_linkList.Pins())
        if (p.m_strLabel == label && p.PinDirection == direction) out.insert(p.PinNumber);
    return out;
}

} // namespace

// Starts each case with a fresh diagram holding one timer and changes its mode through the dialog.
// For 0->6 the block grows from four pins to six: input 3 and output 2 are added.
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
        // Read after the timer is placed, so the numbers it already holds are not counted as free
        // and the later difference comes from the mode change alone.
        const int freeBefore = f.diagram.m_pNamePool->FreeCount(NumberKind::T);
        ScriptedRunner runner;
        runner.timer = [&](TimerDlgData& d) { d.mode = c.to; };
        auto ctx = f.Context();
        EXPECT_EQ(EditBlockParameters(ctx, 0, runner), BlockEditResult::Finished);
        EXPECT_EQ(t.m_nMode, c.to);
        EXPECT_EQ(pinNumbers(f, "B01", PinInput), c.inputs);
        EXPECT_EQ(pinNumbers(f, "B01", PinOutput), c.outputs);
        EXPECT_EQ(t.m_nPins, c.pins);
        // Mode 6 is the one that needs a second timer number, so entering it takes a number and
        // leaving it gives one back. Changes among the other modes do neither.
        const bool took = c.to == 6 && c.from != 6;
        const bool gave = c.from == 6 && c.to != 6;
        if (took) {
            EXPECT_GT(t.m_nTimerNo2, 0);
            EXPECT_TRUE(f.diagram.m_pNamePool->IsNumberInUse(NumberKind::T, t.m_nTimerNo2));
        }
        if (gave) {
            EXPECT_EQ(t.m_nTimerNo2, -1);
        }
        // The bools count as 0 or 1: 0->6 expects one number fewer, 6->0 one more, and 0->2 the
        // same as before.
        EXPECT_EQ(f.diagram.m_pNamePool->FreeCount(NumberKind::T), freeBefore - took + gave);
        // Every pin sits where the layout of the new mode puts it.
        EXPECT_EQ(LayoutBlockPins(t, t.m_nMode, f.diagram.m_linkList), 0);
    }
}

// A link follows the meaning of its pin, not the pin's number: the preset is input 2 in mode 0 and
// input 3 in mode 2, so the wire from I01 has to change pins.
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
    // Index 1 is the timer, since I01 was placed first.
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(f.Pin("B01", "3", PinInput)->DriverLabel, "I01");
    EXPECT_EQ(f.Pin("B01", "2", PinInput)->DriverLabel, "");
    // One wire before and after: the link was moved, neither dropped nor doubled.
    EXPECT_EQ(f.diagram.m_wireList.Count(), 1u);
}

// Three timers use up the three numbers, so the change of B03 to mode 6 cannot get its second one.
// The refusal covers the mode and the pins, while the comment and preset from the same dialog are
// still stored.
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
    // Still 0, the value from before the edit. A timer that has given its second number back holds
    // -1 instead, as the mode change test shows.
    EXPECT_EQ(t.m_nTimerNo2, 0);
    EXPECT_EQ(pinNumbers(f, "B03", PinInput), (std::set<std::string>{"1", "2"}));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].textId, MsgNoFreeTimer);
}

// Takes one counter through three edits in a row, so each step starts from the state the previous
// one left and a high-speed count that drifted would show.
TEST(CounterModeChangeTest, HighSpeedCountAndPins)
{
    DiagramFixture f;
    f.Place(2, "I01");
    auto& c = f.Place<CCounter>(21, "B01", 0);
    f.Connect("I01", "B01", "1");
    ScriptedRunner runner;
    int mode = 6;
    // `mode` is captured by reference, so assigning it between the edits is enough to script the
    // next one.
    runner.counter = [&](CounterDlgData& d) { d.mode = mode; };
    auto ctx = f.Context();

    EditBlockParameters(ctx, 1, runner); // 0 -> 6: one more high-speed counter, input 1 unlinked
    EXPECT_EQ(f.diagram.m_nHsCounters, 1);
    EXPECT_EQ(f.Pin("B01", "1", PinInput)->DriverLabel, "");
    EXPECT_EQ(f.diagram.m_wireList.Count(), 0u);
    // The source end must be released too: a fan-out left at 1 would describe a wire that is gone.
    EXPECT_EQ(f.Pin("I01", "0", PinOutput)->FanOut, 0);

    mode = 7; // 6 -> 7: stays high-speed, gains input 5
    EditBlockParameters(ctx, 1, runner);
    // Modes 6 and 7 are both high-speed, so a change between them must not count the block a
    // second time.
    EXPECT_EQ(f.diagram.m_nHsCounters, 1);
    EXPECT_EQ(c.m_nPins, 7);
    EXPECT_EQ(pinNumbers(f, "B01", PinInput), (std::set<std::string>{"1", "2", "3", "4", "5"}));

    mode = 1; // 7 -> 1: loses input 5 and the high-speed count
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(f.diagram.m_nHsCounters, 0);
    EXPECT_EQ(c.m_nPins, 6);
    EXPECT_EQ(pinNumbers(f, "B01", PinInput), (std::set<std::string>{"1", "2", "3", "4"}));
}

// With preset 10 and count 25, mode 2 caps the count at 10, and 2->2 shows that the cap applies
// without a mode change. The cases 3->5, 5->3 and 0->1 keep 25, while 5->0, 2->4 and 2->7 end at
// 0.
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
        // The count is read from the run-time words, because the dialog's count goes there and not
        // into the block.
        EXPECT_EQ(f.run.Of(counter).m_nCount, c.count) << c.from << "->" << c.to;
    }
}

// Modes 3 and 4 have the reference at input 3, mode 0 at input 4. The test goes from 3 to 0 and on
// to 4, so the link has to move up and then down again.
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
    // Four inputs and one output. Going to mode 4 takes one input away, which gives the 4 expected
    // further down.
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

// A rename has to reach each place that stores the label: the block, the name pool, the wire's
// start, the driver of the fed pin and the block's own pins. One left behind would break the link,
// since they refer to each other by name.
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
    // Pool positions count from 0, so I01 is position 0 and I03 is position 2.
    EXPECT_FALSE(pool.IsInUse(NameKind::I, 0));
    EXPECT_TRUE(pool.IsInUse(NameKind::I, 2));
    // The model has eight inputs and one name is in use, so 7 are free. A value of 6 would mean
    // the old name was never released.
    EXPECT_EQ(pool.FreeCount(NameKind::I), 7);
    EXPECT_EQ(f.diagram.m_wireList.At(0)->m_strFrom, "I03");
    EXPECT_EQ(f.Pin("Q01", "1", PinInput)->DriverLabel, "I03");
    EXPECT_NE(f.Pin("I03", "0", PinOutput), nullptr);
}

// I0F has no place in the pool, so the rename has nothing to release for it. The danger is an
// unknown name being taken for position 0, which would free I01 while its block still uses it.
TEST(OperandEditTest, RenameOfAnUnknownLabelFreesNoOtherName)
{
    DiagramFixture f;
    f.Place(2, "I01");
    f.Place(2, "I0F"); // beyond the model's eight inputs
    ScriptedRunner runner;
    // Takes the label the dialog's list offers for the current one. I0F is not on offer and I01 is
    // taken, so this comes to I02.
    runner.operand = [](OperandDlgData& d) { d.label = d.labels.Chosen(d.label); };
    auto ctx = f.Context();
    EditBlockParameters(ctx, 1, runner);
    const CNamePool& pool = *f.diagram.m_pNamePool;
    EXPECT_EQ(f.diagram.m_blockList.At(1)->m_strLabel, "I02");
    EXPECT_TRUE(pool.IsInUse(NameKind::I, 0)); // I01 keeps its mark
    EXPECT_TRUE(pool.IsInUse(NameKind::I, 1));
}

// The arrays of simulated inputs count from 0 while the labels count from 1: Ai02 writes element 1
// and HS-I01 element 0.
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
    // The frequency is held twice, in the diagram's simulated input and in the block, and both
    // have to agree after the edit.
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
    // Copies the data before changing it, so `seen` holds what the dialog was filled with and can
    // be checked after the edit has returned. The comment "x" must be gone after Cancel.
    runner.plain = [&](PlainDlgData& d) { seen = d; d.comment = "x"; };
    runner.ok = false;
    auto ctx = f.Context();
    EXPECT_EQ(EditBlockParameters(ctx, 0, runner), BlockEditResult::Unchanged); // Cancel changes nothing
    EXPECT_EQ(f.diagram.m_blockList.At(0)->m_strComment, "");
    EXPECT_EQ(seen.info, "B01 AND");
    EXPECT_EQ(seen.type, -1);
    EditBlockParameters(ctx, 1, runner);
    EXPECT_EQ(seen.info, "High01 1 constant");
    EXPECT_EQ(seen.type, 14);
    // The two edits above left "plain" here. Once cleared, it stays empty unless one of the next
    // two calls opens a dialog.
    runner.ran.clear();
    EXPECT_EQ(EditBlockParameters(ctx, 2, runner), BlockEditResult::None);
    // The diagram holds three blocks, so index 7 names none. The result is the same as for the
    // split block at index 2.
    EXPECT_EQ(EditBlockParameters(ctx, 7, runner), BlockEditResult::None);
    EXPECT_EQ(runner.ran, "");
}

TEST(BlockEditTest, ClockStoresOnlyTheFieldsOfItsFinalMode)
{
    DiagramFixture f;
    auto& r = f.Place<CRTC>(22, "B01");
    // Differs from the 12 the dialog sets below, so a write to the hour would show. Mode 2 stores
    // the year and month, and the hour must stay 7.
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
    // Both flags start as true, so the checks at the end also fail if a dialog was never opened.
    bool modeEnabled = true;
    bool labelEnabled = true;
    runner.timer = [&](TimerDlgData& d) { modeEnabled = d.modeEnabled; };
    runner.operand = [&](OperandDlgData& d) { labelEnabled = d.labelEnabled; };
    // The argument puts the context into simulation, where the mode and the label may not be
    // changed.
    auto ctx = f.Context(true);
    EditBlockParameters(ctx, 0, runner);
    EditBlockParameters(ctx, 1, runner);
    EXPECT_FALSE(modeEnabled);
    EXPECT_FALSE(labelEnabled);
}

// Runs the dialog on blocks that are not in the diagram yet, so it must not take timer numbers,
// add pins or count high-speed counters.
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
    // Mode 7 is a high-speed mode, yet the count stays 0, because the dialog alone does not
    // register the counter.
    EXPECT_EQ(f.diagram.m_nHsCounters, 0);
    runner.ok = false;
    CComparator cmp;
    EXPECT_FALSE(RunPlacementDialog(ctx, cmp, runner));
    CAnd gate;
    // The runner still answers Cancel, so true can come only from the gate not asking it at all. A
    // caller may therefore treat true as "go on and place".
    EXPECT_TRUE(RunPlacementDialog(ctx, gate, runner)); // no dialog
}

// A comparator's and a clock switch's placement dialog: the words it shows are the
// block's, those it sets are stored, the current values go to the run-time words.
TEST(BlockEditTest, PlacementDialogStoresTheComparatorAndClockWords)
{
    DiagramFixture f;
    ScriptedRunner runner;
    runner.comparator = [](ComparatorDlgData& d) {
        d.mode = 3;
        d.reference = 2.5;
        d.param = 123;
        d.current1 = 1.0;
        d.current2 = 4.0;
        d.comment = "level";
    };
    runner.rtc = [](RtcDlgData& d) {
        d.mode = 1;
        d.comment = "clock";
    };
    auto ctx = f.Context();
    CComparator cmp;
    EXPECT_TRUE(RunPlacementDialog(ctx, cmp, runner));
    EXPECT_EQ(cmp.m_nMode, 3);
    EXPECT_FLOAT_EQ(cmp.m_fReference, 2.5f);
    EXPECT_EQ(cmp.m_nParam, 123);
    EXPECT_EQ(cmp.m_strComment, "level");
    // The run-time words can be reached through the block although it has not been placed in the
    // diagram.
    EXPECT_FLOAT_EQ(f.run.Of(cmp).m_fCurrent1, 1.0f);
    EXPECT_FLOAT_EQ(f.run.Of(cmp).m_fCurrent2, 4.0f);
    CRTC rtc;
    EXPECT_TRUE(RunPlacementDialog(ctx, rtc, runner));
    EXPECT_EQ(rtc.m_nMode, 1);
    EXPECT_EQ(rtc.m_strComment, "clock");
    // The clock callback still sets mode 1, so the mode 0 checked below shows that Cancel drops
    // it.
    runner.ok = false;
    CRTC cancelled;
    EXPECT_FALSE(RunPlacementDialog(ctx, cancelled, runner));
    EXPECT_EQ(cancelled.m_nMode, 0);
}

// The dialogs of a text display, a PWM, a shift register and a data link show the
// block's words and store what they return.
TEST(BlockEditTest, DisplayPwmShiftAndLinkDialogsShowAndStoreTheirWords)
{
    DiagramFixture f;
    auto& hmi = f.Place<CHMI>(10, "H01");
    auto& pwm = f.Place<CPWM>(11, "P01");
    auto& shift = f.Place<CShift>(12, "S01");
    auto& link = f.Place<CLink>(13, "L01");
    hmi.m_strComment = "screen";
    pwm.m_nWidth[2] = 30;
    pwm.m_nPeriod[2] = 60;
    shift.m_nOutputs = 5;
    link.m_nItemKind = 4;
    link.m_nFirstItem = 3;
    link.m_nLength = 4;
    link.m_nFirstWord = 9;
    f.diagram.m_nIdNumber = 10;
    ScriptedRunner runner;
    runner.hmi = [](HmiDlgData& d) {
        EXPECT_EQ(d.label, "H01");
        EXPECT_EQ(d.comment, "screen");
        EXPECT_EQ(d.option, 0);
        d.option = 1;
        d.comment = "hidden";
    };
    runner.pwm = [](PwmDlgData& d) {
        EXPECT_EQ(d.widths[2], 30);
        EXPECT_EQ(d.periods[2], 60);
        d.widths[7] = 5;
        d.periods[7] = 9;
    };
    runner.shift = [](ShiftDlgData& d) {
        EXPECT_EQ(d.steps, 5);
        EXPECT_EQ(d.outputKind, 0);
        d.steps = 3;
        d.outputKind = 1;
    };
    runner.link = [](LinkDlgData& d) {
        // The dialog has its own names for the link's words: item kind, first item, length and
        // first word arrive as kind index, first operand, count and first bit. Comparing arrays
        // checks the four in one step.
        EXPECT_EQ((std::array{d.link.m_nKindIndex, d.link.m_nFirstOperand, d.link.m_nCount, d.link.m_nFirstBit}),
                  (std::array{4, 3, 4, 9}));
        EXPECT_EQ(d.link.m_nDefaultGroup, 2);
        EXPECT_EQ(d.link.m_nLargest, 15); // the model's markers
        d.link.m_nGroupMode = 1;
        d.link.m_nKindIndex = 2;
        d.link.m_nFirstOperand = 1;
        d.link.m_nCount = 2;
        d.link.m_nFirstBit = 17;
    };
    auto ctx = f.Context();
    // The indexes follow the order of the Place calls: display, PWM, shift register, link. The
    // type of the block decides which callback runs.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(EditBlockParameters(ctx, i, runner), BlockEditResult::Finished);
    EXPECT_EQ(hmi.m_bHidden, 1);
    EXPECT_EQ(hmi.m_strComment, "hidden");
    EXPECT_EQ(pwm.m_nWidth[7], 5);
    EXPECT_EQ(pwm.m_nPeriod[7], 9);
    // Entry 2 was not touched in the dialog, so storing entry 7 must leave it at 30.
    EXPECT_EQ(pwm.m_nWidth[2], 30);
    EXPECT_EQ(shift.m_nOutputs, 3);
    EXPECT_EQ(shift.m_nOutputKind, 1);
    EXPECT_EQ((std::array{link.m_nMode, link.m_nItemKind, link.m_nFirstItem, link.m_nLength, link.m_nFirstWord}),
              (std::array{1, 2, 1, 2, 17}));
}

namespace {

// Every link is whole: the editor's invariants, and each wire's ends are pins of the
// blocks it names, each pin belongs to a block of the diagram.
std::string LinksWhole(const Diagram& d)
{
    // Gathers each fault as text and returns an empty string when there is none, so a failed
    // comparison with "" prints what is wrong.
    std::string out = editor::test::CheckLinkInvariants(d);
    for (const CWire& w : d.m_wireList) {
        // A wire stores pin ids, not positions, so the id is first turned into an index in the pin
        // list. The label check that follows needs a pin that was found.
        const CPin* from = d.m_linkList.At(editor::FirstPinIndexById(d.m_linkList, w.m_nStartPin));
        const CPin* to = d.m_linkList.At(editor::FirstPinIndexById(d.m_linkList, w.m_nEndPin));
        if (from && from->m_strLabel != w.m_strFrom) out += "wire from " + w.m_strFrom + " starts elsewhere; ";
        if (to && to->m_strLabel != w.m_strTo) out += "wire to " + w.m_strTo + " ends elsewhere; ";
    }
    for (const CPin& p : d.m_linkList.Pins())
        if (d.m_blockList.FindLabel(p.m_strLabel) < 0) out += "pin of missing block " + p.m_strLabel + "; ";
    return out;
}

} // namespace

// Every mode change of a timer, counter and comparator through its dialog, with each
// output feeding two blocks and each input driven (input "2" through a split pair, and
// one wire of output "0" split too): afterwards every wire starts and ends at an existing
// pin of the blocks it names and every input's driver fields match its wire.
TEST(ModeChangeTest, EveryModeChangeKeepsEveryLinkWhole)
{
    // Mode counts per block type. Pairs with equal modes are included, so this makes 49 + 64 + 25
    // = 138 edits, each on a new diagram.
    const struct Kind {
        int type;
        int modes;
    } kinds[] = {{20, 7}, {21, 8}, {23, 5}};
    for (const Kind& k : kinds) {
        for (int from = 0; from < k.modes; ++from) {
            for (int to = 0; to < k.modes; ++to) {
                SCOPED_TRACE(std::to_string(k.type) + ": " + std::to_string(from) + "->" + std::to_string(to));
                DiagramFixture f;
                auto& block = f.Place(k.type, "B01", from);
                int marker = 0;
                int input = 0;
                // A copy, because Place and Connect in the loop below add to the diagram's pin
                // list, and walking that list while it grows could leave the iterators invalid.
                std::vector<CPin> pins(f.diagram.m_linkList.Pins().begin(), f.diagram.m_linkList.Pins().end());
                for (const CPin& p : pins) {
                    if (p.m_strLabel != "B01") continue;
                    if (p.IsOutput()) {
                        for (int twice = 0; twice < 2; ++twice) {
                            // One character per marker block gives M01, M02 and so on, with M0A as
                            // the tenth, so the label keeps its length.
                            const std::string label = "M0" + std::string(1, "123456789ABCDEF"[marker++]);
                            f.Place(8, label);
                            f.Connect("B01", label, "1", p.PinNumber);
                        }
                    } else {
                        const std::string label = "I0" + std::to_string(++input);
                        f.Place(2, label);
                        f.Connect(label, "B01", p.PinNumber);
                    }
                }
                const std::size_t plain = f.diagram.m_wireList.Count(); // a split appends its second wire
                // Stops at the count taken before the splitting, so the halves that are appended
                // are not visited and split again.
                for (std::size_t w = 0; w < plain; ++w) {
                    // Fetched anew on each pass and not used after SplitWire, which adds to the
                    // wire list and may move its elements.
                    const CWire* wire = f.diagram.m_wireList.At(static_cast<std::ptrdiff_t>(w));
                    const CPin* end = editor::FirstPinById(f.diagram.m_linkList, wire->m_nEndPin);
                    ASSERT_NE(end, nullptr);
                    if ((wire->m_strTo == "B01" && end->PinNumber == "2") || wire->m_strTo == "M01") {
                        ASSERT_TRUE(editor::SplitWire(f.diagram, static_cast<int>(w)));
                    }
                }
                // Checked before the edit as well, so a broken setup stops the test here and is
                // not blamed on the mode change.
                ASSERT_EQ(LinksWhole(f.diagram), "");
                ScriptedRunner runner;
                runner.timer = [to](TimerDlgData& d) { d.mode = to; };
                runner.counter = [to](CounterDlgData& d) { d.mode = to; };
                runner.comparator = [to](ComparatorDlgData& d) { d.mode = to; };
                auto ctx = f.Context();
                EditBlockParameters(ctx, f.diagram.m_blockList.FindLabel("B01"), runner);
                EXPECT_EQ(LinksWhole(f.diagram), "");
                EXPECT_EQ(block.m_nPins, *PinCountOf(k.type, to));
                // The block's own count and the pins in the list are separate records. Comparing
                // both finds a pin left in the list as well as a count that was not updated.
                EXPECT_EQ(f.PinCount("B01"), block.m_nPins);
                EXPECT_EQ(LayoutBlockPins(block, to, f.diagram.m_linkList), 0);
            }
        }
    }
}

// Cancel, and an OK that gives back what the dialog was filled with, leave the diagram
// as it was and ask for no undo step; an OK that changes something does.
TEST(BlockEditTest, OnlyAChangeFinishesTheEdit)
{
    const std::pair<int, const char*> blocks[] = {{2, "I01"},  {3, "Ai01"}, {4, "HS-I01"}, {10, "H01"}, {11, "P01"},
                                                  {12, "S01"}, {13, "L01"}, {24, "B01"},    {14, "High01"},
                                                  {20, "B02"}, {21, "B03"}, {22, "B04"},    {23, "B05"}};
    for (const auto& [type, label] : blocks) {
        SCOPED_TRACE(label);
        DiagramFixture f;
        auto& block = f.Place(type, label);
        if (auto* t = dynamic_cast<CTimer*>(&block)) {
            // Neither 0.1 nor the 0.3 below has an exact binary form, so a value altered on its
            // way through the dialog and back would be reported as a change.
            t->m_fPreset1 = 0.1f;
            f.run.Of(*t).m_fCurrent1 = 2.5f;
        }
        if (auto* a = dynamic_cast<CAinput*>(&block)) a->m_fValue = 0.3f;
        ScriptedRunner runner;
        auto ctx = f.Context();
        // The callbacks are still empty here, so the first call is a plain Cancel and the second
        // an OK with the data untouched.
        runner.ok = false;
        EXPECT_EQ(EditBlockParameters(ctx, 0, runner), BlockEditResult::Unchanged);
        runner.ok = true;
        EXPECT_EQ(EditBlockParameters(ctx, 0, runner), BlockEditResult::Unchanged);
        runner.operand = [](OperandDlgData& d) { d.comment = "new"; };
        runner.plain = [](PlainDlgData& d) { d.comment = "new"; };
        // The timer, counter and comparator change a run-time value rather than a word of the
        // block, which must count as a change too.
        runner.timer = [](TimerDlgData& d) { d.current1 = 1.0; };
        runner.counter = [](CounterDlgData& d) { d.count = 3; };
        runner.rtc = [](RtcDlgData& d) { d.comment = "new"; };
        runner.comparator = [](ComparatorDlgData& d) { d.current2 = 4.0; };
        // Types 10 to 13 get no callback, so their third call is another OK without a change and
        // must still give Unchanged.
        const bool scripted = type != 10 && type != 11 && type != 12 && type != 13;
        EXPECT_EQ(EditBlockParameters(ctx, 0, runner),
                  scripted ? BlockEditResult::Finished : BlockEditResult::Unchanged);
    }
}

// The information line of a block without a dialog: its label and, for the constant
// inputs and the function blocks without settings, the name of its kind.
TEST(PlainBlockInfoText, NamesTheKindOfEveryBlockWithoutSettings)
{
    // Gives each id a text that contains the id, so the expected line tells which string was
    // looked up.
    platform::StringTable s;
    for (const int id : {62232, 61527, 62143, 61518, 61520, 61519, 61521, 61522, 61523, 61526, 61524})
        s.set(id, "t" + std::to_string(id));
    const std::map<int, std::string> named = {
        {14, "1 t62232"}, {15, "0 t62232"}, {16, "t61527"}, {17, "t62143"}, {24, "t61518"}, {25, "t61520"},
        {26, "t61519"}, {27, "t61521"}, {28, "t61522"}, {29, "t61523"}, {30, "t61526"}, {31, "t61524"},
    };
    // Not each number in the range has a block; those for which MakeBlock returns null are
    // skipped.
    for (int type = 0; type <= 40; ++type) {
        auto block = MakeBlock(type);
        if (!block) continue;
        block->m_strLabel = "B01";
        const auto it = named.find(type);
        // A kind outside the map still gets the space after its label, so the expected text is
        // "B01 " and not "B01".
        EXPECT_EQ(PlainBlockInfo(*block, s), "B01 " + (it == named.end() ? std::string() : it->second)) << type;
    }
}
