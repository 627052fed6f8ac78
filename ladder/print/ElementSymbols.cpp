/*
 * Draws one ladder element from a constant table that gives each byte code up to five line
 * segments in page units. DrawElementSymbol finds the code's row, scales every end point to device
 * units and strokes it with the pen class named in the segment. The coil's circle is not a line,
 * so it is drawn apart from the table.
 */
#include "ladder/print/ElementSymbols.h"

#include <array>
#include <span>

namespace selvan {

namespace {

// Pen classes map to widths in penWidth: B is 5, D is 4, and A and C share the default of 3.
enum class Pen { A, B, C, D };
using enum Pen;

struct Segment {
    Pen pen;
    int x1, y1, x2, y2;
};

struct Symbol {
    std::uint8_t code;
    std::array<Segment, 5> segments;
    // Only the first `count` segments are real. The rest of the array is zero-filled and would be
    // drawn as a spurious line at the cell origin, so a changed row needs its count changed too.
    int count;
};

// The segments of every symbol, from -> to in page units relative to the cell origin.
constexpr std::array<Symbol, 19> Symbols = {{
    {'1', {{{A, -27, 12, 16, 12}, {A, 32, 12, 48, 12}, {B, 16, 0, 16, 24}, {B, 32, 0, 32, 24}}}, 4},
    {'2', {{{A, -27, 12, 16, 12}, {A, 32, 12, 48, 12}, {C, 32, 8, 16, 16}, {B, 16, 0, 16, 24}, {B, 32, 0, 32, 24}}}, 5},
    {'3', {{{A, -51, 12, 12, 12}, {A, 36, 12, 48, 12}}}, 2},
    {7, {{{A, -3, 12, 12, 12}, {D, 12, 2, 22, 2}, {D, 12, 2, 12, 22}, {D, 12, 22, 22, 22}}}, 4},
    {226, {{{D, 12, 2, 18, 5}, {D, 12, 2, 12, 22}, {D, 6, 5, 12, 2}}}, 3},
    {227, {{{D, 12, 20, 18, 17}, {D, 12, 2, 12, 20}, {D, 6, 17, 12, 20}}}, 3},
    {'-', {{{A, -3, 12, 21, 12}}}, 1},
    {3, {{{A, -3, 12, -3, 48}}}, 1},
    {13, {{{A, -3, -24, -3, 12}}}, 1},
    {5, {{{A, -3, -24, -3, 48}}}, 1},
    {'5', {{{A, -3, 0, -3, 48}}}, 1},
    {'6', {{{A, -3, -48, -3, 24}}}, 1},
    {8, {{{A, -3, 12, 24, 12}, {A, -3, 12, -3, 39}}}, 2},
    {9, {{{A, -3, 12, -3, 39}}}, 1},
    {10, {{{A, -3, -15, -3, 12}, {A, -3, 12, 24, 12}}}, 2},
    {11, {{{A, -3, -15, -3, 12}}}, 1},
    {14, {{{A, -3, -15, -3, 39}, {A, -3, 12, 24, 12}}}, 2},
    {15, {{{A, -3, -15, -3, 39}}}, 1},
    {'|', {{{A, -3, -15, -3, 39}}}, 1},
}};

std::span<const Segment> segmentsOf(std::uint8_t code)
{
    // The loop must take each entry by reference: the returned span points into the static table,
    // and a span into a copy would dangle.
    for (const Symbol& s : Symbols)
        if (s.code == code) return std::span<const Segment>(s.segments.data(), static_cast<std::size_t>(s.count));
    return {};
}

int penWidth(const PageCanvas& c, Pen pen)
{
    switch (pen) {
    case Pen::B: return PenWidth(c, 5);
    case Pen::D: return PenWidth(c, 4);
    default: return PenWidth(c, 3);
    }
}

} // namespace

void DrawElementSymbol(PageDc& dc, std::uint8_t code, float col, float row, int top)
{
    const PageCanvas& c = dc.canvas();
    const double s = c.PageScale;
    // With scale 1, column 4 and dx -27 this gives 96 - 27 + 5 = 74.
    const auto x = [&](int dx) { return TruncDevice((24.0 * static_cast<double>(col) + dx) * s + 5.0); };
    const auto y = [&](int dy) { return TruncDevice(top + 120.0 + (24.0 * static_cast<double>(row) + dy) * s); };
    for (const Segment& seg : segmentsOf(code)) {
        dc.selectPenWidth(penWidth(c, seg.pen));
        dc.line(x(seg.x1), y(seg.y1), x(seg.x2), y(seg.y2));
    }
    // The circle fills x 12 to 36, exactly the gap that the two leads of '3' leave.
    if (code == '3') {
        dc.selectPenWidth(penWidth(c, Pen::B));
        dc.ellipse(x(12), y(0), x(36), y(24));
    }
    dc.selectPenWidth(PenWidth(c, 3));
}

} // namespace selvan
