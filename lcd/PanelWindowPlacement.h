#pragma once
// Where a window goes over or beside a panel view, in screen pixels: kept on the
// screen's usable area and moved clear of what it must not cover (the panel's LCD, keys
// and lamps, the view's work, other windows already shown there). Both programs place
// their simulation windows with it.
#include <optional>
#include <span>
#include <vector>

namespace lcd {

// A window's outer rectangle; right and bottom are exclusive.
struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool intersects(const WindowBox& o) const
    {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    friend bool operator==(const WindowBox&, const WindowBox&) = default;
};

// The area of `box` that lies on `others`, summed over them.
long long CoveredArea(const WindowBox& box, std::span<const WindowBox> others);

// The box moved (not resized unless larger than the screen) so that it lies on the
// screen's usable area.
WindowBox KeepOnScreen(WindowBox box, const WindowBox& screen);

// The box kept on the screen when it then covers none of `avoid`; else the nearest place
// on the screen that covers none of them, its left edge where it was, beside a box to
// avoid (left or right of it) or on a screen edge, and its top edge likewise; none when
// there is no such place.
std::optional<WindowBox> ClearPlace(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen);

// The clear place, or the box kept on the screen where there is none.
WindowBox KeepClearOf(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen);

// The box grown by `by` pixels on every side.
WindowBox Grown(const WindowBox& box, int by);

// The place on the screen that covers the least of the first set of `spare` (the area it
// covers, summed over the set), of those the least of the second set, and so on; of
// places that cover equally, the one that covers least of them all grown by a few
// pixels (it keeps its distance where it can), then the nearest to where the box is.
// Every place where the area covered changes how it grows is tried, so no place on the
// screen covers less. A box larger than the screen is cut to it. On a screen the place
// does not depend on the order of a set's boxes.
WindowBox LeastCoveringPlace(const WindowBox& box, std::span<const std::vector<WindowBox>> spare,
                             const WindowBox& screen);

} // namespace lcd
