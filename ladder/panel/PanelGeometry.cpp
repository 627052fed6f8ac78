/*
 * Computes where the panel's keys, switches and knobs lie and which of them a point hits.
 * MakePanelFrame gathers the origins once, and the other position routines add fixed offsets to
 * that frame. Keys are decided by one shape test, which serves both the drawn outline and the hit
 * search. Switches and knobs use rectangles, with the hit area of a switch derived from its
 * picture. SwitchOrKnobAt goes from a point to an item code, and ItemPointerTarget goes from a
 * code back to a point inside the item.
 */
#include "ladder/panel/PanelGeometry.h"

#include "ladder/program/ModelGroups.h"

#include <algorithm>
#include <cstdlib>

namespace selvan {

namespace {

struct KeyBox {
    int x0, x1, y0, y1;   // both ends included, relative to (KX, KY)
};

// The rows here, in KeyPictures and in KeyTargets follow the key codes 1 to 8 and are read with
// key - 1, so the three tables must keep the same order.
constexpr std::array<KeyBox, 8> KeyBoxes = {{
    {355, 384, 128, 156}, {415, 445, 128, 155}, {355, 384, 193, 221}, {415, 445, 193, 221},
    {380, 419, 133, 164}, {380, 419, 185, 216}, {358, 389, 155, 194}, {410, 441, 155, 193},
}};
constexpr std::array<PanelRect, 8> KeyPictures = {
    PanelRect::Sized(354, 127, 32, 30), PanelRect::Sized(414, 127, 32, 30), PanelRect::Sized(354, 192, 32, 31),
    PanelRect::Sized(414, 192, 32, 31), PanelRect::Sized(379, 132, 42, 34), PanelRect::Sized(379, 184, 42, 34),
    PanelRect::Sized(357, 154, 34, 42), PanelRect::Sized(409, 154, 34, 42),
};
// Each point lies inside its own key's shape, so KeyAt finds the same key there; a moved point
// must keep to that.
constexpr std::array<PanelPoint, 8> KeyTargets = {{
    {370, 141}, {431, 141}, {370, 213}, {431, 213}, {405, 151}, {405, 203}, {375, 180}, {427, 180},
}};

// Distance to a centre two pixels wide: both centre pixels give 0, which keeps the arrow shapes
// symmetric. With 399 and 400, 397 and 402 both give 2.
int Split(int v, int low, int high) { return v <= low ? std::abs(v - low) : std::abs(v - high); }

// The key's own rule for a point relative to (KX, KY), inside its box.
bool KeyTakes(int key, int x, int y)
{
    // The key must be 1 to 8 here, since the index is not checked.
    const KeyBox& b = KeyBoxes[static_cast<std::size_t>(key - 1)];
    if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1) return false;
    switch (key) {
    // A corner key takes its two outer edge strips and a triangle cut off diagonally towards the
    // middle. For Del, (370, 141) gives 10 + 10 = 20 and is taken, while (380, 141) gives 20 + 10
    // = 30 and is not.
    case PanelItem::Del: return y <= 131 || x <= 360 || std::abs(x - 360) + std::abs(y - 131) <= 25;
    case PanelItem::Sel: return y <= 130 || x >= 439 || std::abs(x - 439) + std::abs(y - 131) <= 24;
    case PanelItem::Esc: return x <= 359 || y >= 218 || std::abs(x - 359) + std::abs(y - 218) <= 25;
    case PanelItem::Ok: return x >= 440 || y >= 218 || std::abs(x - 440) + std::abs(y - 218) <= 25;
    case PanelItem::Up:
        // An arrow key is a diamond with a notch in the side facing the middle. Inside the notch's
        // rectangle this test alone decides: (399, 164) gives 5 + 5 = 10 and is refused, though
        // the diamond would take it.
        if (x >= 394 && x <= 405 && y >= 159 && y <= 164) return (x <= 399 ? std::abs(x - 394) : std::abs(x - 405)) + std::abs(y - 159) <= 5;
        return Split(x, 399, 400) + Split(y, 150, 151) <= 19;
    case PanelItem::Down:
        if (x >= 394 && x <= 405 && y >= 185 && y <= 190) return (x <= 399 ? std::abs(x - 394) : std::abs(x - 405)) + std::abs(y - 190) <= 5;
        return Split(x, 399, 400) + Split(y, 198, 199) <= 19;
    case PanelItem::Left:
        // The same notch turned sideways: the distance now counts from the upper or lower corner
        // of the key's inner edge.
        if (x >= 384 && x <= 389 && y >= 169 && y <= 180) return std::abs(x - 384) + (y <= 174 ? std::abs(y - 169) : std::abs(y - 180)) <= 5;
        return Split(x, 375, 376) + Split(y, 174, 175) <= 19;
    case PanelItem::Right:
        if (x >= 410 && x <= 415 && y >= 169 && y <= 180) return std::abs(x - 415) + (y <= 174 ? std::abs(y - 169) : std::abs(y - 180)) <= 5;
        return Split(x, 423, 424) + Split(y, 174, 175) <= 19;
    default: return false;
    }
}

bool ValidKey(int key) { return key >= 1 && key <= 8; }

// Switches stand 18 pixels apart in groups of four, with 36 between groups (23 to 59, 113 to 149).
// The first two lie left of the panel origin.
constexpr std::array<int, 12> ExpansionSwitchX = {-31, -13, 5, 23, 59, 77, 95, 113, 149, 167, 185, 203};

} // namespace

PanelFrame MakePanelFrame(const ProgramTables& t, const PanelLayoutOffsets& layout, int originX, int originY)
{
    // The frame is a snapshot: after a change of model, layout or shift settings it has to be made
    // again, or drawing and hits stay at the old place.
    PanelFrame f;
    f.OX = originX;
    f.OY = originY;
    f.layout = layout;
    f.model = t.ModelCode();
    f.KX = originX + layout.WideShiftX + layout.FaceShiftX + t.setting(Setting::PanelShiftX);
    f.KY = originY + layout.FaceShiftY + t.setting(Setting::PanelShiftY);
    f.AX = originX + layout.AnalogShiftX;
    return f;
}

PanelRect KeyPictureRect(const PanelFrame& f, int key)
{
    if (!ValidKey(key)) return {};
    return KeyPictures[static_cast<std::size_t>(key - 1)].moved(f.KX, f.KY);
}

std::vector<PanelPoint> KeyOutline(const PanelFrame& f, int key)
{
    if (!ValidKey(key)) return {};
    const KeyBox& b = KeyBoxes[static_cast<std::size_t>(key - 1)];
    std::vector<PanelPoint> left, right;
    // Each pixel row is scanned for the first and last column the key takes. Del's top row 128
    // gives 355 and 384.
    for (int y = b.y0; y <= b.y1; ++y) {
        int lo = -1, hi = -1;
        for (int x = b.x0; x <= b.x1; ++x)
            if (KeyTakes(key, x, y)) {
                if (lo < 0) lo = x;
                hi = x;
            }
        if (lo < 0) continue;
        left.push_back({f.KX + lo, f.KY + y});
        // Adding both the upper and lower edge of the row makes the outline follow the pixels in
        // steps. The right side uses hi + 1 because the polygon runs along pixel edges.
        left.push_back({f.KX + lo, f.KY + y + 1});
        right.push_back({f.KX + hi + 1, f.KY + y});
        right.push_back({f.KX + hi + 1, f.KY + y + 1});
    }
    std::vector<PanelPoint> outline(left.begin(), left.end());
    // The left side runs downwards, so the right side is added in reverse; otherwise the polygon
    // would cross itself.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    return outline;
}

int KeyAt(const PanelFrame& f, int x, int y)
{
    for (int key = 1; key <= 8; ++key)
        if (KeyTakes(key, x - f.KX, y - f.KY)) return key;
    return 0;
}

PanelPoint KeyPointerTarget(const PanelFrame& f, int key)
{
    if (!ValidKey(key)) return {};
    const PanelPoint p = KeyTargets[static_cast<std::size_t>(key - 1)];
    return {f.KX + p.x, f.KY + p.y};
}

PanelRect InputSwitchPicture(const PanelFrame& f, int n)
{
    // Each group of four switches has its own layout shift on top of the 18 pixel spacing.
    const int group = n <= 4 ? 0 : n <= 8 ? 1 : 2;
    return PanelRect::Sized(f.OX + f.layout.InputShiftX + f.layout.InputGroupShiftX[static_cast<std::size_t>(group)] + 287 + 18 * (n - 1),
                            f.OY + 11, 16, 30);
}

PanelRect ExpansionSwitchPicture(const PanelFrame& f, int n)
{
    return PanelRect::Sized(f.OX + ExpansionSwitchX[static_cast<std::size_t>(std::clamp(n, 1, 12) - 1)], f.OY + 390, 15, 30);
}

PanelRect InputSwitchHit(const PanelFrame& f, int n)
{
    const PanelRect p = InputSwitchPicture(f, n);
    // The hit area is narrower than the picture and starts two pixels lower, but ends at the same
    // bottom edge.
    return PanelRect::Sized(p.left + 3, f.OY + 13, 11, 28);
}

PanelRect ExpansionSwitchHit(const PanelFrame& f, int n)
{
    const PanelRect p = ExpansionSwitchPicture(f, n);
    return PanelRect::Sized(p.left + 3, f.OY + 392, 11, 28);
}

PanelRect KnobRect(const PanelFrame& f, int channel, int role)
{
    static constexpr std::array<int, 3> X = {496, 523, 550};
    int y = 0;
    switch (channel) {
    // The layout shifts the knobs of channels 1 and 2 only; any channel other than 1 to 3 is
    // placed as channel 4.
    case 1: y = f.OY + f.layout.KnobShiftY[0] + 108; break;
    case 2: y = f.OY + f.layout.KnobShiftY[1] + 220; break;
    case 3: y = f.OY + 272; break;
    default: y = f.OY + 360; break;
    }
    return PanelRect::Sized(f.AX + X[static_cast<std::size_t>(std::clamp(role, 0, 2))], y, 23, 15);
}

// Two code ranges are needed because 15 to 20 belong to knobs: switch 6 is 14, switch 7 is 25.
int InputSwitchCode(int n) { return n <= 6 ? PanelItem::InputFirst + n - 1 : PanelItem::InputSecond + n - 7; }
int ExpansionSwitchCode(int n) { return PanelItem::ExpansionFirst + n - 1; }
int KnobCode(int channel, int role)
{
    static constexpr std::array<int, 4> First = {PanelItem::KnobA1, PanelItem::KnobA2, PanelItem::KnobA3, PanelItem::KnobA4};
    // The channel is clamped but the role is not: role 3 of channel 1 would give 18, the first
    // knob of channel 2.
    return First[static_cast<std::size_t>(std::clamp(channel, 1, 4) - 1)] + role;
}

bool ModelHasInputSwitch(int model, int n)
{
    if (n <= 6) return true;
    if (n <= 8) return isWideModel(model);
    return model >= 24 && model <= 27;
}

bool ModelHasKnobs(int model, int channel)
{
    return channel <= 2 ? isAnalogModel(model) : isFourAnalogModel(model);
}

int ExpansionSwitchCount(const ProgramTables& t) { return 4 * std::clamp(t.DeviceOptions[5], 0, 3); }

int SwitchOrKnobAt(const PanelFrame& f, const ProgramTables& t, int x, int y, bool wideI3, bool allKnobs)
{
    for (int n = 1; n <= 12; ++n) {
        // The model comes from the frame, whereas the number of expansion switches is read from
        // the tables on each call.
        if (!ModelHasInputSwitch(f.model, n)) continue;
        PanelRect hit = InputSwitchHit(f, n);
        if (wideI3 && n == 3) hit = hit.moved(-1, 0);
        if (hit.contains(x, y)) return InputSwitchCode(n);
    }
    for (int channel = 1; channel <= 4; ++channel) {
        if (!allKnobs && !ModelHasKnobs(f.model, channel)) continue;
        for (int role = 0; role < 3; ++role)
            if (KnobRect(f, channel, role).contains(x, y)) return KnobCode(channel, role);
    }
    const int expansion = ExpansionSwitchCount(t);
    for (int n = expansion; n >= 1; --n)
        if (ExpansionSwitchHit(f, n).contains(x, y)) return ExpansionSwitchCode(n);
    return 0;
}

std::optional<PanelPoint> ItemPointerTarget(const PanelFrame& f, int code)
{
    if (ValidKey(code)) return KeyPointerTarget(f, code);
    if ((code >= 9 && code <= 14) || (code >= 25 && code <= 30)) {
        // Undoes InputSwitchCode for both ranges: 14 - 8 = 6 and 27 - 18 = 9.
        const int n = code <= 14 ? code - 8 : code - 18;
        const PanelRect hit = InputSwitchHit(f, n);
        return PanelPoint{hit.left + 7, f.OY + 38};
    }
    if (code >= 41 && code <= 52) {
        const PanelRect hit = ExpansionSwitchHit(f, code - 40);
        return PanelPoint{hit.left + 7, f.OY + 417};
    }
    // Knob codes are turned back by trying all twelve combinations, so KnobCode stays the one
    // place that defines them.
    for (int channel = 1; channel <= 4; ++channel)
        for (int role = 0; role < 3; ++role)
            if (KnobCode(channel, role) == code) {
                const PanelRect r = KnobRect(f, channel, role);
                return PanelPoint{r.left + 20, r.top + 12};
            }
    // Reached by 0 and by the unused codes between the ranges, such as 21 to 24.
    return std::nullopt;
}

} // namespace selvan
