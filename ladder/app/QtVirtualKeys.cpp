/*
 * Translates a Qt key in stages: keypad characters first, then the runs of letters, digits and
 * function keys by offset, then single keys through a switch. The order matters, because Qt gives
 * a keypad key the same key value as its twin on the main keyboard and tells them apart only by
 * KeypadModifier.
 */
#include "ladder/app/QtVirtualKeys.h"

#include "ladder/program/VirtualKeys.h"

namespace selvan {

namespace {

// Gives -1, not 0, for a key it does not handle, so that the caller goes on to the general
// mapping. Key_5 gives Numpad0 + 5.
int keypadKey(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vk::Numpad0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    // The decimal key yields a comma on some keyboard layouts, so both characters share one code.
    case Qt::Key_Period:
    case Qt::Key_Comma: return vk::Decimal;
    case Qt::Key_Slash: return vk::Divide;
    case Qt::Key_Enter: return vk::Return;
    default: return -1;   // not a keypad character: the keypad's arrows and the like map as usual
    }
}

} // namespace

int virtualKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    // Without this step first, a keypad 5 would come out as Digit0 + 5 and a keypad "*" as the
    // main keyboard's 8.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const int code = keypadKey(key);
        if (code >= 0) return code;
    }
    // Offsets work because both sets of codes run without gaps: Key_C gives LetterA + 2. Qt
    // reports the same Key_C with or without Shift, so case plays no part.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::LetterA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vk::Digit0 + (key - Qt::Key_0);
    // F13 and above fall through to the switch and end as 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vk::F1 + (key - Qt::Key_F1);

    switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    // Qt reports Shift+Tab as Key_Backtab; it is the same physical key.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_CapsLock: return vk::Capital;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_NumLock: return vk::NumLock;
    // Shifted digits of a US keyboard.
    case Qt::Key_Exclam: return vk::Digit0 + 1;
    case Qt::Key_At: return vk::Digit0 + 2;
    case Qt::Key_NumberSign: return vk::Digit0 + 3;
    case Qt::Key_Dollar: return vk::Digit0 + 4;
    case Qt::Key_Percent: return vk::Digit0 + 5;
    case Qt::Key_AsciiCircum: return vk::Digit0 + 6;
    case Qt::Key_Ampersand: return vk::Digit0 + 7;
    // Reached only without KeypadModifier; the keypad's "*" has already returned as Multiply. The
    // same holds for plus, minus, comma, period and slash below.
    case Qt::Key_Asterisk: return vk::Digit0 + 8;
    case Qt::Key_ParenLeft: return vk::Digit0 + 9;
    case Qt::Key_ParenRight: return vk::Digit0;
    // Punctuation keys, plain and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return vk::OemSemicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return vk::OemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less: return vk::OemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return vk::OemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return vk::OemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return vk::OemSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return vk::OemTilde;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return vk::OemOpenBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return vk::OemBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return vk::OemCloseBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return vk::OemQuote;
    default: return 0;
    }
}

} // namespace selvan
