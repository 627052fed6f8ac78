#pragma once
// Dorvik's own pictures, drawn in code: the toolbar pictures of the commands, the block
// tool pictures of the palettes, the application icon and the device picture of the
// model dialog.
#include <QIcon>
#include <QPixmap>

namespace dorvik {

class CModelInfo;

// The picture of a command's toolbar button; a null icon for a command without one.
QIcon CommandIcon(int command);
// The application icon.
QIcon ApplicationIcon();
// A front view of a relay of the model, `width` pixels wide.
QPixmap DevicePicture(const CModelInfo& model, int modelCode, int width);

} // namespace dorvik
