#pragma once
// The ladder element symbols of the printed and previewed pages: contacts, coils, coil
// functions, wires and vertical link pieces, each drawn by its code at a cell of the page.
#include "ladder/print/PageDrawing.h"

#include <cstdint>

namespace selvan {

// Draws the symbol of `code` with its cell origin at column `col` (24-unit columns, the
// page's column offset included) and row `row` (24-unit rows) below `top` (device units):
// point (dx, dy) lies at x = trunc((24 col + dx) S + 5), y = trunc(top + 120 + (24 row + dy) S).
// A code without a symbol draws nothing. On return the pen is 3 x PenScale wide.
void DrawElementSymbol(PageDc& dc, std::uint8_t code, float col, float row, int top);

} // namespace selvan
