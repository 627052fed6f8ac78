#pragma once
// The one rule of every dialog field whose text the program keeps in so many bytes
// (symbol names, comment lines, print titles, the find and replace texts): the text is
// UTF-8 and one line. While the user types, pastes or commits text from an input method,
// a field takes what fits and refuses the rest, and never drops what it already holds;
// on OK a text the user left as it was shown keeps its stored bytes, whatever they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace selvan {

// `text` up to its first line break or zero byte, cut to at most maxBytes bytes
// without splitting a character.
std::string CutTextField(std::string_view text, std::size_t maxBytes);

// A field's text after a change, and where the cursor stands in it (bytes).
struct FieldText {
    std::string text;
    std::size_t cursor = 0;
};

// What a field of `maxBytes` bytes holds when a change turns its text `held` into
// `offered` with the cursor at `cursor` (bytes into `offered`, just after anything put
// in). A change that only removes is taken. What it puts in is taken up to its first line
// break and as far as it fits beside the text that stays, whole characters only; when
// none of it fits the change is refused (nullopt) and the field keeps `held`, a selection
// it would have replaced included. A held text longer than the field (an older file's)
// takes nothing more until it is short enough.
std::optional<FieldText> TakeFieldChange(std::string_view held, std::string_view offered, std::size_t cursor,
                                         std::size_t maxBytes);

// The bytes OK stores into a field of `maxBytes` bytes that was shown `stored` and now
// shows `shown` (UTF-8): `stored` itself when the text is as it was shown; else the text
// as UTF-8 when it fits, one byte a character when only that fits (what is left of an
// older file's text that the user shortened), and at worst cut to the field.
std::string FieldBytesToStore(std::string_view stored, std::string_view shown, std::size_t maxBytes);

} // namespace selvan
