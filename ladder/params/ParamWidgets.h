#pragma once
// What the parameter dialogs' windows share: the validator of their edits (picture
// mask, accepted characters) and the one way a model's control state is shown on a
// widget.
#include "ladder/params/DialogControl.h"
#include "platform/LineEditRule.h"

#include <QString>
#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {
class StringTable;
}

namespace selvan {

// A text of the language resources as a QString.
QString ResourceText(const platform::StringTable& strings, int id);
// The large bold kind letter shown before a dialog's number list.
void StyleKindLetter(QLabel* letter);
// An editable number list whose Enter accepts the dialog at once (no inline completion).
void NoInlineCompletion(QComboBox* combo);

// The picture mask and character set of a value field: the field takes what they allow,
// with the literal characters of the picture filled in while typing ("123" becomes
// "12.3"). A change filled in or refused keeps the field's own undo: a filled-in change
// is one undo step, and the earlier steps stay.
class PictureRule : public QObject {
    Q_OBJECT
public:
    // Makes the rule `edit`'s; its picture and characters are set by ShowControlState.
    static void Install(QLineEdit* edit);
    void SetRules(const std::string& picture, const std::string& accepts);

private:
    explicit PictureRule(QLineEdit* edit);
    platform::EditTaken Take(const QString& held, const QString& offered, int cursor) const;

    std::string picture_;
    std::string accepts_;
};

// Shows `state` on `widget` (a QLabel, QLineEdit, QComboBox, QRadioButton or QGroupBox)
// with its signals blocked, so that showing never reports back as a user action.
void ShowControlState(QWidget* widget, const DialogControl& state);

} // namespace selvan
