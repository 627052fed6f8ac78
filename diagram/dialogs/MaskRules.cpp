/*
 * Pure functions on text, mask and caret positions, with no widget involved, so a field can ask
 * what to do before it changes anything. Mask and text are compared position by position.
 */
#include "diagram/dialogs/MaskRules.h"

namespace dorvik {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::string MaskValidText(std::string_view text, std::string_view mask)
{
    if (mask.empty()) return std::string(text);
    std::string out;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < text.size() && j < mask.size()) {
        const char c = text[i];
        if (isDigit(c)) {
            while (j < mask.size() && mask[j] != '#') out += mask[j++];
            // The mask ended in literals, so the digit has no place: "123" under "##." gives
            // "12.".
            if (j >= mask.size()) break;
            out += c;
        } else if (c == mask[j]) {
            out += c;
        } else {
            break;
        }
        ++i;
        ++j;
    }
    return out;
}

MaskCharDecision MaskOnChar(std::string_view mask, std::size_t textLength, std::size_t selStart, char c)
{
    constexpr char Backspace = 8;
    if (mask.empty()) return {MaskCharAction::Default};
    if (selStart >= mask.size() && c != Backspace) return {MaskCharAction::Ignore};
    // The cast keeps bytes from 0x80 up printable where char is signed and they would be negative.
    const bool printable = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (!printable) {
        if (c == Backspace && selStart != textLength) return {MaskCharAction::CaretLeft};
        return {MaskCharAction::Default};
    }
    const MaskCharAction place = selStart < textLength ? MaskCharAction::Overwrite : MaskCharAction::Default;
    const char m = mask[selStart];
    if (m == '#') return isDigit(c) ? MaskCharDecision{place} : MaskCharDecision{MaskCharAction::Ignore};
    if (c == m) return {place};
    if (isDigit(c)) {
        // Under "##.##" with the caret at 2, typing 3 finds the next '#' at 3, so one literal is
        // filled in and the key is then taken there.
        const std::size_t next = mask.find('#', selStart);
        if (next != std::string_view::npos) return {MaskCharAction::FillLiterals, next - selStart};
    }
    return {MaskCharAction::Ignore};
}

bool MaskDeleteAllowed(std::size_t textLength, std::size_t selStart, std::size_t selEnd)
{
    // Deleting elsewhere would shift later characters off their mask places: in "12.34", selection
    // 3 to 5 may go, 1 to 3 may not.
    if (selEnd == textLength) return true;
    return selStart == selEnd && textLength > 0 && selStart == textLength - 1;
}

} // namespace dorvik
