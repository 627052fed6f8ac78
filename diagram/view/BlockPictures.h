#pragma once
// The block pictures by number, drawn in code: dark lines on white, 48 by 48 pixels
// (48 by 24 for the split halves), with the energised states tinted (green while
// simulating, red while monitoring). Each picture is drawn once and kept.
#include <QHash>
#include <QImage>

namespace dorvik {

class BlockPictures {
public:
    // The picture with this number; a null image for a number no block shows.
    const QImage& Picture(int id);
    // The picture drawn to `size` pixels as the painter would scale it into a rectangle of
    // that size; kept, so that a repaint at the same zoom scales nothing.
    const QImage& Scaled(int id, QSize size);
    // How many pictures were drawn so far.
    int CachedCount() const { return static_cast<int>(cache_.size()); }

    // Draws a picture without keeping it.
    static QImage Draw(int id);

private:
    QHash<int, QImage> cache_;
    QHash<quint64, QImage> scaled_;
};

} // namespace dorvik
