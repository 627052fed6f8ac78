// The mouse and keyboard on the device-panel view.
#include "ladder/editor/PanelLayout.h"
#include "ladder/panel/PanelViewInput.h"
#include "ladder/program/VirtualKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace selvan {
namespace {

constexpr int OX = 172, OY = 146;
constexpr int NumpadKey(int digit) { return vk::Numpad0 + digit; }

// Takes the place of the real key handling and logs what reaches it. Both pointers are borrowed
// and start out null, so SetUp has to set them before the first key event.
struct RecordingKeys : PanelKeyHandler {
    PanelState* panel = nullptr;
    EditorState* editor = nullptr;
    std::vector<std::pair<int, bool>> presses;   // PanelKey, SEL chord
    int escapes = 0;
    bool PanelKeyPress() override
    {
        // An event that armed no key is refused and leaves no entry. For an armed one the chord
        // flag is copied at the moment of the call, so it shows whether SEL was still held then.
        if (!editor->PanelKeyArmed) return false;
        presses.emplace_back(editor->PanelKey, panel->PanelSelModifier);
        return true;
    }
    void PanelEscape() override { ++escapes; }
};

struct InputFixture : ::testing::Test {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState editor;
    RunTimeTables run;
    PanelState panel;
    RecordingKeys keys;
    // Declared last because it is constructed from all the members above, which must exist first.
    PanelViewInput input{*t, editor, run, panel, keys};

    void SetUp() override
    {
        InitStartValues(*t);
        keys.panel = &panel;
        keys.editor = &editor;
        // The same origin goes into Frame(), so a pointer target worked out there lands on the
        // same item when it is fed to the input.
        input.SetOrigin(OX, OY);
        Model(0);
    }
    void Model(int model)
    {
        // The setting and the layout offsets must change together, since the frame is built from
        // both.
        t->setting(Setting::ModelCode) = model;
        SetPanelLayoutOffsets(editor.Layout, model);
    }
    // Built anew on each call, so it follows a change of model within a test.
    PanelFrame Frame() const { return MakePanelFrame(*t, editor.Layout, OX, OY); }
    void Press(int key)
    {
        input.KeyDown(key, {});
        input.KeyUp(key);
    }
    std::uint8_t I(int n) { return *run.state(StateRow::I, n); }
    std::uint8_t X(int n) { return *run.state(StateRow::X, n); }
    // Clicks at the pointer target of an item.
    void Click(int code)
    {
        // The optional is dereferenced unchecked: the code must be an item that has a target on
        // the current model. Simulation is not needed for that.
        const PanelPoint at = *ItemPointerTarget(Frame(), code);
        // The button calls take no position. They act where the last move left the pointer, so the
        // move comes first.
        input.MouseMove(at.x, at.y);
        input.LeftButtonDown();
        input.LeftButtonUp();
    }
};

TEST_F(InputFixture, KeyShapesCutCornersAndOverlapInKeyOrder)
{
    const PanelFrame f = Frame();
    const auto at = [&](int x, int y) { return KeyAt(f, f.KX + x, f.KY + y); };
    EXPECT_EQ(at(370, 141), PanelItem::Del);
    EXPECT_EQ(at(384, 156), 0);              // just outside DEL's cut corner
    // The four arrow probes span 50 pixels each way, x from 375 to 424 and y from 150 to 199,
    // around a centre that belongs to no key.
    EXPECT_EQ(at(399, 150), PanelItem::Up);
    EXPECT_EQ(at(400, 199), PanelItem::Down);
    EXPECT_EQ(at(375, 174), PanelItem::Left);
    EXPECT_EQ(at(424, 175), PanelItem::Right);
    EXPECT_EQ(at(440, 220), PanelItem::Ok);
    EXPECT_EQ(at(356, 220), PanelItem::Esc);
    EXPECT_EQ(at(444, 129), PanelItem::Sel);
    EXPECT_EQ(at(399, 174), 0);              // the middle of the cross
    // A round trip for every key code: a target in a cut corner would give 0, and one hidden by an
    // overlapping key would give that key's code.
    for (int key = 1; key <= 8; ++key) {
        const PanelPoint target = KeyPointerTarget(f, key);
        EXPECT_EQ(KeyAt(f, target.x, target.y), key) << key;
    }
}

TEST_F(InputFixture, OutsideASimulationOnlyTheKeysReact)
{
    Press(vk::Digit0 + 1);
    EXPECT_EQ(I(1), 0);
    Press(vk::Tab);
    EXPECT_EQ(input.FocusPanelKey, 0);
    Click(PanelItem::InputFirst);
    EXPECT_EQ(I(1), 0);
    const PanelPoint ok = KeyPointerTarget(Frame(), PanelItem::Ok);
    input.MouseMove(ok.x, ok.y);
    EXPECT_EQ(editor.PanelKey, PanelItem::Ok);
    input.LeftButtonDown();
    EXPECT_TRUE(editor.PanelKeyPressed);
    input.LeftButtonUp();
    // Neither Tab nor the click on the input switch left an entry. The assertion stops the test
    // here on a wrong count, because back() needs a filled vector.
    ASSERT_EQ(keys.presses.size(), 2u);   // the filtered digit key armed no item, then OK
    EXPECT_EQ(keys.presses.back().first, PanelItem::Ok);
    EXPECT_FALSE(editor.PanelKeyPressed);
}

TEST_F(InputFixture, DigitKeysByModel)
{
    t->Mode.SimulationMode = true;
    // On model 0 these keys address inputs that the simulation does not offer, so 7 to 12 must
    // stay off, while digit 2 below still switches its input.
    for (int key : {vk::Digit0 + 7, vk::Digit0 + 8, vk::Digit0 + 9, vk::Digit0, vk::letter('A'), vk::letter('B'),
                    vk::letter('C')})
        Press(key);
    for (int n = 7; n <= 12; ++n) EXPECT_EQ(I(n), 0) << n;
    Press(vk::Digit0 + 2);
    EXPECT_EQ(I(2), 1);

    Model(24);
    // A is left out here because it addresses input 10 just as 0 does. A press toggles, so A
    // afterwards turns input 10 from 1 back to 0.
    for (int key : {vk::Digit0 + 9, vk::Digit0, vk::letter('B'), vk::letter('C')}) Press(key);
    for (int n = 9; n <= 12; ++n) EXPECT_EQ(I(n), 1) << n;
    Press(vk::letter('A'));
    EXPECT_EQ(I(10), 0);

    // With X held the digits address the expansion inputs that the modules provide.
    t->DeviceOptions[5] = 1;
    input.KeyDown(vk::letter('X'), {});
    Press(vk::Digit0 + 3);
    // Digit 5 lies beyond what the one module provides, so even with X held it falls through to I5
    // and X5 stays 0.
    Press(vk::Digit0 + 5);
    input.KeyUp(vk::letter('X'));
    EXPECT_EQ(X(3), 1);
    EXPECT_EQ(I(5), 1);
    EXPECT_EQ(X(5), 0);
}

TEST_F(InputFixture, MonitoringAtHomeIgnoresTheArrows)
{
    t->Mode.MonitorMode = true;
    Press(NumpadKey(8));
    Press(NumpadKey(3));
    // The arrow is not dropped: it still reaches the handler, but with key 0 in place of Up. OK
    // passes unchanged.
    ASSERT_EQ(keys.presses.size(), 2u);
    EXPECT_EQ(keys.presses[0].first, 0);
    EXPECT_EQ(keys.presses[1].first, PanelItem::Ok);
}

TEST_F(InputFixture, KnobsChangeTheDigitAndDriveThePairedInput)
{
    t->Mode.SimulationMode = true;
    auto& a1 = t->setting(Setting::SimA1);
    a1 = 495;
    // Preset to on, so that at 494 the test sees the input being held and not switched on.
    run.state(StateRow::I, 9)[0] = 1;
    Click(KnobCode(1, 0));
    Click(KnobCode(1, 0));
    // Two clicks on the first knob bring the cursor to the units, so each later step changes the
    // value by 1.
    EXPECT_EQ(editor.AnalogDigitCursor[0], 2);
    Click(KnobCode(1, 1));
    EXPECT_EQ(a1, 494);
    EXPECT_EQ(I(9), 1);
    // Four more steps take 494 to 490, where the input drops. It comes on again at 980, so between
    // the two levels it keeps its state.
    for (int k = 0; k < 4; ++k) Click(KnobCode(1, 1));
    EXPECT_EQ(a1, 490);
    EXPECT_EQ(I(9), 0);
    a1 = 979;
    Click(KnobCode(1, 2));
    EXPECT_EQ(a1, 980);
    EXPECT_EQ(I(9), 1);
    // Hundreds at 905: up stops below 1000; down stops at 0.
    editor.AnalogDigitCursor[0] = 0;
    a1 = 905;
    // A step that would leave the range is refused whole and not clamped: 905 + 100 would be 1005,
    // so the value stays 905 and does not become 999. Likewise 50 - 100 leaves 50.
    Click(KnobCode(1, 2));
    EXPECT_EQ(a1, 905);
    a1 = 50;
    Click(KnobCode(1, 1));
    EXPECT_EQ(a1, 50);
}

TEST_F(InputFixture, SelChordOnTheNumericPad)
{
    input.KeyDown(NumpadKey(9), {});
    input.KeyDown(NumpadKey(8), {});
    input.KeyUp(NumpadKey(8));
    // SEL is released last. Having served as a chord it gives no press of its own, hence a single
    // entry, and its release clears the modifier.
    input.KeyUp(NumpadKey(9));
    ASSERT_EQ(keys.presses.size(), 1u);
    EXPECT_EQ(keys.presses[0], std::make_pair(PanelItem::Up, true));
    EXPECT_FALSE(panel.PanelSelModifier);
}

TEST_F(InputFixture, KeyUpLeavesTheRepaintToTheKeyHandlingThatTookTheKey)
{
    // A panel key reaches the key handling, which decides the repaint itself.
    input.KeyDown(NumpadKey(3), {});
    EXPECT_FALSE(input.KeyUp(NumpadKey(3)).repaint);
    ASSERT_EQ(keys.presses.size(), 1u);
    // Keys that reach nothing still repaint: Shift, and the SEL release that ends a chord.
    input.KeyDown(vk::Shift, {});
    EXPECT_TRUE(input.KeyUp(vk::Shift).repaint);
    input.KeyDown(NumpadKey(9), {});
    input.KeyDown(NumpadKey(8), {});
    EXPECT_FALSE(input.KeyUp(NumpadKey(8)).repaint);
    EXPECT_TRUE(input.KeyUp(NumpadKey(9)).repaint);
    // The two entries are OK and the chorded Up; Shift and the SEL release added none.
    EXPECT_EQ(keys.presses.size(), 2u);
}

TEST_F(InputFixture, RightClickArmsAndDisarmsSel)
{
    EXPECT_EQ(input.RightButtonDown().pointer, PanelPointer::SelChord);
    EXPECT_TRUE(panel.PanelSelModifier);
    EXPECT_EQ(input.RightButtonDown().pointer, PanelPointer::Arrow);
    EXPECT_FALSE(panel.PanelSelModifier);
    input.RightButtonDown();
    panel.PanelMenuState = PanelStates::MainMenu;
    panel.PanelEditActive = true;
    // SEL is armed again, so this click disarms it as before. With a menu open and an edit active
    // it also sends the one escape; the earlier clicks sent none.
    input.RightButtonDown();
    EXPECT_FALSE(panel.PanelSelModifier);
    EXPECT_EQ(keys.escapes, 1);
}

TEST_F(InputFixture, TabCyclesTheItemsOfTheModelAndShiftTabGoesBack)
{
    Model(16);
    t->DeviceOptions[5] = 1;
    t->Mode.SimulationMode = true;
    std::vector<int> cycle;
    // The model has 24 items, so the 25th Tab shows the wrap back to item 9.
    for (int k = 0; k < 25; ++k) {
        const PanelInputEffect effect = input.KeyDown(vk::Tab, {});
        input.KeyUp(vk::Tab);
        cycle.push_back(input.FocusPanelKey);
        ASSERT_TRUE(effect.movePointer.has_value());
        EXPECT_EQ(effect.pointer, PanelPointer::Hand);
    }
    const std::vector<int> expected{9,  10, 11, 12, 13, 14, 25, 26, 15, 16, 17, 18, 19,
                                    20, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 9};
    EXPECT_EQ(cycle, expected);
    input.KeyDown(vk::Shift, {});
    input.KeyDown(vk::Tab, {});
    // Going back from item 9, the first, wraps to 44, the last.
    EXPECT_EQ(input.FocusPanelKey, 44);
    input.KeyUp(vk::Shift);
    // Space operates the item under the pointer.
    const PanelPoint i3 = *ItemPointerTarget(Frame(), 11);
    // The position comes with the key, so no mouse move is needed: the focus jumps from 44 to item
    // 11, which is I3 as the inputs count from 9.
    input.KeyDown(vk::Space, i3);
    EXPECT_EQ(input.FocusPanelKey, 11);
    EXPECT_EQ(I(3), 1);
}

TEST_F(InputFixture, DoubleClickPerformsTheKeyThreeTimes)
{
    const PanelPoint del = KeyPointerTarget(Frame(), PanelItem::Del);
    input.MouseMove(del.x, del.y);
    input.LeftButtonDown();
    input.LeftButtonUp();
    // Arrives in place of the second button press. The first click gave one key press, so the
    // double click and its release account for the other two.
    input.DoubleClick();
    input.LeftButtonUp();
    EXPECT_EQ(keys.presses.size(), 3u);
}

TEST_F(InputFixture, HoldingTheLeftButtonStartsTheSelHoldOnModelsWithAnLcd)
{
    input.LeftButtonDown();
    EXPECT_TRUE(editor.SelHoldActive);
    input.LeftButtonUp();
    EXPECT_FALSE(editor.SelHoldActive);
    // The release above has already ended the hold, so the flag can only stay false if this model
    // starts none.
    Model(2);
    input.LeftButtonDown();
    EXPECT_FALSE(editor.SelHoldActive);
}

} // namespace
} // namespace selvan
