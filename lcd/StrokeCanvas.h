#pragma once
// The device-context operations the stroke printer draws with: make a solid pen,
// select a pen (getting back the one it replaces), move the current position, draw a
// line from it, and release a pen. The print job supplies one over its printer
// painter (QPainterStrokeCanvas); tests use RecordingStrokeCanvas.
#include <cstdint>

namespace lcd {

struct PenColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const PenColour&, const PenColour&) = default;
};

// A pen known to one canvas. 0 is no pen.
using PenHandle = int;

class StrokeCanvas {
public:
    virtual ~StrokeCanvas() = default;

    // A new solid pen of the colour, `width` device units wide.
    virtual PenHandle makeSolidPen(PenColour colour, int width) = 0;
    // Makes `pen` current and returns the pen that was current before.
    virtual PenHandle selectPen(PenHandle pen) = 0;
    // Sets the current position without drawing.
    virtual void moveTo(int x, int y) = 0;
    // Draws with the current pen from the current position to (x, y), which becomes the
    // current position.
    virtual void lineTo(int x, int y) = 0;
    // Frees a pen made by makeSolidPen; it must no longer be current.
    virtual void releasePen(PenHandle pen) = 0;
};

} // namespace lcd
