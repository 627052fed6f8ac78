#pragma once
// The kinds of the cursor columns of the ladder view: 0, 2, 4 the contact cells, 1, 3, 5
// the vertical-link positions right of them, 6 the coil cell.
#include <string_view>

namespace selvan {

constexpr int CoilCursorColumn = 6;
constexpr bool IsContactColumn(int c) { return c == 0 || c == 2 || c == 4; }
constexpr bool IsLinkColumn(int c) { return c == 1 || c == 3 || c == 5; }

// A coil letter that drives a function block: T, C, R, G, H, P or L.
constexpr bool IsBlockCoilLetter(char letter) { return std::string_view("TCRGHPL").find(letter) != std::string_view::npos; }

} // namespace selvan
