#pragma once
// Texts that the editor's dialogs store into fixed program fields (comment lines,
// symbol names): one line, at most so many bytes, never ending inside a UTF-8 sequence.
#include <cstddef>
#include <string>
#include <string_view>

namespace selvan {

// `text` up to its first line break or zero byte, cut to at most maxBytes bytes
// without splitting a character.
std::string CutTextField(std::string_view text, std::size_t maxBytes);

} // namespace selvan
