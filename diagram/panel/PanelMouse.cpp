// The mouse on the panel view: keys pressed and released, the long press of SEL that
// opens the text displays, input terminals and the analog knobs.
#include "diagram/model/CItemBase.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/panel/PanelMachine.h"

#include <string>
#include <utility>

namespace dorvik {

// Shows the key as down but leaves its work to MouseRelease. SEL at the home level is the
// exception: it goes straight to the text editor when displays are open, and otherwise starts the
// long-press timer.
void PanelMouse::MousePress(const PanelGeometry& g, int x, int y)
{
    // A press whose release never came ends first.
    MouseLost();
    pressed_ = true;
    const int key = HitTestPanelKey(g, x, y);
    s_.m_lcd[LcdPressedKey] = key;
    if (key >= 0) s_.m_lcd[LcdKeyDown] = 1;
    if (host_.IsSimulating()) {
        s_.m_nAnaButtonDown = HitTestRectList(g.anaButtons.data(), 3 * g.analogChannels, x, y, 3 * g.analogChannels);
    }
    if (key != static_cast<int>(PanelKey::Sel) || s_.Level() != LevelHome || s_.m_bPanelPwEntry) return;
    if (s_.m_nActiveDisplays > 0 || s_.m_bTextDisplayMode) {
        textEdit_.TextDisplaySel();
        return;
    }
    // While monitoring, the online poll stops for the length of the press, and PwLongPress records
    // that endPress has to start it again.
    if (host_.IsMonitoring()) {
        host_.KillTimer(PanelTimer::OnlinePoll);
        host_.SetTimer(PanelTimer::LongPress, 2000);
        s_.m_nPanelPwState = PwLongPress;
    } else {
        host_.SetTimer(PanelTimer::LongPress, 2500);
    }
}

void PanelMouse::endPress()
{
    if (s_.Level() == LevelHome && !s_.m_bTextDisplayMode) {
        host_.KillTimer(PanelTimer::LongPress);
        if (host_.IsMonitoring() && s_.m_nPanelPwState == PwLongPress) {
            s_.m_nPanelPwState = PwBrowsing;
            host_.SetTimer(PanelTimer::OnlinePoll, 400);
        }
    }
    s_.m_lcd[LcdKeyDown] = 0;
}

void PanelMouse::MouseLost()
{
    // The exchange makes a second call harmless, so MousePress can call this first whether or not
    // a press is still open.
    if (!std::exchange(pressed_, false)) return;
    endPress();
    if (!host_.IsMonitoring()) s_.m_nAnaButtonDown = -1;
}

void PanelMouse::MouseRelease(const PanelGeometry& g, int x, int y)
{
    if (!std::exchange(pressed_, false)) return;
    endPress();
    const int key = HitTestPanelKey(g, x, y);
    // The key under the release counts, not the one first pressed: sliding from one key to another
    // and letting go works the second.
    if (key >= 0) keys_.Press(static_cast<PanelKey>(key));
    if (host_.IsMonitoring()) return;
    s_.m_nAnaButtonDown = -1;
    if (host_.IsSimulating()) {
        const int input = HitTestRectList(g.inputs.data(), static_cast<int>(g.inputs.size()), x, y, 12);
        if (input >= 0) host_.ToggleInput('I', input + 1);
        const int units = d_.m_settings.m_nExpUnits;
        // Four terminals per unit: 2 units test the first 8 rectangles, and a count outside 1..3
        // tests none.
        const int exp = HitTestRectList(g.expInputs.data(), 12, x, y, units >= 1 && units <= 3 ? 4 * units : 0);
        if (exp >= 0) host_.ToggleInput('X', exp + 1);
    }
    const int button = HitTestRectList(g.anaButtons.data(), 3 * g.analogChannels, x, y, 3 * g.analogChannels);
    // Buttons lie in threes per channel: index 7 is channel 2, button 1, a step down.
    if (button >= 0) AnalogButton(button / 3, button % 3);
}

void PanelMouse::MouseMove(const PanelGeometry& g, int x, int y, bool leftButton)
{
    s_.m_lcd[LcdKeyDown] = 0;
    if (s_.m_bPanelKeyLock) return;
    const int key = HitTestPanelKey(g, x, y);
    s_.m_lcd[LcdPressedKey] = key;
    if (key >= 0 && leftButton && pressed_) s_.m_lcd[LcdKeyDown] = 1;
}

void PanelMouse::RightButton()
{
    if (s_.m_bTextDisplayMode) return;
    if (s_.Level() == LevelHome) {
        if (s_.m_nActiveDisplays == 0) s_.m_bPanelKeyLock = !s_.m_bPanelKeyLock;
    } else if (s_.m_nLcdCursor == 0 && s_.Screen() == 2) {
        s_.m_bPanelKeyLock = !s_.m_bPanelKeyLock;
    }
}

void PanelMouse::AnalogButton(int k, int j)
{
    if (k < 0 || k > 3 || j < 0 || j > 2) return;
    auto& cell = s_.m_nAnaStepCell[static_cast<std::size_t>(k)];
    if (j == 0) {
        // The cursor goes 0, 2, 3 and back to 0; cell 1 is skipped because it holds the decimal
        // point.
        cell = cell == 0 ? 2 : cell == 2 ? 3 : 0;
        return;
    }
    host_.MarkModified();
    float& v = d_.m_fAnalog[static_cast<std::size_t>(k)];
    const bool up = j == 2;
    if (cell == 0) {
        if (!up && v >= 1.0f) v = v - 1;
        else if (up && v < 9.0f) v = v + 1;
    } else if (cell == 2) {
        // Counts in hundredths so that repeated steps do not drift: 2.5 down gives 250 - 10 + 0.1,
        // cut to 240, so 2.40. The added 0.1 keeps a product just under a whole number from being
        // cut one hundredth too low.
        if (!up && v >= 0.1f) v = static_cast<float>(static_cast<int>(v * 100 - 10 + 0.1) * 0.01);
        else if (up && v < 9.9f) v = static_cast<float>(static_cast<int>(v * 100 + 10 + 0.1) * 0.01);
    } else {
        if (!up && v >= 0.01f) v = static_cast<float>(static_cast<int>(v * 100 - 1 + 0.1) * 0.01);
        else if (up && v < 9.99f) v = static_cast<float>(static_cast<int>(v * 100 + 1 + 0.1) * 0.01);
    }
    const std::string label = "Ai0" + std::to_string(k + 1);
    const int index = d_.m_blockList.FindLabel(label);
    // The block labelled for the channel, Ai03 for k = 2, takes the new value too, provided it is
    // there.
    if (auto* a = BlockAs<CAinput>(d_.m_blockList.At(index))) a->m_fValue = v;
}

} // namespace dorvik
