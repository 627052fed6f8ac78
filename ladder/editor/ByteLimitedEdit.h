#pragma once
// The dialog fields whose text the program keeps in so many bytes (symbol names, comment
// lines, print titles, the find and replace texts) follow one rule, TakeFieldChange: on a
// QLineEdit it holds for every way text comes in (keys anywhere in the text or over a
// selection, a paste, an input method's commit, a drop).
#include <cstddef>

class QLineEdit;
class QString;

namespace selvan {

// Makes `edit` a field of `maxBytes` bytes: it takes what fits of what comes in, composed
// (a letter and its combining accent as one character), and quietly refuses the rest, as
// a full field of the desktop does, and never drops what it holds. Its undo keeps every
// step: a paste cut to fit is one step, like any paste.
void LimitToBytes(QLineEdit* edit, std::size_t maxBytes);

// Shows a text the program holds in a field made by LimitToBytes, whole even when it is
// longer than the field (an older file's text, read as UTF-8): such a field takes nothing
// more until the user has shortened it.
void ShowFieldText(QLineEdit* edit, const QString& text);

} // namespace selvan
