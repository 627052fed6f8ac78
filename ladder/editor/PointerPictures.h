#pragma once
// The pictures of the ladder view's 35 pointer shapes, drawn here: 32 by 32 pixels each.
// Shape 1 is a pointing hand, 2 the hand with a "Sel+" label; shapes 3 to 35 show a
// small black arrow in the top left corner, a yellow pencil in the top right corner and
// the element in blue below, with its operand letter and a small cross above it (two
// crosses where the shape stands for any operand); refused places show the element
// under a red no-entry sign.
#include <QCursor>
#include <QImage>
#include <QPoint>

#include <array>
#include <optional>

namespace selvan {

constexpr int PointerPictureSize = 32;

// The picture of shape `id` (1..35); a null image for any other id.
QImage PointerPicture(int id);
// The hot spot of shape `id`: (12, 10) for the hand, (6, 10) for the Sel+ hand,
// (3, 4) for the others.
QPoint PointerHotSpot(int id);

// The shapes as cursors, made once each. Id 0 (and any id without a picture) is the
// window's default arrow.
class PointerCursors {
public:
    QCursor cursor(int id);

private:
    std::array<std::optional<QCursor>, 36> cursors_;
};

} // namespace selvan
