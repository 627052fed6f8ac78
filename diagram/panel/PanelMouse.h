#pragma once
// The mouse on the panel view: keys pressed and released, the long press of SEL that
// opens the text displays, input terminals and the analog knobs.
#include "diagram/panel/PanelGeometry.h"
#include "diagram/panel/PanelScreenBase.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

class PanelKeys;
class TextDisplayEditor;

class PanelMouse : public PanelScreenBase {
public:
    PanelMouse(Diagram& diagram, PanelHost& host, PanelState& state,
               PanelKeys& keys, TextDisplayEditor& textEdit)
        : PanelScreenBase(diagram, host, state), keys_(keys), textEdit_(textEdit)
    {
    }

    void MousePress(const PanelGeometry& g, int x, int y);
    // Does the key, input or knob under the release of a press the panel kept the mouse
    // for since; any other release does nothing.
    void MouseRelease(const PanelGeometry& g, int x, int y);
    void MouseMove(const PanelGeometry& g, int x, int y, bool leftButton);
    // The panel lost the mouse while its left button was held (another diagram came up,
    // a menu, a dialog or another window took the keys, the panel was hidden, or the
    // release went elsewhere): the key is let go and nothing is done, no long press
    // either.
    void MouseLost();
    void RightButton();
    // The analog button j (0 digit select, 1 down, 2 up) of channel k (0..3).
    void AnalogButton(int k, int j);

private:
    // What a release ends before it acts: the long press of SEL and the key shown down.
    void endPress();

    PanelKeys& keys_;
    TextDisplayEditor& textEdit_;
    bool pressed_ = false; // the left press was seen and the mouse kept since
};

} // namespace dorvik
