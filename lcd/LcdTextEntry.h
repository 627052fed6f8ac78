#pragma once
// What a one-line field of display characters (the fixed text of a text screen) takes of
// a change: the text comes in composed (an "e" and a combining accent as "é"), each
// character as the one its cell shows (a half-width ｱ as ア), and as far as the cells go.
#include <QString>

#include <optional>

namespace lcd {

struct LcdTextTake {
    QString text;                     // what the field holds after the change
    int cursor = 0;                   // the cursor in `text`
    std::optional<char32_t> refused;  // the first character no cell shows; the change is refused
};

// `held`: the field's text before the change (display characters only); `offered`: the
// text the change makes, with the cursor at `cursor` just after what it put in; `cells`:
// how many characters the field holds. A change that brings a character no cell shows is
// refused whole (the text stays `held`, `refused` names it). What the change puts in is
// cut to the cells left free; when none are free the change is refused without a word.
LcdTextTake TakeLcdText(const QString& held, const QString& offered, int cursor, int cells);

} // namespace lcd
