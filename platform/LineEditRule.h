#pragma once
// A rule for what a one-line field takes of each change, kept so that the field's own
// undo keeps working: a change the rule takes as it is goes in as the field made it; a
// change the rule alters (a paste cut to fit, characters put in their composed form) goes
// in as one undo step of its own in place of the change, and a change the rule refuses
// leaves the text and the earlier undo steps as they were. A QValidator that alters the
// text instead would make the field forget all of its undo steps.
//
// The rule holds for every way text comes into the field: keys, a paste from the keys or
// the context menu, an input method's commit, a drop, and the program's insert().
#include <QString>

#include <functional>

class QLineEdit;

namespace platform {

struct EditTaken {
    QString text;                  // the field's text after the change
    int cursor = 0;                // the cursor in `text`
    std::function<void()> notice;  // said once the field holds `text` (why a change was refused or cut); may be empty
};

// What a field takes when a change turns `held` into `offered`, the cursor at `cursor` in
// `offered` (just after what the change put in). Returning `held` refuses the change.
using EditRule = std::function<EditTaken(const QString& held, const QString& offered, int cursor)>;

// Makes `rule` the field's rule. Call it before anything else filters the field's events:
// what filters them first (Enter caught by the dialog) keeps doing so.
void SetEditRule(QLineEdit* edit, EditRule rule);

// The part of `offered` that a change put in, from `start` up to `end` (code units of
// `offered`): what `held` and `offered` do not share at their start (up to the cursor at
// `cursor`, just after what the change put in) and at their end (from the cursor), never
// through a character of two code units.
struct EditPart {
    qsizetype start = 0;
    qsizetype end = 0;
};
EditPart PartPutIn(const QString& held, const QString& offered, int cursor);

// `offered` with what the change put in composed (an "e" and a combining accent as "é"),
// in whole characters as the user sees them (a combining accent put in after a letter the
// field held is composed with that letter): the text and the cursor in it. What the
// change left as it was stays as it was.
EditTaken ComposeChange(const QString& held, const QString& offered, int cursor);

// Whether the change that `edit`'s rule is judging came from one key typed, not from a
// paste, a drop or an input method's commit. A change the rule refuses for want of room
// is then refused without a word, as a full field of the desktop refuses a key.
bool ChangeIsOneKey(const QLineEdit* edit);

// How a message names a text the user typed or pasted: as it was typed, a combining mark
// at its start on a dotted circle, a character that shows nothing (a control character)
// by its number ("U+0007"), a long text cut after 24 characters and "…".
QString NameTyped(QStringView typed);

// The rule of a field whose texts are limited as `fits` says: a change whose text fits
// is taken as it is; of one that does not, what it put in is taken from its start as far
// as the text still fits (a paste cut to fit); a
// change of which nothing fits leaves the text as it was.
EditTaken TakeWhatFits(const QString& held, const QString& offered, int cursor,
                       const std::function<bool(const QString&)>& fits);

// Whether `text` is a whole number from `bottom` to `top` as far as it is typed: nothing
// yet, a minus sign alone where `bottom` is below zero, or digits after an optional minus.
bool IsWholeNumberTyped(const QString& text, int bottom, int top);

// The rule of a field that takes such numbers only. (A QIntValidator takes the locale's
// group separators too and removes them when the field is left, which makes the field
// forget its undo steps.)
EditRule WholeNumberRule(int bottom, int top);

// The rule of a field whose every text matches `pattern` (a regular expression, whole)
// and which takes of each change what `shape` makes of it: the change as it is, another
// text in its place (a value falling back), or the text held (the change refused).
EditRule ShapeRule(const QString& pattern, std::function<QString(const QString& held, const QString& offered)> shape);

// Shows `text` in a field that has a rule, as it is, whatever the rule would say of it (a
// text the program holds, older than the rule's limit): the field takes it back as it is
// whenever undo or redo brings it back.
void ShowRuledText(QLineEdit* edit, const QString& text);

} // namespace platform
