#pragma once
// Picture masks and character filters of the parameter dialogs' edits.
//
// A picture is a comma-separated list of alternatives; in each, '#' stands for one
// digit and every other character for itself ("##.##,#.#,##"). A text is complete when
// it matches a whole alternative and may still grow when it matches the start of one.
#include <optional>
#include <string>
#include <string_view>

namespace selvan {

enum class PictureMatch { Complete, Partial, Invalid };

PictureMatch MatchPicture(std::string_view picture, std::string_view text);

// A text that does not match, made to match by filling in the literal characters that
// an alternative has where the text goes astray ("123" with "##.##" becomes "12.3").
// nullopt when no alternative can be reached that way.
std::optional<std::string> FillPictureLiterals(std::string_view picture, std::string_view text);

// Whether every character of `text` is one of `accepted` (an empty set accepts all).
bool AcceptsCharacters(std::string_view accepted, std::string_view text);

} // namespace selvan
