/*
 * Checks what was typed into an operand field and turns a failed check into a notice. The tests
 * run in a fixed order: blank and line or D entries, then the letter, then whether the model has
 * that kind, and last the number. The result carries the text, the message values and the
 * selection that the notice and the field need.
 */
#include "ladder/editor/OperandField.h"

#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/program/Operands.h"

namespace selvan {

namespace {
bool isOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Letters that name an operand in a field: C, I, M, Q, R, T, X, Y and G in either case,
// H, L and P in upper case only (they are coils, never normally-closed contacts).
bool isOperandLetter(char c) { return isOneOf(c, "CIMQRTXYGcimqrtxyg") || isOneOf(c, "HLP"); }

bool modelHasKind(char letter, int model)
{
    switch (letter) {
    case 'G': case 'g': return ModelHasComparators(model);
    case 'H': return ModelHasTextDisplays(model);
    case 'L': return ModelHasDataLinks(model);
    case 'P': return ModelHasPwm(model);
    default: return true;
    }
}

OperandFieldCheck failed(OperandFieldError error, std::string text, std::vector<std::string> args, int start,
                         int length)
{
    OperandFieldCheck c;
    c.Error = error;
    c.Text = std::move(text);
    c.Args = std::move(args);
    c.SelectionStart = start;
    c.SelectionLength = length;
    return c;
}
} // namespace

OperandFieldCheck CheckOperandField(std::string_view field, int model)
{
    std::string text(field.substr(0, 2));
    // Only the first two characters count: " I1" is cut to " I" and becomes "I", which then fails
    // for want of a number. Two blanks become one and empty the field.
    if (text.size() == 2 && text[0] == ' ') text.erase(0, 1);
    OperandFieldCheck ok;
    if (text.empty()) return ok;
    const int whole = static_cast<int>(text.size());

    const char c = text[0];
    switch (c) {
    case ' ': return ok;                                // the field is emptied
    case '-': ok.Text = "--"; return ok;
    case 'D': ok.Text = "D-"; return ok;
    case 'd': ok.Text = "d-"; return ok;
    default: break;
    }
    if (!isOperandLetter(c)) return failed(OperandFieldError::NotAnOperand, text, {text}, 0, whole);
    if (!modelHasKind(c, model))
        return failed(OperandFieldError::KindMissing, text, {text, std::string(1, c)}, 0, whole);
    if (text.size() < 2 || !operandNumber(c, static_cast<unsigned char>(text[1]))) {
        const std::string highest(1, numberCharacter(operandMaxNumber(c)));
        // Selects the number position alone, after the letter; the arguments give the text and the
        // range from 1 to the highest number character.
        return failed(OperandFieldError::BadNumber, text, {text, "1", highest}, 1, 1);
    }
    ok.Text = text;
    return ok;
}

platform::Message OperandFieldMessage(const OperandFieldCheck& check, bool replacementField)
{
    platform::Message m;
    // Needs a failed check, and the three texts must have consecutive ids in the order of the
    // enum: BadNumber (2) gives FieldNotAnOperand + 1.
    m.textId = EditorText::FieldNotAnOperand + static_cast<int>(check.Error) - 1;
    m.captionId = replacementField ? EditorText::ReplacementFieldCaption : EditorText::FindFieldCaption;
    m.icon = platform::MessageIcon::Warning;
    m.beep = true;
    m.args = check.Args;
    return m;
}

} // namespace selvan
