/*
 * Draws one character cell by turning the glyph's stroke segments into device points and sending
 * each to a canvas as a move and a line. The pen width and both coordinates go through the same
 * truncation toward zero. The stroke pen exists only while the call runs.
 */
#include "lcd/PrintLcdChar.h"

#include "lcd/LcdStrokeFont.h"

#include <cmath>
#include <limits>

namespace lcd {

std::int32_t TruncateToDevice(double v)
{
    if (std::isnan(v)) return 0;
    // Both 32-bit limits are exact as doubles, so the two comparisons below leave only values the
    // cast can represent.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

namespace {

constexpr double DeviceOffsetX = 5.0;
constexpr double DeviceOffsetY = 120.0;

} // namespace

int StrokePenWidth(float penScale)
{
    const float product = 2.0f * penScale;
    return TruncateToDevice(static_cast<double>(product));
}

DevicePoint StrokeDevicePoint(float column, float row, std::int32_t top, int dx, int dy, float coordinateScale)
{
    const double s = coordinateScale;
    const double x = (CellWidthUnits * static_cast<double>(column) + dx) * s + DeviceOffsetX;
    // Only the cell and grid part is scaled: row 1, dy 3, top 0 and scale 5 give 120 + (12 + 3) *
    // 5 = 195.
    const double y = (static_cast<double>(top) + DeviceOffsetY) + (RowStepUnits * static_cast<double>(row) + dy) * s;
    return {TruncateToDevice(x), TruncateToDevice(y)};
}

void PrintLcdChar(StrokeCanvas& dc, std::uint8_t code, float column, float row, std::int32_t top,
                  const StrokeScales& scales)
{
    const PenHandle strokePen = dc.makeSolidPen(PenColour{0, 0, 0}, StrokePenWidth(scales.pen));
    const PenHandle callerPen = dc.selectPen(strokePen);
    for (const StrokeSegment& s : LcdStrokeFont::Glyph(code)) {
        const DevicePoint from = StrokeDevicePoint(column, row, top, s.x1, s.y1, scales.coordinate);
        const DevicePoint to = StrokeDevicePoint(column, row, top, s.x2, s.y2, scales.coordinate);
        dc.moveTo(from.x, from.y);
        dc.lineTo(to.x, to.y);
    }
    // The caller's pen goes back first, since a pen must not be current when it is released.
    dc.selectPen(callerPen);
    dc.releasePen(strokePen);
}

} // namespace lcd
