#pragma once
// Selvan's own pictures: the toolbar and palette pictures by number and the application
// icon, from the shipped "bitmaps" folder.
#include <QIcon>
#include <QString>

namespace selvan {

// Picture `number` at its size and at twice its size; a null icon when it is missing.
QIcon pictureIcon(int number);
// The application icon in all its sizes.
QIcon applicationIcon();
// The folder the pictures are read from.
QString picturesDir();

} // namespace selvan
