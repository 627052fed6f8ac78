#pragma once
// What a one-line field of display characters (the fixed text of a text screen) takes of
// a change: each character as the user sees it (a letter with the combining marks after
// it) as the display character that shows it: the character itself, composed, where the
// display has it ("e" and a combining acute as "é"), else the one character of its
// compatibility form ("Ａ" as "A", "ｱ" as "ア"); and as far as the cells go.
#include <QString>
#include <QStringView>

#include <optional>

namespace lcd {

// The display character that `typed`, one character as the user sees it, is taken as;
// nothing when no cell shows it or its compatibility form.
std::optional<char32_t> LcdCharOfTyped(QStringView typed);

struct LcdTextTake {
    QString text;     // what the field holds after the change
    int cursor = 0;   // the cursor in `text`
    QString refused;  // the first character no cell shows, as the change put it in; the change is refused
    QString leftOut;  // what the change put in that found no free cell, as it was put in
};

// `held`: the field's text before the change (display characters only); `offered`: the
// text the change makes, with the cursor at `cursor` just after what it put in; `cells`:
// how many characters the field holds. A change that brings a character no cell shows is
// refused whole (the text stays `held`, `refused` names it). What the change puts in is
// cut to the cells left free, and `leftOut` is the rest; when none are free the text
// stays `held`.
LcdTextTake TakeLcdText(const QString& held, const QString& offered, int cursor, int cells);

} // namespace lcd
