#pragma once
// Printing one LCD character cell of a text screen as pen strokes.
#include "lcd/StrokeCanvas.h"
#include "lcd/StrokeGlyph.h"

#include <cstdint>

namespace lcd {

// The two scales of the print job that the stroke printer reads: the coordinate scale
// (device units per glyph unit) and the pen scale. The print job sets them for the
// printer's resolution before its first page; the defaults are those of 600 dpi.
struct StrokeScales {
    float coordinate = 5.0f;
    float pen = 3.33f;
};

struct DevicePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

// Truncation toward zero into 32 bits, as every device coordinate of a printed page is
// cut. Values no print job produces (beyond the 32-bit range, not a number) saturate
// instead of being undefined.
std::int32_t TruncateToDevice(double v);

// Width of the stroke pen: trunc(2 * pen scale), the product formed in single
// precision (P 3.33 gives 6, not 7).
int StrokePenWidth(float penScale);

// Device point of grid point (dx, dy) in the cell at `column` (cells of 16 units) and
// `row` (row steps of 12 units), `top` device units down:
//   x = trunc((16 * column + dx) * S + 5),  y = trunc((top + 120) + (12 * row + dy) * S)
// evaluated in double precision from the single-precision inputs, truncated toward zero.
DevicePoint StrokeDevicePoint(float column, float row, std::int32_t top, int dx, int dy, float coordinateScale);

// Draws `code` at the cell (column, row) with a solid black pen StrokePenWidth wide,
// made for this call; the pen that was current on entry is current again on return.
// Blank codes and codes without a glyph draw nothing. Every segment starts with its own
// move.
void PrintLcdChar(StrokeCanvas& dc, std::uint8_t code, float column, float row, std::int32_t top,
                  const StrokeScales& scales);

} // namespace lcd
