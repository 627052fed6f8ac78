#pragma once
// Whether a typed title can go into its field as it is. A title is kept as the program
// file keeps its comment lines and symbol names (UTF-8 bytes), within the field's bytes
// less the terminator, and on one line: the file holds no line feed or zero byte in a text.
#include <string_view>

namespace selvan {

enum class TitleFit { Fits, TooLong, LineBreak };

// `text` in UTF-8 against title field 0..7.
TitleFit PrintTitleFit(int index, std::string_view text);
// The bytes title field 0..7 holds.
int PrintTitleBytes(int index);

} // namespace selvan
