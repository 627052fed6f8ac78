#pragma once
// The 30 x 30 pictures beside the contact dialog's radio buttons: a normally open
// contact ("STR") and a normally closed one ("STRNOT"), drawn in the ladder's style.
#include <QPixmap>

class QColor;

namespace selvan {

QPixmap ContactPicture(bool normallyClosed, const QColor& ink, qreal devicePixelRatio = 1.0);

} // namespace selvan
