/*
 * Draws the contact symbol on a transparent pixmap, with a slash across the plates when it is
 * normally closed.
 */
#include "ladder/params/ContactPictures.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace selvan {

QPixmap ContactPicture(bool normallyClosed, const QColor& ink, qreal devicePixelRatio)
{
    constexpr int Size = 30;
    // The pixmap holds more pixels on a dense screen, 60 x 60 at ratio 2, while the drawing below
    // keeps its 30 x 30 coordinates.
    QPixmap pixmap(QSize(Size, Size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 2.0, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    // Leads, then the two plates of the contact.
    p.drawLine(QPointF(0, 15), QPointF(10, 15));
    p.drawLine(QPointF(20, 15), QPointF(30, 15));
    p.drawLine(QPointF(10, 6), QPointF(10, 24));
    p.drawLine(QPointF(20, 6), QPointF(20, 24));
    if (normallyClosed) p.drawLine(QPointF(7, 25), QPointF(23, 5));
    return pixmap;
}

} // namespace selvan
