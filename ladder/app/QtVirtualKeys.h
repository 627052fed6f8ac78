#pragma once
// The virtual-key code (see VirtualKeys.h) of a Qt key event, as the editor expects it
// in LastKey: letters and digits by their upper-case character, shifted symbols by the
// key that carries them on a US keyboard, keypad keys by their keypad codes.
#include <QKeyEvent>

namespace selvan {

// 0 when the key has no virtual-key code.
int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
inline int virtualKeyOf(const QKeyEvent& event) { return virtualKeyOf(event.key(), event.modifiers()); }

} // namespace selvan
