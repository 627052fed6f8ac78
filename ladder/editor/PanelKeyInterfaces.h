#pragma once
// What the editor forwards to the emulated panel: the keys while the panel view is
// shown, and the panel's own key handling. The panel implements them.

namespace selvan {

// The emulated relay's own key handling, which acts on the current PanelKey when a key
// is released.
class PanelKeyHandler {
public:
    virtual ~PanelKeyHandler() = default;
    // Returns true when the key reached the relay's key handling, which has then
    // repainted the window or chosen not to; false when nothing was done.
    virtual bool PanelKeyPress() = 0;
    virtual void PanelEscape() = 0;
};

// The handler of a build without the panel's key handling: keys do nothing.
class InertPanelKeyHandler : public PanelKeyHandler {
public:
    bool PanelKeyPress() override { return false; }
    void PanelEscape() override {}
};

// The keys that the editor forwards while the panel view is shown.
class PanelKeyInput {
public:
    virtual ~PanelKeyInput() = default;
    virtual void PanelKeyDown(int key) = 0;
    virtual void PanelKeyUp(int key) = 0;
};

} // namespace selvan
