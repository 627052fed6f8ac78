#pragma once
// What the parameter dialogs' windows share: the validator of their edits (picture
// mask, accepted characters) and the one way a model's control state is shown on a
// widget.
#include "ladder/params/DialogControl.h"

#include <QString>
#include <QValidator>

class QComboBox;
class QLabel;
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

// Accepts what the picture mask and the character set allow; literal characters of the
// picture are filled in while typing ("123" becomes "12.3").
class PictureValidator : public QValidator {
    Q_OBJECT
public:
    explicit PictureValidator(QObject* parent = nullptr) : QValidator(parent) {}
    void SetRules(const std::string& picture, const std::string& accepts);
    State validate(QString& input, int& pos) const override;

private:
    std::string picture_;
    std::string accepts_;
};

// Shows `state` on `widget` (a QLabel, QLineEdit, QComboBox, QRadioButton or QGroupBox)
// with its signals blocked, so that showing never reports back as a user action.
void ShowControlState(QWidget* widget, const DialogControl& state);

} // namespace selvan
