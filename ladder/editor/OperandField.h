#pragma once
// The check of an operand field of the replace dialog (the operand to find and the
// replacement): an empty field passes; otherwise the field must name an operand that
// the model has, with a number within its kind's range, or a line ("--"), a D contact
// ("D-", "d-") or a blank.
#include "platform/Messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace selvan {

enum class OperandFieldError : int { None = 0, NotAnOperand = 1, BadNumber = 2, KindMissing = 3 };

struct OperandFieldCheck {
    OperandFieldError Error = OperandFieldError::None;
    std::string Text;                       // the field's text after the check (it may be completed)
    std::vector<std::string> Args;          // the values of the error text
    int SelectionStart = 0;                 // what the field selects for an error
    int SelectionLength = 0;
    bool Passed() const { return Error == OperandFieldError::None; }
};

// Checks a field of at most two characters for a model. A leading blank of a two-
// character field goes first; a one-character ' ' empties the field; '-', 'D', 'd'
// become "--", "D-", "d-".
OperandFieldCheck CheckOperandField(std::string_view field, int model);

// The error notice of a failed check: warning beep, the text by error and the caption
// of the find field or of the replacement field.
platform::Message OperandFieldMessage(const OperandFieldCheck& check, bool replacementField);

} // namespace selvan
