#pragma once
// What the parameter dialogs' windows share: the validator of their edits (picture
// mask, accepted characters) and the one way a model's control state is shown on a
// widget.
#include "ladder/params/DialogControl.h"
#include "platform/LineEditRule.h"

#include <QString>
#include <QObject>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {
class MessageSink;
class StringTable;
}

namespace selvan {

// A text of the language resources as a QString.
QString ResourceText(const platform::StringTable& strings, int id);
// The large bold kind letter shown before a dialog's number list.
void StyleKindLetter(QLabel* letter);
// An editable number list whose Enter accepts the dialog at once (no inline completion).
void NoInlineCompletion(QComboBox* combo);

// The picture mask, character set and length of a value field: the field takes what they
// allow, with the literal characters of the picture filled in while typing ("123" becomes
// "12.3"). Of a paste or a commit that does not fit, the field takes the longest start
// that does, and a message names what was left out and the picture the value is typed
// in; when nothing fits the message says so and the value stays. A key the field does
// not take is refused without a word. A change filled in, cut or refused keeps the
// field's own undo: a filled-in or cut change is one undo step, and the earlier steps
// stay.
class PictureRule : public QObject {
    Q_OBJECT
public:
    // Makes the rule `edit`'s; its picture, characters and length are set by
    // ShowControlState.
    static void Install(QLineEdit* edit);
    // The messages of every value field inside `dialog` go to `messages`.
    static void TellThrough(QWidget* dialog, platform::MessageSink& messages);
    void SetRules(const std::string& picture, const std::string& accepts, int maxLength);

private:
    explicit PictureRule(QLineEdit* edit);
    platform::EditTaken Take(const QString& held, const QString& offered, int cursor) const;
    // `text` as the field shows it: as it is, or with the picture's literals filled in;
    // nothing when the field does not take it.
    std::optional<QString> Shaped(const QString& text) const;

    std::string picture_;
    std::string accepts_;
    int maxLength_ = 0;
    platform::MessageSink* messages_ = nullptr;
};

// Shows `state` on `widget` (a QLabel, QLineEdit, QComboBox, QRadioButton or QGroupBox)
// with its signals blocked, so that showing never reports back as a user action.
void ShowControlState(QWidget* widget, const DialogControl& state);

} // namespace selvan
