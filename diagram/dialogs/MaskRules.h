#pragma once
// The rules of the masked numeric field: '#' in a mask stands for one digit, every
// other mask character for itself (a literal, in practice '.'), and the text is never
// longer than the mask. An empty mask imposes nothing.
#include <cstddef>
#include <string>
#include <string_view>

namespace dorvik {

// The longest start of `text` that fits `mask`: digits go to the next '#' (the literals
// in front of it are written in), a non-digit must equal the mask character at its
// place, otherwise the rest is dropped. "##.##": "1234" -> "12.34", "1.5" -> "1".
std::string MaskValidText(std::string_view text, std::string_view mask);

enum class MaskCharAction {
    Ignore,       // nothing happens
    Default,      // the edit control's own handling (insert, or a control character)
    Overwrite,    // the character replaces the one at the caret
    CaretLeft,    // backspace inside the text: the caret moves left, nothing is deleted
    FillLiterals, // the mask's literals from the caret are written, then the key again
};

struct MaskCharDecision {
    MaskCharAction action = MaskCharAction::Ignore;
    std::size_t fillLength = 0; // FillLiterals: how many literal characters
};

// What a typed character does, with the selection starting at `selStart` in a text of
// `textLength` characters. Backspace is character 8.
MaskCharDecision MaskOnChar(std::string_view mask, std::size_t textLength, std::size_t selStart, char c);

// The Delete key is let through only when the selection ends at the end of the text,
// or when nothing is selected and the caret stands before the last character.
bool MaskDeleteAllowed(std::size_t textLength, std::size_t selStart, std::size_t selEnd);

} // namespace dorvik
