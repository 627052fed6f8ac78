#pragma once
// What the key and mouse handlers of the ladder view ask of the editor window beyond
// painting and scrolling (EditorView): the pointer shape, the warning beep and the row
// popup menu. The GUI implements it; tests fake it.

namespace selvan {

class EditorInputWindow {
public:
    virtual ~EditorInputWindow() = default;
    // The window's pointer shape by its number (PointerShapes.h); 0 is the default arrow.
    virtual void SetPointerShape(int id) = 0;
    // The warning beep (the exclamation sound).
    virtual void WarningBeep() = 0;
    // The row popup menu (menu 2000) tracked at a point of the client area.
    virtual void TrackRowPopup(int x, int y) = 0;
};

} // namespace selvan
